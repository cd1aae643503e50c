// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Reading the plan and the text off the window's pixels, for the tests of
// screen densities.
#pragma once

#include <algorithm>
#include <vector>

#include <QFrame>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QWidget>

inline const QRgb plan_edge = qRgb(100, 0, 0);

// Widths of the runs of outline colour along thirty rows across the middle
// of the image: vertical strips give one short run per strip edge.
inline std::vector<int> edge_runs(const QImage& image) {
    std::vector<int> widths;
    for (int k = 0; k < 30; ++k) {
        const int y = image.height() / 4 + k * image.height() / 60;
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == plan_edge) {
                ++run;
            } else if (run > 0) {
                widths.push_back(run);
                run = 0;
            }
        }
    }
    return widths;
}

inline int share_of_thin(const std::vector<int>& widths) {
    const auto thin = std::count(widths.begin(), widths.end(), 1);
    return widths.empty() ? 0 : static_cast<int>(100 * thin / static_cast<long>(widths.size()));
}

struct text_pixels {
    int ink = 0;   // in the text colour
    int greys = 0; // neither that nor the background: anti-aliased text
};

// The pixels of the widget's text within the area, by colour.
inline text_pixels text_pixels_in(QWidget* widget, const QRect& area) {
    const QImage image = widget->grab(area).toImage();
    const QColor background = widget->palette().color(widget->backgroundRole());
    const QColor ink = widget->palette().color(QPalette::WindowText);
    text_pixels pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            pixels.ink += c == ink;
            pixels.greys += c != background && c != ink;
        }
    }
    return pixels;
}

// The greys inside a label's border.
inline int smoothing_pixels(QFrame* label) {
    return text_pixels_in(label, label->contentsRect()).greys;
}
