// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "window/picture_area.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "plan/qt_colour.h"
#include "look/look.h"

picture_area::picture_area(QWidget* parent, const QRect& geometry) : QFrame(parent) {
    setObjectName("Pic");
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName("地板铺设图");
    setAccessibleDescription(
        "按比例绘制的地板铺设平面图：深色为整块地板，浅色为需要切割的地板，黑框为房间轮廓");
    set_background(this, to_qcolor(background_grey));
    // The background is painted here, and only where the plan does not cover it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(geometry);
    match_screen();
}

// One image pixel per device pixel: the plan is drawn at the screen's own
// resolution rather than stretched.
void picture_area::match_screen() {
    const qreal ratio = devicePixelRatioF();
    canvas_.resize(contentsRect().size() * ratio, ratio);
}

void picture_area::set_scale(double x1, double y1, double x2, double y2) {
    canvas_.set_scale(x1, y1, x2, y2);
}

// Every plan starts with clear, and the boxes that follow are drawn before the
// event loop gets to the repaint queued here.
void picture_area::clear() {
    canvas_.clear();
    update(contentsRect());
}

void picture_area::set_fill_style(fill_style style) {
    canvas_.set_fill_style(style);
}

void picture_area::set_fill_colour(colour fill) {
    canvas_.set_fill_colour(fill);
}

void picture_area::box(float x1, float y1, float x2, float y2, colour outline) {
    canvas_.box(x1, y1, x2, y2, outline);
}

pixel_size picture_area::resolution() const {
    return canvas_.resolution();
}

void picture_area::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // A new plan repaints only the inside, which the image covers pixel for
    // pixel when unscaled; else the background goes first, as Qt would paint it.
    const QRect inside = contentsRect();
    const bool covered = inside.contains(event->rect()) &&
                         painter.deviceTransform().type() <= QTransform::TxTranslate &&
                         canvas_.image().size() == inside.size();
    if (!covered) {
        for (const QRect& rect : event->region()) {
            painter.fillRect(rect, palette().brush(backgroundRole()));
        }
    }
    // The sunken border never changes.
    if (!inside.contains(event->rect())) {
        drawFrame(&painter);
    }
    painter.drawImage(inside.topLeft(), canvas_.image());
    if (hasFocus()) {
        // Classic Windows' dotted focus mark, just inside the border: painted
        // over the plan, so the kept image never holds it.
        QStyleOptionFocusRect mark;
        mark.initFrom(this);
        mark.rect = inside;
        mark.backgroundColor = to_qcolor(background_grey);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &mark, &painter, this);
    }
}
