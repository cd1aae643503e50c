// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "plan/image_canvas.h"

#include <algorithm>
#include <cmath>

namespace {

QRgb rgb(colour c) {
    return qRgb(c.red, c.green, c.blue);
}

// The pixel a device coordinate falls in, held within one pixel of the image
// so that far-off corners neither overflow nor wrap.
int pixel_of(double device, int extent) {
    if (!(device > -1)) {
        return -1;
    }
    return device < extent ? static_cast<int>(std::floor(device)) : extent;
}

} // namespace

image_canvas::image_canvas(QSize pixels) {
    resize(pixels);
}

void image_canvas::resize(QSize pixels, qreal device_pixel_ratio) {
    image_ = QImage(pixels.expandedTo({1, 1}), QImage::Format_RGB32);
    image_.setDevicePixelRatio(device_pixel_ratio);
    image_.fill(rgb(background_grey));
}

void image_canvas::set_scale(double x1, double y1, double x2, double y2) {
    origin_x_ = x1;
    origin_y_ = y1;
    pixels_per_x_ = x2 != x1 ? image_.width() / (x2 - x1) : 0;
    pixels_per_y_ = y2 != y1 ? image_.height() / (y2 - y1) : 0;
}

void image_canvas::clear() {
    image_.fill(rgb(background_grey));
}

void image_canvas::set_fill_style(fill_style style) {
    style_ = style;
}

void image_canvas::set_fill_colour(colour fill) {
    fill_ = rgb(fill);
}

void image_canvas::box(float x1, float y1, float x2, float y2, colour outline) {
    const int w = image_.width();
    const int h = image_.height();
    int left = pixel_of((x1 - origin_x_) * pixels_per_x_, w);
    int right = pixel_of((x2 - origin_x_) * pixels_per_x_, w);
    int top = pixel_of((y1 - origin_y_) * pixels_per_y_, h);
    int bottom = pixel_of((y2 - origin_y_) * pixels_per_y_, h);
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    if (right < 0 || left >= w || bottom < 0 || top >= h) {
        return;
    }

    // bits() once: scanLine() checks for a shared image on every call.
    QRgb* const pixels = reinterpret_cast<QRgb*>(image_.bits());
    const qsizetype stride = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const QRgb edge = rgb(outline);

    // The outline's top and bottom rows.
    const int x_from = std::max(left, 0);
    const int x_to = std::min(right, w - 1); // inclusive
    for (int y : {top, bottom}) {
        if (y >= 0 && y < h) {
            std::fill_n(pixels + y * stride + x_from, x_to - x_from + 1, edge);
        }
    }

    // The rows between: the outline's two columns, and the inside when solid.
    const int y_from = std::max(top + 1, 0);
    const int y_to = std::min(bottom - 1, h - 1);
    const auto sides = [&](QRgb* line) {
        if (left >= 0) {
            line[left] = edge;
        }
        if (right < w) {
            line[right] = edge;
        }
    };
    if (style_ == fill_style::transparent) {
        for (int y = y_from; y <= y_to; ++y) {
            sides(pixels + y * stride);
        }
        return;
    }
    if (y_from > y_to) {
        return;
    }
    // Boards are a few pixels wide and many tall, and their rows between the
    // outline's top and bottom are all alike: the first is written, the
    // others copied from it, one span each.
    QRgb* const first = pixels + y_from * stride;
    const int inside_from = std::max(left + 1, 0);
    std::fill_n(first + inside_from, std::max(std::min(right - 1, w - 1) - inside_from + 1, 0),
                fill_);
    sides(first);
    for (int y = y_from + 1; y <= y_to; ++y) {
        std::copy_n(first + x_from, x_to - x_from + 1, pixels + y * stride + x_from);
    }
}

pixel_size image_canvas::resolution() const {
    return {image_.width(), image_.height()};
}
