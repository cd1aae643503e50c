// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A plan canvas that paints through a QPainter into a rectangle of any paint
// device, as vectors: a printed page, a PDF or a print preview, sharp at the
// device's resolution. Knows Qt Gui only; where the rectangle lies on the
// page is the caller's business.
#pragma once

#include <QBrush>
#include <QPen>
#include <QRectF>

#include "plan/plan_canvas.h"

class QPainter;

class painter_canvas final : public plan_canvas {
  public:
    // Drawing stays inside target, in the painter's coordinates; outlines are
    // outline_width wide in the same units. The painter's state is restored
    // when the canvas goes.
    painter_canvas(QPainter& painter, const QRectF& target, qreal outline_width);
    ~painter_canvas() override;
    painter_canvas(const painter_canvas&) = delete;
    painter_canvas& operator=(const painter_canvas&) = delete;

    void set_scale(double x1, double y1, double x2, double y2) override;
    void clear() override;
    void set_fill_style(fill_style style) override;
    void set_fill_colour(colour fill) override;
    void box(float x1, float y1, float x2, float y2, colour outline) override;
    pixel_size resolution() const override;

  private:
    QPainter& painter_;
    QRectF target_;
    qreal outline_width_;
    double origin_x_ = 0;
    double origin_y_ = 0;
    double per_x_ = 1;
    double per_y_ = 1;
    fill_style style_ = fill_style::solid;
    QColor fill_;
};
