// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "plan/image_canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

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
    if (!(device < extent)) {
        return extent;
    }
    // floor without the call: the cast rounds towards zero.
    const int truncated = static_cast<int>(device);
    return device < truncated ? truncated - 1 : truncated;
}

// The widest row that narrow_rows writes.
constexpr int narrow = 8;

// The rows of a box at most eight pixels wide, such as an upright board: each
// row is the first and the last run of RUN pixels of a row made up once, two
// stores that overlap in the middle instead of a loop over the pixels.
template <int run>
void narrow_rows(QRgb* line, qsizetype stride, int count, int width,
                 const std::array<QRgb, narrow>& pattern) {
    std::array<QRgb, run> head;
    std::array<QRgb, run> tail;
    std::copy_n(pattern.begin(), run, head.begin());
    std::copy_n(pattern.begin() + width - run, run, tail.begin());
    const auto put = [&](QRgb* at) {
        std::memcpy(at, head.data(), sizeof head);
        std::memcpy(at + width - run, tail.data(), sizeof tail);
    };
    int i = 0;
    for (; i + 2 <= count; i += 2, line += 2 * stride) {
        put(line);
        put(line + stride);
    }
    if (i < count) {
        put(line);
    }
}

void narrow_rows(QRgb* line, qsizetype stride, int count, int width,
                 const std::array<QRgb, narrow>& pattern) {
    if (width >= 4) {
        narrow_rows<4>(line, stride, count, width, pattern);
    } else if (width >= 2) {
        narrow_rows<2>(line, stride, count, width, pattern);
    } else {
        narrow_rows<1>(line, stride, count, width, pattern);
    }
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
    const QRgb fill = fill_;
    const bool solid = style_ == fill_style::solid;
    // What shows of the box, and of its inside, inclusive.
    const int x_from = std::max(left, 0);
    const int x_to = std::min(right, w - 1);
    const int y_from = std::max(top, 0);
    const int y_to = std::min(bottom, h - 1);
    const int inside_left = std::max(left + 1, 0);
    const int inside_right = std::min(right - 1, w - 1);
    const int inside_top = std::max(top + 1, 0);
    const int inside_bottom = std::min(bottom - 1, h - 1);

    const int width = x_to - x_from + 1;
    if (solid && width <= narrow) {
        std::array<QRgb, narrow> edges;
        std::array<QRgb, narrow> middle;
        edges.fill(edge);
        middle.fill(fill);
        if (left >= 0) {
            middle[static_cast<std::size_t>(left - x_from)] = edge;
        }
        if (right < w) {
            middle[static_cast<std::size_t>(right - x_from)] = edge;
        }
        QRgb* const first = pixels + x_from;
        if (top >= 0) {
            narrow_rows(first + top * stride, stride, 1, width, edges);
        }
        if (inside_top <= inside_bottom) {
            narrow_rows(first + inside_top * stride, stride, inside_bottom - inside_top + 1, width,
                        middle);
        }
        if (bottom < h && bottom != top) {
            narrow_rows(first + bottom * stride, stride, 1, width, edges);
        }
        return;
    }

    // A board is a few pixels one way and many the other: it is written along
    // its long side, so that each run is long. A wide box goes row by row,
    // each row one span.
    if (x_to - x_from >= y_to - y_from) {
        for (int y = y_from; y <= y_to; ++y) {
            QRgb* const line = pixels + y * stride;
            if (y == top || y == bottom) {
                std::fill_n(line + x_from, x_to - x_from + 1, edge);
                continue;
            }
            if (left >= 0) {
                line[left] = edge;
            }
            if (solid && inside_left <= inside_right) {
                std::fill_n(line + inside_left, inside_right - inside_left + 1, fill);
            }
            if (right < w) {
                line[right] = edge;
            }
        }
        return;
    }
    // A tall one column by column, four rows a step.
    const auto column = [&](int x, int from, int to, QRgb colour) {
        QRgb* pixel = pixels + from * stride + x;
        int y = from;
        for (; y + 3 <= to; y += 4, pixel += 4 * stride) {
            pixel[0] = colour;
            pixel[stride] = colour;
            pixel[2 * stride] = colour;
            pixel[3 * stride] = colour;
        }
        for (; y <= to; ++y, pixel += stride) {
            *pixel = colour;
        }
    };
    for (int x = x_from; x <= x_to; ++x) {
        if (x == left || x == right) {
            column(x, y_from, y_to, edge);
            continue;
        }
        if (top >= 0) {
            pixels[top * stride + x] = edge;
        }
        if (solid) {
            column(x, inside_top, inside_bottom, fill);
        }
        if (bottom < h) {
            pixels[bottom * stride + x] = edge;
        }
    }
}

pixel_size image_canvas::resolution() const {
    return {image_.width(), image_.height()};
}
