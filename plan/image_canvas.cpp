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

// The widest box that narrow_box writes row by row.
constexpr int narrow = 8;

using narrow_row = std::array<QRgb, narrow>;

// A box at most eight pixels wide, such as an upright board, from its first
// shown row: each row is the first and the last run of RUN pixels of a row
// made up once, two stores that overlap in the middle instead of a loop over
// the pixels. The first and the last row may be edges.
template <int run>
void narrow_box(QRgb* line, qsizetype stride, int width, int rows, bool edge_first, bool edge_last,
                const narrow_row& edges, const narrow_row& middle) {
    struct runs {
        std::array<QRgb, run> head;
        std::array<QRgb, run> tail;
    };
    const auto runs_of = [&](const narrow_row& row) {
        runs r;
        std::copy_n(row.begin(), run, r.head.begin());
        std::copy_n(row.begin() + width - run, run, r.tail.begin());
        return r;
    };
    const auto put = [&](QRgb* at, const runs& r) {
        std::memcpy(at, r.head.data(), sizeof r.head);
        std::memcpy(at + width - run, r.tail.data(), sizeof r.tail);
    };
    if (edge_first || edge_last) {
        const runs edge = runs_of(edges);
        if (edge_first) {
            put(line, edge);
            line += stride;
            --rows;
        }
        if (edge_last && rows > 0) {
            --rows;
            put(line + rows * stride, edge);
        }
    }
    const runs inside = runs_of(middle);
    for (; rows >= 4; rows -= 4, line += 4 * stride) {
        put(line, inside);
        put(line + stride, inside);
        put(line + 2 * stride, inside);
        put(line + 3 * stride, inside);
    }
    for (; rows > 0; --rows, line += stride) {
        put(line, inside);
    }
}

} // namespace

image_canvas::image_canvas(QSize pixels) {
    resize(pixels);
}

void image_canvas::resize(QSize pixels, qreal device_pixel_ratio) {
    image_ = QImage(pixels.expandedTo({1, 1}), QImage::Format_RGB32);
    image_.setDevicePixelRatio(device_pixel_ratio);
    clear();
}

void image_canvas::take_pixels() {
    pixels_ = reinterpret_cast<QRgb*>(image_.bits());
    stride_ = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    width_ = image_.width();
    height_ = image_.height();
    across_ = {};
    down_ = {};
}

void image_canvas::set_scale(double x1, double y1, double x2, double y2) {
    origin_x_ = x1;
    origin_y_ = y1;
    pixels_per_x_ = x2 != x1 ? width_ / (x2 - x1) : 0;
    pixels_per_y_ = y2 != y1 ? height_ / (y2 - y1) : 0;
    across_ = {};
    down_ = {};
}

void image_canvas::clear() {
    image_.fill(rgb(background_grey));
    take_pixels();
}

void image_canvas::box(float x1, float y1, float x2, float y2, colour outline) {
    const int w = width_;
    const int h = height_;
    if (x1 != across_.from || x2 != across_.to) {
        across_ = {x1, x2, pixel_of((x1 - origin_x_) * pixels_per_x_, w),
                   pixel_of((x2 - origin_x_) * pixels_per_x_, w)};
    }
    if (y1 != down_.from || y2 != down_.to) {
        down_ = {y1, y2, pixel_of((y1 - origin_y_) * pixels_per_y_, h),
                 pixel_of((y2 - origin_y_) * pixels_per_y_, h)};
    }
    int left = across_.first;
    int right = across_.last;
    int top = down_.first;
    int bottom = down_.last;
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    if (right < 0 || left >= w || bottom < 0 || top >= h) {
        return;
    }

    QRgb* const pixels = pixels_;
    const qsizetype stride = stride_;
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
        narrow_row edges;
        narrow_row middle;
        edges.fill(edge);
        middle.fill(fill);
        if (left >= 0) {
            middle[static_cast<std::size_t>(left - x_from)] = edge;
        }
        if (right < w) {
            middle[static_cast<std::size_t>(right - x_from)] = edge;
        }
        QRgb* const first = pixels + y_from * stride + x_from;
        const int rows = y_to - y_from + 1;
        const bool edge_first = top >= 0;
        const bool edge_last = bottom < h;
        if (width >= 4) {
            narrow_box<4>(first, stride, width, rows, edge_first, edge_last, edges, middle);
        } else if (width >= 2) {
            narrow_box<2>(first, stride, width, rows, edge_first, edge_last, edges, middle);
        } else {
            narrow_box<1>(first, stride, width, rows, edge_first, edge_last, edges, middle);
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
