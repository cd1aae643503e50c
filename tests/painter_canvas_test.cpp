// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The vector canvas of the printed plan, painted onto an image through
// QPainter: the scale maps the user frame onto its rectangle wherever that
// lies, boxes fill and outline as their style says, nothing leaves the
// rectangle, and the painter is handed back as it came.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "plan/painter_canvas.h"

#include "canvas_colours.h"

namespace {

const QRgb white = qRgb(255, 255, 255);

// A white image with the canvas's rectangle 40 pixels in from the left and
// 20 down, 200 by 100.
class painter_canvas_on_image : public testing::Test {
  protected:
    painter_canvas_on_image() { image_.fill(Qt::white); }

    QRgb at(int x, int y) const { return image_.pixel(x, y); }

    const QRectF target_{40, 20, 200, 100};
    QImage image_{300, 200, QImage::Format_RGB32};
};

TEST_F(painter_canvas_on_image, scale_maps_each_axis_onto_the_rectangle) {
    {
        QPainter painter(&image_);
        painter_canvas canvas(painter, target_, 1);
        // 1000 units across 200 pixels, 2000 down 100: 5 and 20 units a pixel.
        canvas.set_scale(-500, 1000, 500, 3000);
        canvas.clear();
        canvas.set_fill_style(fill_style::solid);
        canvas.set_fill_colour(green);
        canvas.box(0, 2000, 250, 2600, red);
    }
    EXPECT_EQ(at(160, 80), rgb(green)); // 50 and 30 pixels into the box
    EXPECT_EQ(at(185, 95), rgb(green)); // inside its far corner at 190, 100
    EXPECT_EQ(at(192, 85), grey);       // right of it: 250 units are 50 pixels
    EXPECT_EQ(at(160, 103), grey);      // below it: 600 units are 30 pixels
    EXPECT_EQ(at(130, 85), grey);       // left of the user origin at x 140
    EXPECT_EQ(at(160, 62), grey);       // above the box's top at y 70
}

TEST_F(painter_canvas_on_image, clear_paints_the_rectangle_and_nothing_else) {
    {
        QPainter painter(&image_);
        painter_canvas canvas(painter, target_, 1);
        canvas.set_scale(10, 10, 20, 20); // a user frame far smaller than the rectangle
        canvas.clear();
    }
    for (int y = 0; y < image_.height(); ++y) {
        for (int x = 0; x < image_.width(); ++x) {
            const bool inside = x >= 40 && x < 240 && y >= 20 && y < 120;
            ASSERT_EQ(at(x, y), inside ? grey : white) << x << "," << y;
        }
    }
}

TEST_F(painter_canvas_on_image, solid_boxes_cover_earlier_ones_and_transparent_ones_only_outline) {
    {
        QPainter painter(&image_);
        painter_canvas canvas(painter, target_, 1);
        canvas.set_scale(0, 0, 200, 100);
        canvas.clear();
        canvas.set_fill_style(fill_style::solid);
        canvas.set_fill_colour(green);
        canvas.box(10, 10, 110, 90, red);
        canvas.set_fill_colour(blue);
        canvas.box(100, 80, 60, 30, red); // corners in either order
        canvas.set_fill_style(fill_style::transparent);
        canvas.box(20, 20, 50, 50, blue);
    }
    EXPECT_EQ(at(40 + 30, 20 + 60), rgb(green)); // first box only
    EXPECT_EQ(at(40 + 80, 20 + 50), rgb(blue));  // second over first
    EXPECT_EQ(at(40 + 10, 20 + 50), rgb(red));   // first box's outline
    EXPECT_EQ(at(40 + 60, 20 + 50), rgb(red));   // second box's outline over the first's fill
    EXPECT_EQ(at(40 + 35, 20 + 35), rgb(green)); // inside the transparent box: untouched
    EXPECT_EQ(at(40 + 20, 20 + 35), rgb(blue));  // its outline
}

TEST_F(painter_canvas_on_image, boxes_stop_at_the_rectangle_however_far_they_reach) {
    {
        QPainter painter(&image_);
        painter_canvas canvas(painter, target_, 3);
        canvas.set_scale(0, 0, 200, 100);
        canvas.set_fill_style(fill_style::solid);
        canvas.set_fill_colour(green);
        canvas.box(-1e30f, -50, 1e30f, 50, red); // a board far longer than the room
        canvas.box(150, -1e20f, 250, 1e20f, red);
        canvas.box(1e30f, 1e30f, 2e30f, 2e30f, red); // nowhere near
    }
    for (int y = 0; y < image_.height(); ++y) {
        for (int x = 0; x < image_.width(); ++x) {
            const bool inside = x >= 40 && x < 240 && y >= 20 && y < 120;
            if (!inside) {
                ASSERT_EQ(at(x, y), white) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(at(100, 40), rgb(green));
    EXPECT_EQ(at(220, 110), rgb(green));
}

TEST_F(painter_canvas_on_image, painter_is_handed_back_as_it_came) {
    QPainter painter(&image_);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    {
        painter_canvas canvas(painter, target_, 1);
        canvas.set_scale(0, 0, 200, 100);
        canvas.set_fill_style(fill_style::solid);
        canvas.set_fill_colour(green);
        canvas.box(0, 0, 100, 50, red);
    }
    EXPECT_FALSE(painter.hasClipping());
    EXPECT_EQ(painter.pen().color(), QColor(Qt::black));
    EXPECT_EQ(painter.brush().style(), Qt::NoBrush);
    painter.fillRect(QRect(0, 150, 10, 10), Qt::blue); // outside the rectangle
    painter.end();
    EXPECT_EQ(at(5, 155), qRgb(0, 0, 255));
}

TEST_F(painter_canvas_on_image, a_box_without_width_shows_as_a_line) {
    {
        QPainter painter(&image_);
        painter_canvas canvas(painter, target_, 1);
        canvas.set_scale(0, 0, 200, 100);
        canvas.set_fill_style(fill_style::transparent);
        canvas.box(50, 10, 50, 90, red);   // a wall down
        canvas.box(60, 40, 160, 40, blue); // and one across
    }
    for (int y = 35; y <= 105; ++y) {
        EXPECT_EQ(at(40 + 50, y), rgb(red)) << y;
    }
    for (int x = 105; x <= 195; ++x) {
        EXPECT_EQ(at(x, 20 + 40), rgb(blue)) << x;
    }
    EXPECT_EQ(at(40 + 52, 60), white);
}

// Hatched fills on black-and-white paper: the lines a row of pixels crosses
// inside a box, rising only or crossed both ways, each colour its own.
TEST_F(painter_canvas_on_image, hatches_each_fill_its_own_way) {
    {
        QPainter painter(&image_);
        painter_canvas canvas(painter, target_, 1);
        canvas.set_scale(0, 0, 200, 100);
        canvas.hatch_fill(green, 10);
        canvas.hatch_fill(blue, 10, painter_canvas::hatch::crossed);
        canvas.set_fill_style(fill_style::solid);
        for (const auto& [fill, left] :
             {std::pair{green, 0}, std::pair{blue, 70}, std::pair{red, 140}}) {
            canvas.set_fill_colour(fill);
            canvas.box(static_cast<float>(left), 0, static_cast<float>(left + 60), 100, red);
        }
    }
    const auto lines_crossed = [&](int left) {
        int lines = 0;
        for (int x = 40 + left + 3; x < 40 + left + 57; ++x) {
            lines += at(x, 74) == rgb(red) && at(x - 1, 74) != rgb(red);
        }
        return lines;
    };
    // 54 pixels across lines 10 apart at 45°: about 4 each way. On row 74 the
    // two ways' lines lie some 7 pixels apart.
    EXPECT_GE(lines_crossed(0), 3);
    EXPECT_LE(lines_crossed(0), 5);
    EXPECT_GE(lines_crossed(70), 6);
    EXPECT_LE(lines_crossed(70), 10);
    EXPECT_EQ(lines_crossed(140), 0); // red is no hatched fill
}

// The detail a plan is drawn at: the rectangle in device pixels, through
// whatever transform the page has set.
TEST(painter_canvas, resolution_is_the_rectangle_in_device_pixels) {
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.scale(2.5, 2);
    const painter_canvas canvas(painter, QRectF(10, 10, 300, 200), 1);
    const pixel_size size = canvas.resolution();
    EXPECT_EQ(size.width, 750);
    EXPECT_EQ(size.height, 400);
}

} // namespace
