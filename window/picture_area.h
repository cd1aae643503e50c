// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The picture area Pic: a sunken, focusable panel that serves as the plan
// canvas. Drawing goes into a kept image the size of the panel's interior,
// which is painted whenever the panel is exposed. What to draw is the plan's.
#pragma once

#include <QFrame>

#include "plan/image_canvas.h"

class picture_area final : public QFrame, public plan_canvas {
    Q_OBJECT

  public:
    // The geometry is fixed; the kept image covers the interior in device pixels.
    picture_area(QWidget* parent, const QRect& geometry);

    // Starts a blank image at the density of the screen the window is on now.
    void match_screen();

    void set_scale(double x1, double y1, double x2, double y2) override;
    void clear() override;
    void set_fill_style(fill_style style) override;
    void set_fill_colour(colour fill) override;
    void box(float x1, float y1, float x2, float y2, colour outline) override;
    pixel_size resolution() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    image_canvas canvas_;
};
