// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Cutting plans drawn to scale: a rectangle's saving layout call for call as
// the quote sheet has drawn it, piece after piece from the gap; an outline's
// plan with its walls, its notched board in a fill of its own outlined round
// its edge, and the floor beyond the walls left bare.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <variant>

#include "core/outline.h"
#include "cutting/outline_layout.h"
#include "cutting/saving_layout.h"
#include "plan/cut_plan_drawing.h"
#include "plan/image_canvas.h"
#include "plan_job.h"
#include "recording_canvas.h"

#include "canvas_colours.h"

namespace {

void expect_box(const recorded_box& got, float x1, float y1, float x2, float y2, colour fill,
                fill_style style, colour outline, const std::string& where) {
    EXPECT_EQ(got.x1, x1) << where;
    EXPECT_EQ(got.y1, y1) << where;
    EXPECT_EQ(got.x2, x2) << where;
    EXPECT_EQ(got.y2, y2) << where;
    EXPECT_EQ(got.style, style) << where;
    if (style == fill_style::solid) {
        EXPECT_TRUE(got.fill == fill) << where;
    }
    EXPECT_TRUE(got.outline == outline) << where;
}

// The sheet's drawing of a rectangle's saving layout: rows from the gap,
// each piece after the one before, whole boards a board's size within 0.05.
TEST(cut_plan_drawing, rectangle_piece_after_piece_from_the_gap) {
    for (const int direction : {1, 0}) {
        job_state job = job_of(5.2, 3.8, 95, 910, 1);
        job.direction = static_cast<std::uint8_t>(direction);
        const cut_plan plan = saving_layout(job, {});
        ASSERT_TRUE(plan.listed);
        recording_canvas canvas;
        draw_cut_plan(plan, fills_of(job), canvas);
        EXPECT_EQ(canvas.scale, (std::vector<double>{-200, -200, 3800 + 200, 5200 + 200}));
        EXPECT_EQ(canvas.clears, 1);
        std::size_t k = 0;
        double s = plan.rules.gap_mm;
        for (const cut_row& row : plan.rows) {
            double t = plan.rules.gap_mm;
            for (const cut_piece& piece : row.pieces) {
                ASSERT_LT(k, canvas.boxes.size());
                const bool is_whole = piece.length_mm >= 910 - 0.05 && row.width_mm >= 95 - 0.05;
                const auto [t1, t2, s1, s2] =
                    std::array{static_cast<float>(t), static_cast<float>(t + piece.length_mm),
                               static_cast<float>(s), static_cast<float>(s + row.width_mm)};
                const std::string where =
                    "direction " + std::to_string(direction) + " box " + std::to_string(k);
                if (direction == 1) {
                    expect_box(canvas.boxes[k], s1, t1, s2, t2, is_whole ? whole : cut,
                               fill_style::solid, edge, where);
                } else {
                    expect_box(canvas.boxes[k], t1, s1, t2, s2, is_whole ? whole : cut,
                               fill_style::solid, edge, where);
                }
                t += piece.length_mm;
                ++k;
            }
            s += row.width_mm;
        }
        ASSERT_EQ(canvas.boxes.size(), k + 1);
        expect_box(canvas.boxes.back(), 0, 0, 3800, 5200, {}, fill_style::transparent, {0, 0, 0},
                   "walls");
        // Scale, clear, one fill style, a fill colour a piece, the walls' style.
        EXPECT_EQ(canvas.calls, 2 + 1 + 2 * k + 2);
    }
}

const outline flat_l = std::get<outline>(read_outline("0,0 6.7,0 6.7,4.6 3,4.6 3,2.6 0,2.6"));

// The L laid along its length: walls one by one, the width across and the
// length down; the one notched board as two parts in its own fill and its
// six edges.
TEST(cut_plan_drawing, outline_with_its_walls_and_a_notched_board) {
    job_state job = job_of(0, 0, 95, 910, 2);
    job.direction = 1;
    const cut_plan plan = drawn_outline_layout(job, flat_l, {});
    recording_canvas canvas;
    draw_cut_plan(plan, fills_of(job), canvas);
    EXPECT_EQ(canvas.scale, (std::vector<double>{-200, -200, 4600 + 200, 6700 + 200}));

    const std::vector<recorded_box> walls(canvas.boxes.end() - 6, canvas.boxes.end());
    const float corners[][2] = {{0, 0},       {0, 6700},    {4600, 6700},
                                {4600, 3000}, {2600, 3000}, {2600, 0}};
    for (std::size_t k = 0; k < 6; ++k) {
        expect_box(walls[k], corners[k][0], corners[k][1], corners[(k + 1) % 6][0],
                   corners[(k + 1) % 6][1], {}, fill_style::transparent, {0, 0, 0},
                   "wall " + std::to_string(k + 1));
    }

    // The notched board of strip 28 (2565..2660 across, 2275..3185 along,
    // the notch 2600..2660 up to 3000): its two parts, then its edge.
    const auto notched =
        std::find_if(canvas.boxes.begin(), canvas.boxes.end(), [](const recorded_box& b) {
            return b.fill == notched_fill && b.style == fill_style::solid;
        });
    ASSERT_NE(notched, canvas.boxes.end());
    expect_box(notched[0], 2565, 3000, 2660, 3185, notched_fill, fill_style::solid, notched_fill,
               "part past the notch");
    expect_box(notched[1], 2565, 2275, 2600, 3000, notched_fill, fill_style::solid, notched_fill,
               "part beside the notch");
    const float edges[][4] = {{2565, 2275, 2565, 3185}, {2660, 3000, 2660, 3185},
                              {2565, 2275, 2600, 2275}, {2565, 3185, 2660, 3185},
                              {2600, 2275, 2600, 3000}, {2600, 3000, 2660, 3000}};
    for (std::size_t k = 0; k < 6; ++k) {
        expect_box(notched[2 + k], edges[k][0], edges[k][1], edges[k][2], edges[k][3], {},
                   fill_style::transparent, edge, "edge " + std::to_string(k + 1));
    }
    EXPECT_TRUE(notched[8].fill == whole || notched[8].fill == cut ||
                notched[8].fill == notched_fill);
    EXPECT_EQ(notched[8].style, fill_style::solid);

    // Every other piece one solid box.
    std::size_t solid = 0;
    for (const recorded_box& b : canvas.boxes) {
        solid += b.style == fill_style::solid;
    }
    EXPECT_EQ(static_cast<std::int64_t>(solid), plan.pieces + 1);
}

// On the raster the floor beyond the notch's walls stays bare, the walls
// show, and the floor is covered.
TEST(cut_plan_drawing, floor_beyond_the_walls_stays_bare) {
    job_state job = job_of(0, 0, 95, 910, 1);
    job.direction = 1;
    const cut_plan plan = drawn_outline_layout(job, flat_l, {});
    // 10 mm a pixel: 4600 + 400 across, 6700 + 400 down.
    image_canvas canvas({500, 710});
    draw_cut_plan(plan, fills_of(job), canvas);
    const auto at = [&](double across, double along) {
        return canvas.image().pixel(static_cast<int>((across + 200) / 10),
                                    static_cast<int>((along + 200) / 10));
    };
    EXPECT_EQ(at(3600, 1500), grey); // the notch: no floor
    EXPECT_EQ(at(2600, 1500), qRgb(0, 0, 0));
    for (const auto& [across, along] :
         {std::pair{1000.0, 1000.0}, std::pair{4000.0, 5000.0}, std::pair{2000.0, 6000.0}}) {
        EXPECT_NE(at(across + 3, along + 3), grey) << across << "," << along;
    }
}

} // namespace
