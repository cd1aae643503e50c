// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A plan canvas that rasterises into a QImage kept for the picture area to
// show: fills and one-pixel outlines written straight into the pixels.
// Knows Qt Gui only; painting the image on screen is the window's part.
#pragma once

#include <limits>

#include <QImage>
#include <QSize>

#include "plan/plan_canvas.h"

class image_canvas final : public plan_canvas {
  public:
    explicit image_canvas(QSize pixels = {1, 1});

    // A new size starts a blank image; the next clear() paints it. The ratio
    // of device pixels to logical ones travels with the image, so that a
    // painter shows it at its logical size, sharp on a high-density screen.
    void resize(QSize pixels, qreal device_pixel_ratio = 1);
    // Boxes go into the pixels taken at the last resize() or clear(), so a
    // copy of the image made in between shows the boxes drawn after it too.
    const QImage& image() const { return image_; }

    void set_scale(double x1, double y1, double x2, double y2) override;
    void clear() override;
    void set_fill_style(fill_style style) override { style_ = style; }
    void set_fill_colour(colour fill) override { fill_ = qRgb(fill.red, fill.green, fill.blue); }
    void box(float x1, float y1, float x2, float y2, colour outline) override;
    pixel_size resolution() const override;

  private:
    // Takes the image's pixels for the boxes that follow, so that a box need
    // not ask the image for them (QImage::bits() checks for sharing each time).
    void take_pixels();

    // The pixels two coordinates on one axis fall in, kept for the next box:
    // the boards of one strip share their ends across it.
    struct axis_pixels {
        float from = std::numeric_limits<float>::quiet_NaN();
        float to = std::numeric_limits<float>::quiet_NaN();
        int first = 0;
        int last = 0;
    };

    QImage image_;
    QRgb* pixels_ = nullptr;
    qsizetype stride_ = 0; // in pixels
    int width_ = 0;
    int height_ = 0;
    double origin_x_ = 0;
    double origin_y_ = 0;
    double pixels_per_x_ = 1;
    double pixels_per_y_ = 1;
    axis_pixels across_;
    axis_pixels down_;
    fill_style style_ = fill_style::solid;
    QRgb fill_ = 0;
};
