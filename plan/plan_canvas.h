// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The drawing surface the laying plan paints on: a user coordinate frame
// stretched over the drawable interior, a fill setting and outlined boxes.
// How boxes become pixels is the implementation's business.
#pragma once

#include "core/job_state.h"

enum class fill_style { solid, transparent };

struct pixel_size {
    int width = 0;
    int height = 0;
};

class plan_canvas {
  public:
    virtual ~plan_canvas() = default;

    // (x1, y1) becomes the interior's top-left corner, (x2, y2) its bottom-right;
    // x and y scale independently.
    virtual void set_scale(double x1, double y1, double x2, double y2) = 0;
    // Paints the whole interior with the background, whatever the scale.
    virtual void clear() = 0;
    virtual void set_fill_style(fill_style style) = 0;
    virtual void set_fill_colour(colour fill) = 0;
    // Corners in any order; one-pixel outline; inside filled when solid.
    virtual void box(float x1, float y1, float x2, float y2, colour outline) = 0;

    // The interior in device pixels, so a plan far finer than a pixel can be
    // drawn at the detail that shows; 0 by 0 when the surface has no pixels.
    virtual pixel_size resolution() const { return {}; }
};
