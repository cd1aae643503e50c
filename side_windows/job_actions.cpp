// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/job_actions.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

#include "side_windows/job_window.h"
#include "side_windows/tool_buttons.h"

namespace {

// The plan of a home of three rooms, boards in the plan's colours.
QPixmap home_pixmap(int size) {
    // The plan is drawn on a 16-unit grid and scaled to the size asked for, so one set of
    // rectangles serves both icon sizes. At 32 pixels each unit is two pixels. The half-unit
    // corners put the one-unit pen on whole pixels at 16.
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

// Parented to the main window, so Qt deletes it with that window. The job window itself is not
// made here; window() makes it on first use.
job_actions::job_actions(QWidget* main_window, main_window_link link)
    : QObject(main_window), main_(main_window), link_(std::move(link)) {
    QIcon icon;
    icon.addPixmap(home_pixmap(16));
    icon.addPixmap(home_pixmap(32));
    auto* button =
        tool_button(main_window, tool_slot::job, "Job", icon, "工程：多个房间 (Ctrl+J)", "工程");
    // The button, Ctrl+J and the file shortcuts all reach the job window through window(), so
    // whichever fires first creates it.
    connect(button, &QToolButton::clicked, this, &job_actions::show_window);

    // Each QShortcut belongs to the main window, so these keys work while it has the focus. The
    // job window's own File menu binds the same keys for when it has the focus.
    const auto shortcut = [&](const QKeySequence& key, auto action) {
        connect(new QShortcut(key, main_window), &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_J), &job_actions::show_window);
    shortcut(QKeySequence::New, [this] { window().new_job(); });
    shortcut(QKeySequence::Open, [this] { window().open(); });
    shortcut(QKeySequence::Save, [this] { window().save(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { window().save_as(); });

    // The filter below sees the main window's close, drag-enter and drop events before the main
    // window handles them.
    main_window->setAcceptDrops(true);
    main_window->installEventFilter(this);
}

void job_actions::start(const std::optional<QString>& file) {
    // The job window is made only when there is something to show in it.
    if (job_recovery::any_left()) {
        // any_left also counts a running program's own file, so the window may be made here even
        // when offer_recovery then finds nothing to offer.
        window().offer_recovery();
    }
    if (file) {
        // Opened after the recovery offer, so a restored job is asked about by settle_changes
        // before the file replaces it.
        window().open_file(*file);
    }
}

job_window& job_actions::window() {
    // The job window is parented to the main window, which deletes it; this pointer is never
    // reset.
    if (!window_) {
        window_ = new job_window(main_, link_);
    }
    return *window_;
}

void job_actions::follow_main_window() {
    // Before the window exists there is no selected room to update, so nothing is created just to
    // follow the inputs.
    if (window_) {
        window_->follow_main_window();
    }
}

void job_actions::edit_terms_and_name(const typed_terms& terms, const std::string& name) {
    window().set_terms_and_name(terms, name);
}

void job_actions::show_window() {
    window().show_beside_main();
}

const home_job* job_actions::job_with_rooms() const {
    // Null both when no window was made and when the open job has no rooms.
    return window_ && !window_->job().rooms.empty() ? &window_->job() : nullptr;
}

// The main window's own events go on as before; only a close with unsaved
// work may be cancelled, and a dropped job file is opened.
bool job_actions::eventFilter(QObject* watched, QEvent* event) {
    // Only the main window's events are examined; events for any other watched object go straight
    // to the base class.
    if (watched != main_) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Close:
        if (window_) {
            // settle_changes may ask whether to save. A cancel, or a save that fails, ignores the
            // close, and returning true keeps the main window open.
            if (!window_->settle_changes()) {
                event->ignore();
                return true;
            }
            // The job window is its own top-level window, so it is hidden explicitly when the main
            // window closes.
            window_->hide();
        }
        break;
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        // Accepted only when exactly one local file is dragged, as dropped_file decides; other
        // drags go on to the main window.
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
