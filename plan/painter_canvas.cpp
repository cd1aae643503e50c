// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "plan/painter_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QPainter>

#include "plan/qt_colour.h"

// Saves the painter's state before changing it, so that the destructor's restore undoes the clip
// and the render hint set here; the two calls must stay paired.
painter_canvas::painter_canvas(QPainter& painter, const QRectF& target, qreal outline_width,
                               std::optional<pixel_size> detail)
    : painter_(painter), target_(target), outline_width_(outline_width), detail_(detail) {
    painter_.save();
    // Boards longer than the room reach past it; they stop at the picture's edge.
    painter_.setClipRect(target_, Qt::IntersectClip);
    // With antialiasing off, outlines and fills are not blended into the neighbouring pixels.
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

painter_canvas::~painter_canvas() {
    painter_.restore();
}

void painter_canvas::set_scale(double x1, double y1, double x2, double y2) {
    origin_x_ = x1;
    origin_y_ = y1;
    // A span of zero gives a factor of 0 rather than a division by zero, so every box then falls
    // on the target's edge; e.g. set_scale(-200, -200, 5800, 4200) over a target 600 wide gives
    // 600 / 6000 = 0.1 per mm.
    per_x_ = x2 != x1 ? target_.width() / (x2 - x1) : 0;
    per_y_ = y2 != y1 ? target_.height() / (y2 - y1) : 0;
}

void painter_canvas::clear() {
    // Fills the whole target and ignores the scale, so clear() may come before or after
    // set_scale().
    painter_.fillRect(target_, to_qcolor(background_grey));
}

void painter_canvas::set_fill_style(fill_style style) {
    style_ = style;
}

void painter_canvas::set_fill_colour(colour fill) {
    fill_ = to_qcolor(fill);
}

void painter_canvas::box(float x1, float y1, float x2, float y2, colour outline) {
    // std::minmax orders each pair, so the corners may come in any order.
    const auto [left, right] = std::minmax(
        {target_.left() + (x1 - origin_x_) * per_x_, target_.left() + (x2 - origin_x_) * per_x_});
    const auto [top, bottom] = std::minmax(
        {target_.top() + (y1 - origin_y_) * per_y_, target_.top() + (y2 - origin_y_) * per_y_});
    // Held a picture's size beyond its edges: far-off corners of huge rooms
    // would overflow a device's coordinates.
    const QRectF far =
        target_.adjusted(-target_.width(), -target_.height(), target_.width(), target_.height());
    // A box wholly outside the enlarged rectangle is dropped; one partly inside is clamped to it,
    // and the clip rectangle then trims it to the target.
    if (right < far.left() || left > far.right() || bottom < far.top() || top > far.bottom()) {
        return;
    }
    const QRectF rect(QPointF(std::max(left, far.left()), std::max(top, far.top())),
                      QPointF(std::min(right, far.right()), std::min(bottom, far.bottom())));
    // The pen is set for every box because each box brings its own outline colour.
    painter_.setPen(
        QPen(to_qcolor(outline), outline_width_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter_.setBrush(style_ == fill_style::solid ? QBrush(fill_) : Qt::NoBrush);
    painter_.drawRect(rect);
    if (style_ != fill_style::solid) {
        return;
    }
    // Hatching is looked up by the QColor of the current fill, so only colours registered through
    // hatch_fill() are hatched.
    const auto found = std::find_if(hatched_.begin(), hatched_.end(),
                                    [&](const hatching& h) { return h.fill == fill_; });
    if (found == hatched_.end()) {
        return;
    }
    // Lines x + y = c (and x - y = c when crossed) on one grid for every
    // box, so that hatches of neighbouring boards meet; drawn as lines, which
    // every device and viewer renders alike.
    const double step = found->spacing * std::numbers::sqrt2;
    // Starting at the first multiple of step at or past the top-left corner's sum puts every box's
    // lines on the same grid c = k·step.
    for (double c = std::ceil((rect.left() + rect.top()) / step) * step;
         c <= rect.right() + rect.bottom(); c += step) {
        // On x + y = c, y = c − x; keeping y ≤ bottom needs x ≥ c − bottom, and keeping y ≥ top
        // needs x ≤ c − top, which clips the line to the rectangle.
        const double x1 = std::max(rect.left(), c - rect.bottom());
        const double x2 = std::min(rect.right(), c - rect.top());
        painter_.drawLine(QPointF(x1, c - x1), QPointF(x2, c - x2));
    }
    if (found->lines == hatch::crossed) {
        // The falling lines are y = x − c, so c runs from left − bottom to right − top, and y is
        // kept between top and bottom in the same way.
        for (double c = std::ceil((rect.left() - rect.bottom()) / step) * step;
             c <= rect.right() - rect.top(); c += step) {
            const double x1 = std::max(rect.left(), c + rect.top());
            const double x2 = std::min(rect.right(), c + rect.bottom());
            painter_.drawLine(QPointF(x1, x1 - c), QPointF(x2, x2 - c));
        }
    }
}

void painter_canvas::hatch_fill(colour fill, qreal spacing, hatch lines) {
    const QColor colour = to_qcolor(fill);
    // Erasing any earlier entry for the colour before pushing keeps at most one hatching per
    // colour: the last one given.
    std::erase_if(hatched_, [&](const hatching& h) { return h.fill == colour; });
    hatched_.push_back({colour, spacing, lines});
}

pixel_size painter_canvas::resolution() const {
    if (detail_) {
        return *detail_;
    }
    // The target mapped through the device transform gives its size in device pixels, rounded to
    // whole pixels.
    const QRectF device = painter_.deviceTransform().mapRect(target_);
    return {static_cast<int>(std::lround(device.width())),
            static_cast<int>(std::lround(device.height()))};
}
