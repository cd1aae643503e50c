// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "window/screen_density.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

screen_density::screen_density(QWidget* window)
    : QObject(window), window_(window), ratio_(window->devicePixelRatioF()) {
    window->installEventFilter(this);
}

bool screen_density::eventFilter(QObject* watched, QEvent* event) {
    // Only a Show that brings a new native window reconnects; reshowing the same one passes
    // through, and because handle_ is a QPointer, a destroyed handle reads as null and also counts
    // as new.
    if (event->type() == QEvent::Show && window_->windowHandle() != handle_) {
        handle_ = window_->windowHandle();
        connect(handle_, &QWindow::screenChanged, this, [this](QScreen* screen) {
            follow(screen);
            announce();
        });
        // The screen is followed without announcing, since only a ratio that differs from the last
        // one recorded calls for a redraw.
        follow(handle_->screen());
        if (window_->devicePixelRatioF() != ratio_) {
            announce();
        }
    }
    return QObject::eventFilter(watched, event);
}

void screen_density::follow(QScreen* screen) {
    if (screen_) {
        // Dropping every connection from the old screen keeps a screen the window has left from
        // triggering announce.
        disconnect(screen_, nullptr, this, nullptr);
    }
    screen_ = screen;
    if (screen) {
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &screen_density::announce);
        connect(screen, &QScreen::physicalDotsPerInchChanged, this, &screen_density::announce);
    }
}

void screen_density::announce() {
    // The ratio is recorded before emitting, so the next first show compares against what was last
    // announced.
    ratio_ = window_->devicePixelRatioF();
    emit changed();
}
