// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "window/radio_arrows.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include <QKeyEvent>
#include <QRadioButton>

namespace {

// Qt alone moves by screen direction and stops at the ends: Up and Down do
// nothing between radios side by side, and a preset's Right jumps to the
// custom radio.
class arrow_keys final : public QObject {
  public:
    explicit arrow_keys(std::initializer_list<QRadioButton*> group)
        : QObject(*group.begin()), group_(group) {
        for (QRadioButton* radio : group_) {
            radio->installEventFilter(this);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return QObject::eventFilter(watched, event);
        }
        const auto* press = static_cast<QKeyEvent*>(event);
        const int step = step_of(press->key());
        if (step == 0 || (press->modifiers() & ~Qt::KeypadModifier) != 0) {
            return QObject::eventFilter(watched, event);
        }
        const auto n = static_cast<std::ptrdiff_t>(group_.size());
        const std::ptrdiff_t here = std::ranges::find(group_, watched) - group_.begin();
        QRadioButton* next = group_[static_cast<std::size_t>((here + step + n) % n)];
        // The focus first, so that a custom radio's click can pass it on to
        // its text box.
        next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        next->click();
        return true;
    }

  private:
    static int step_of(int key) {
        switch (key) {
        case Qt::Key_Down:
        case Qt::Key_Right:
            return 1;
        case Qt::Key_Up:
        case Qt::Key_Left:
            return -1;
        default:
            return 0;
        }
    }

    std::vector<QRadioButton*> group_;
};

} // namespace

void move_with_arrow_keys(std::initializer_list<QRadioButton*> group) {
    new arrow_keys(group);
}
