// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A canvas that remembers every call, for checking what a plan draws.
#pragma once

#include <cstdint>
#include <vector>

#include "plan/plan_canvas.h"

struct recorded_box {
    float x1, y1, x2, y2;
    colour fill;
    fill_style style;
    colour outline;
};

class recording_canvas : public plan_canvas {
  public:
    explicit recording_canvas(pixel_size px = {}, const std::int16_t* watched = nullptr)
        : px_(px), watched_(watched) {}

    void set_scale(double x1, double y1, double x2, double y2) override {
        scale = {x1, y1, x2, y2};
        ++calls;
    }
    void clear() override {
        ++clears;
        ++calls;
    }
    void set_fill_style(fill_style s) override {
        style_ = s;
        if (s == fill_style::solid) {
            strip_patterns.push_back(watched_ ? *watched_ : 0);
            strip_first_box.push_back(boxes.size());
        }
        ++calls;
    }
    void set_fill_colour(colour c) override {
        fill_ = c;
        ++calls;
    }
    void box(float x1, float y1, float x2, float y2, colour outline) override {
        boxes.push_back({x1, y1, x2, y2, fill_, style_, outline});
        ++calls;
    }
    pixel_size resolution() const override { return px_; }

    std::vector<double> scale;
    std::vector<recorded_box> boxes;
    // Per strip (each solid fill setting opens one): the watched pattern then,
    // and the index of its first box.
    std::vector<std::int16_t> strip_patterns;
    std::vector<std::size_t> strip_first_box;
    int clears = 0;
    std::size_t calls = 0;

  private:
    pixel_size px_;
    const std::int16_t* watched_;
    fill_style style_ = fill_style::transparent;
    colour fill_{};
};
