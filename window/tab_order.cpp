// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "window/tab_order.h"

#include <algorithm>
#include <vector>

#include <QEvent>
#include <QRadioButton>

namespace {

// Gives Tab focus to the selected radio only, after every change of the
// selection and whenever a radio loses the focus, which undoes Qt's own
// choice of stop at the radio that had it.
class selected_radio_stop final : public QObject {
  public:
    explicit selected_radio_stop(QWidget* frame)
        : QObject(frame), radios_(frame->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
        for (QRadioButton* radio : radios_) {
            radio->installEventFilter(this);
            connect(radio, &QRadioButton::toggled, this, &selected_radio_stop::follow_selection);
        }
        follow_selection();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            follow_selection();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void follow_selection() {
        for (QRadioButton* radio : radios_) {
            radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }

    QList<QRadioButton*> radios_;
};

} // namespace

void chain_tab_order(std::initializer_list<std::pair<int, QWidget*>> indexed) {
    std::vector<std::pair<int, QWidget*>> order(indexed);
    std::ranges::sort(order, {}, &std::pair<int, QWidget*>::first);
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
    }
}

void stop_at_selected_radio(QWidget* frame) {
    new selected_radio_stop(frame);
}
