// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include <gtest/gtest.h>

#include <ostream>

#include <QImage>

#include "named_rows.h"
#include "plan/image_canvas.h"
#include "plan/laying_plan.h"
#include "plan_job.h"

#include "canvas_colours.h"

namespace {

// Reads one pixel in image coordinates, so each check below names a pixel column and row directly,
// whatever user scale the canvas has.
QRgb at(const image_canvas& c, int x, int y) {
    return c.image().pixel(x, y);
}

TEST(image_canvas, scale_maps_each_axis_on_its_own) {
    // 5000 by 7100 user units over 250 by 710 pixels: 20 units a pixel across,
    // 10 down, so the user origin is 10 pixels in and 20 down.
    image_canvas c({250, 710});
    c.set_scale(-200, -200, 4800, 6900);
    c.clear();
    // A transparent box draws only its outline, so checks on its corners and just outside them
    // show where the scale puts each edge.
    c.set_fill_style(fill_style::transparent);
    c.box(0, 0, 1000, 1000, red);
    EXPECT_EQ(at(c, 10, 20), rgb(red));
    // One pixel to the left of or above the near corner keeps the cleared grey, so the edge lands
    // on exactly one column and one row.
    EXPECT_EQ(at(c, 9, 20), grey);
    EXPECT_EQ(at(c, 10, 19), grey);
    EXPECT_EQ(at(c, 60, 120), rgb(red)); // far corner: 1200/20 and 1200/10
    EXPECT_EQ(at(c, 61, 121), grey);
}

TEST(image_canvas, clear_paints_everything_after_a_scale_change) {
    image_canvas c({40, 30});
    c.set_scale(0, 0, 40, 30);
    c.set_fill_style(fill_style::solid);
    c.set_fill_colour(green);
    // This box reaches past every edge of the image, so before the clear below no pixel is grey.
    c.box(-10, -10, 50, 50, red);
    c.set_scale(10, 10, 20, 20); // a user rectangle far smaller than the image
    // The clear must cover the whole image and not only the pixels the new, smaller user rectangle
    // maps to; otherwise green or red would survive outside it.
    c.clear();
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // ASSERT stops at the first wrong pixel instead of reporting up to 1200 failures.
            ASSERT_EQ(at(c, x, y), grey) << x << "," << y;
        }
    }
}

TEST(image_canvas, boxes_paint_over_earlier_ones_as_their_fill_style_says) {
    image_canvas c({100, 100});
    c.set_scale(0, 0, 100, 100);
    c.clear();
    c.set_fill_style(fill_style::solid);
    c.set_fill_colour(green);
    // With a solid fill the inside takes the fill colour and the edge the outline colour: (30,30)
    // is inside and (10,30) lies on the left edge.
    c.box(10, 10, 60, 60, red);
    EXPECT_EQ(at(c, 30, 30), rgb(green));
    EXPECT_EQ(at(c, 10, 30), rgb(red));

    c.set_fill_colour(blue);
    c.box(50, 50, 20, 20, red); // corners in either order
    EXPECT_EQ(at(c, 30, 30), rgb(blue));
    // (55,55) lies outside the second box, which spans 20 to 50, so it keeps the first box's
    // green.
    EXPECT_EQ(at(c, 55, 55), rgb(green));

    c.set_fill_style(fill_style::transparent);
    c.box(25, 25, 40, 40, blue);
    EXPECT_EQ(at(c, 30, 30), rgb(blue)); // inside untouched
    EXPECT_EQ(at(c, 25, 30), rgb(blue)); // outline added
    // A transparent box over nearly the whole image changes only its edge: the inside keeps the
    // blue from before, and column 0 turns red.
    c.box(0, 0, 99, 99, red);
    EXPECT_EQ(at(c, 30, 30), rgb(blue));
    EXPECT_EQ(at(c, 0, 50), rgb(red));
}

TEST(image_canvas, a_box_without_width_shows_as_a_line) {
    image_canvas c({50, 50});
    c.set_scale(0, 0, 50, 50);
    c.clear();
    c.set_fill_style(fill_style::solid);
    c.set_fill_colour(green);
    // Both x corners are 20, so the box has no width; it must still show as a one-pixel line in
    // the outline colour from y 5 to 45, with both ends included.
    c.box(20, 5, 20, 45, red);
    for (int y = 5; y <= 45; ++y) {
        EXPECT_EQ(at(c, 20, y), rgb(red));
    }
    // The next column stays grey, so the fill does not spread beside a box of no width.
    EXPECT_EQ(at(c, 21, 20), grey);
}

TEST(image_canvas, far_off_boxes_are_clipped) {
    image_canvas c({20, 20});
    c.set_scale(0, 0, 20, 20);
    c.clear();
    c.set_fill_style(fill_style::solid);
    c.set_fill_colour(green);
    // The corners lie near the float limit, far outside the image, which then falls wholly inside
    // the box: even (0,0) must show the fill and not an outline.
    c.box(-3e38f, -3e38f, 3e38f, 3e38f, red);
    EXPECT_EQ(at(c, 10, 10), rgb(green));
    EXPECT_EQ(at(c, 0, 0), rgb(green));
    // This box starts 1e30 units to the right, so nothing of it may reach the last column.
    c.box(1e30f, 5, 2e30f, 6, red);
    EXPECT_EQ(at(c, 19, 5), rgb(green));
}

// Forwards drawing to an image but claims another resolution, which makes
// the plan draw board by board where it would otherwise draw pixel rows.
class claimed_resolution_canvas : public plan_canvas {
  public:
    // Keeps a reference to the target, which must outlive this wrapper.
    claimed_resolution_canvas(image_canvas& target, pixel_size claimed)
        : target_(target), claimed_(claimed) {}
    void set_scale(double x1, double y1, double x2, double y2) override {
        target_.set_scale(x1, y1, x2, y2);
    }
    void clear() override { target_.clear(); }
    void set_fill_style(fill_style s) override { target_.set_fill_style(s); }
    void set_fill_colour(colour c) override { target_.set_fill_colour(c); }
    void box(float x1, float y1, float x2, float y2, colour outline) override {
        target_.box(x1, y1, x2, y2, outline);
    }
    // Only the claimed resolution differs from the target's; every drawing call passes through
    // unchanged.
    pixel_size resolution() const override { return claimed_; }

  private:
    image_canvas& target_;
    pixel_size claimed_;
};

struct fine_case {
    const char* name;
    // The plan function receives the job, its pattern field by reference and the canvas to draw
    // on.
    void (*plan)(job_state&, std::int16_t&, plan_canvas&);
    job_state job;
};

class fine_plans : public testing::TestWithParam<fine_case> {};

TEST_P(fine_plans, pixel_rows_look_like_the_boards_they_stand_for) {
    const QSize size(269, 317);
    image_canvas rows(size);
    // Each drawing gets a fresh copy of the job, because the plan takes the job and its pattern by
    // non-const reference and may change them.
    job_state job = GetParam().job;
    GetParam().plan(job, job.pattern, rows);

    image_canvas boards(size);
    // Claiming 100000 by 100000 pixels makes the plan draw board by board, while the pixels still
    // land on the same 269 by 317 image.
    claimed_resolution_canvas exact(boards, {100000, 100000});
    job = GetParam().job;
    GetParam().plan(job, job.pattern, exact);

    int differing = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            differing += rows.image().pixel(x, y) != boards.image().pixel(x, y);
        }
    }
    // At most one pixel in a hundred may differ: 269 × 317 = 85273 pixels, and integer division
    // allows 852 of them.
    EXPECT_LE(differing, size.width() * size.height() / 100) << "pixels differ";
}

INSTANTIATE_TEST_SUITE_P(
    beyond_the_board_limit, fine_plans,
    testing::Values(fine_case{"hall_random", Puzy, job_of(50, 50, 95, 910, 1)},
                    fine_case{"hall_half", Pux, job_of(50, 50, 95, 910, 2)},
                    fine_case{"corridor_of_long_boards", Puzx, job_of(600, 1, 50, 2999, 1)},
                    fine_case{"corridor_quarter", Pux, job_of(600, 1, 50, 2999, 4)},
                    fine_case{"gallery_of_short_boards", Puy, job_of(300, 2, 50, 90, 3)},
                    // Just past the board-by-board limit, boards about a pixel each way.
                    fine_case{"pixel_sized_boards", Puzy, job_of(25, 11, 50, 90, 1)},
                    fine_case{"boards_of_a_pixel_and_a_quarter", Puy,
                              job_of(21.96, 10.35, 50, 90, 2)}),
    by_name{});

} // namespace
