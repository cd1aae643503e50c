// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/job_actions.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

#include "side_windows/job_window.h"

namespace {

// The plan of a home of three rooms, boards in the plan's colours.
QPixmap home_pixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.scale(size / 16.0, size / 16.0);
    p.setPen(QPen(QColor(100, 0, 0), 1));
    p.setBrush(QColor(240, 170, 110));
    p.drawRect(QRectF(1.5, 1.5, 8, 7));
    p.drawRect(QRectF(9.5, 1.5, 5, 7));
    p.setBrush(QColor(255, 190, 130));
    p.drawRect(QRectF(1.5, 8.5, 13, 6));
    return pixmap;
}

} // namespace

job_actions::job_actions(QWidget* main_window, std::function<input_snapshot()> inputs,
                         std::function<void(const typed_inputs&)> type)
    : QObject(main_window), main_(main_window), inputs_(std::move(inputs)), type_(std::move(type)) {
    auto* button = new QToolButton(main_window);
    button->setObjectName("Job");
    QIcon icon;
    icon.addPixmap(home_pixmap(16));
    icon.addPixmap(home_pixmap(32));
    button->setIcon(icon);
    button->setToolTip("工程：多个房间 (Ctrl+J)");
    button->setAccessibleName("工程");
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus); // the Tab cycle stays the window's own
    // Left of the quote button, in the strip above the plan.
    button->setGeometry(531, 14, 22, 22);
    connect(button, &QToolButton::clicked, this, &job_actions::show_window);

    const auto shortcut = [&](const QKeySequence& key, auto action) {
        connect(new QShortcut(key, main_window), &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_J), &job_actions::show_window);
    shortcut(QKeySequence::New, [this] { window().new_job(); });
    shortcut(QKeySequence::Open, [this] { window().open(); });
    shortcut(QKeySequence::Save, [this] { window().save(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { window().save_as(); });

    // The selected room follows every change of the inputs, after the window
    // has recalculated; of the radios only the one chosen counts.
    const auto follow = [this] {
        if (window_) {
            window_->follow_main_window();
        }
    };
    for (const char* name : {"Text_L", "Text_W", "Text_door", "X_text", "Y_text"}) {
        connect(main_window->findChild<QLineEdit*>(name), &QLineEdit::textChanged, this, follow);
    }
    for (const char* name : {"px", "py", "p1", "p_0", "p_1", "p_2"}) {
        connect(main_window->findChild<QRadioButton*>(name), &QRadioButton::toggled, this,
                [follow](bool chosen) {
                    if (chosen) {
                        follow();
                    }
                });
    }

    main_window->setAcceptDrops(true);
    main_window->installEventFilter(this);
}

void job_actions::start(const std::optional<QString>& file) {
    // The job window is made only when there is something to show in it.
    if (job_recovery::any_left()) {
        window().offer_recovery();
    }
    if (file) {
        window().open_file(*file);
    }
}

job_window& job_actions::window() {
    if (!window_) {
        window_ = new job_window(main_, inputs_, type_);
    }
    return *window_;
}

void job_actions::show_window() {
    window().show_beside_main();
}

const home_job* job_actions::job_with_rooms() const {
    return window_ && !window_->job().rooms.empty() ? &window_->job() : nullptr;
}

// The main window's own events go on as before; only a close with unsaved
// work may be cancelled, and a dropped job file is opened.
bool job_actions::eventFilter(QObject* watched, QEvent* event) {
    if (watched != main_) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Close:
        if (window_) {
            if (!window_->settle_changes()) {
                event->ignore();
                return true;
            }
            window_->hide();
        }
        break;
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (!dropped_file(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString file = dropped_file(drop->mimeData());
        if (!file.isEmpty()) {
            drop->acceptProposedAction();
            // Questions wait until the drag is over.
            QTimer::singleShot(0, this, [this, file] { window().open_file(file); });
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
