// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "look/look.h"

#include <QApplication>
#include <QScreen>
#include <QStyleFactory>
#include <QWidget>

#include "fonts/song_family.h"

namespace {

QFont song_at(qreal points) {
    QFont font(song_family());
    font.setPointSizeF(points); // QFont(name, 10.5) would truncate to 10
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

void apply_look(QApplication& app) {
    QApplication::setStyle(QStyleFactory::create("Windows"));
    // The default font of a Chinese Windows desktop: "宋体" at 9 points.
    app.setFont(song_at(9));
}

QFont song_font() {
    // One font object shared by every control of this size.
    static const QFont font = song_at(10.5);
    return font;
}

void match_text_to_screen(QWidget* window) {
    // On a screen of fewer than 24 bits a pixel, Qt draws one-bit glyphs out
    // of place, over other controls; smooth ones it draws right.
    const QScreen* screen = window->screen();
    const bool sharp =
        window->devicePixelRatioF() == 1 && (screen == nullptr || screen->depth() >= 24);
    // Only these two are set, so every control, whatever its size, takes
    // them from the window.
    QFont rendering;
    rendering.setStyleStrategy(sharp ? QFont::NoAntialias : QFont::PreferDefault);
    rendering.setHintingPreference(sharp ? QFont::PreferFullHinting : QFont::PreferDefaultHinting);
    window->setFont(rendering);
}

QColor inactive_border(const QPalette& palette) {
    return palette.color(QPalette::Inactive, QPalette::Base);
}

void set_background(QWidget* widget, const QColor& colour) {
    // Most cells keep their colour from one keystroke to the next.
    if (widget->autoFillBackground() && widget->palette().color(QPalette::Window) == colour) {
        return;
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
