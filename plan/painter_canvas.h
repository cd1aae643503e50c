// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A plan canvas that paints through a QPainter into a rectangle of any paint
// device, as vectors: a printed page, a PDF or a print preview, sharp at the
// device's resolution. Knows Qt Gui only; where the rectangle lies on the
// page is the caller's business.
#pragma once

#include <optional>
#include <vector>

#include <QBrush>
#include <QPen>
#include <QRectF>

#include "plan/plan_canvas.h"

class QPainter;

class painter_canvas final : public plan_canvas {
  public:
    // Drawing stays inside target, in the painter's coordinates; outlines are
    // outline_width wide in the same units. The painter's state is restored
    // when the canvas goes. A detail given is the resolution reported instead
    // of the device's, so that every device draws the plan alike.
    painter_canvas(QPainter& painter, const QRectF& target, qreal outline_width,
                   std::optional<pixel_size> detail = std::nullopt);
    ~painter_canvas() override;
    painter_canvas(const painter_canvas&) = delete;
    painter_canvas& operator=(const painter_canvas&) = delete;

    void set_scale(double x1, double y1, double x2, double y2) override;
    void clear() override;
    void set_fill_style(fill_style style) override;
    void set_fill_colour(colour fill) override;
    void box(float x1, float y1, float x2, float y2, colour outline) override;
    pixel_size resolution() const override;

    // Boxes filled solid in this colour are also hatched in their outline
    // colour, lines spacing apart, so they stand out on black-and-white paper:
    // lines rising to the right, or crossed by falling ones too. Each colour
    // keeps the last hatch given for it.
    enum class hatch { rising, crossed };
    void hatch_fill(colour fill, qreal spacing, hatch lines = hatch::rising);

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
    std::optional<pixel_size> detail_;
    struct hatching {
        QColor fill;
        qreal spacing;
        hatch lines;
    };
    std::vector<hatching> hatched_;
};
