// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstdlib>
#include <string>

#include "named_rows.h"
#include "plan/laying_plan.h"
#include "plan_job.h"
#include "recording_canvas.h"

namespace {

// The pen colour the room outline must have; boards are drawn with other outlines, such as edge.
constexpr colour black{0, 0, 0};

using plan_function = void (*)(job_state&, std::int16_t&, plan_canvas&);

// A 6.7 m by 4.6 m room, 6700 mm in y and 4600 mm in x, laid with 95 mm by 910 mm boards; pattern
// 1 is the random stagger, and 2 to 4 are the fixed ones.
job_state initial_job(std::int16_t pattern = 1) {
    return job_of(6.7, 4.6, 95, 910, pattern);
}

struct drawn {
    recording_canvas canvas;
    std::int16_t pattern_after = 0;
};

// The job is a copy, and the plan receives its pattern by reference as a separate argument, so
// pattern_after records whatever value the plan left there.
void draw(drawn& out, plan_function plan, job_state job) {
    plan(job, job.pattern, out.canvas);
    out.pattern_after = job.pattern;
}

// The boxes of strip k, in drawing order.
std::vector<recorded_box> strip(const recording_canvas& c, std::size_t k) {
    const std::size_t from = c.strip_first_box[k];
    // The last strip ends one box short of the end, because the final box is the room outline
    // drawn after all the strips.
    const std::size_t to =
        k + 1 < c.strip_first_box.size() ? c.strip_first_box[k + 1] : c.boxes.size() - 1;
    return {c.boxes.begin() + static_cast<std::ptrdiff_t>(from),
            c.boxes.begin() + static_cast<std::ptrdiff_t>(to)};
}

// A board along the strip: where it starts and ends, and whether it is whole.
struct board {
    float from, to;
    bool whole;
};

// Boards of a strip on the board axis (y when strips stand side by side).
std::vector<board> boards_along(const std::vector<recorded_box>& boxes, bool along_y) {
    // A box counts as a whole board only when its fill is whole; any other fill, such as cut,
    // counts as not whole.
    std::vector<board> out;
    for (const recorded_box& b : boxes) {
        out.push_back({along_y ? b.y1 : b.x1, along_y ? b.y2 : b.x2, b.fill == whole});
    }
    return out;
}

void expect_boards(const std::vector<board>& got, const std::vector<board>& want) {
    // The size is asserted first so that the loop never indexes past the end of got when the
    // counts differ; coordinates are compared within 0.01 mm.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("board " + std::to_string(i));
        EXPECT_NEAR(got[i].from, want[i].from, 0.01);
        EXPECT_NEAR(got[i].to, want[i].to, 0.01);
        EXPECT_EQ(got[i].whole, want[i].whole);
    }
}

// Back-to-back whole boards of the 910 mm length: whole_run(580, 6) runs 580 to 1490, and so on up
// to 5130 to 6040.
std::vector<board> whole_run(float from, int count) {
    std::vector<board> out;
    for (int i = 0; i < count; ++i) {
        out.push_back({from + 910.0f * i, from + 910.0f * (i + 1), true});
    }
    return out;
}

// Takes the left list by value, appends the right one and returns it, so board lists chain with +
// without changing their sources.
std::vector<board> operator+(std::vector<board> a, const std::vector<board>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(random_stagger_plan, vertical_strips_start_with_the_previous_offcut) {
    drawn d;
    draw(d, Puzy, initial_job());
    const recording_canvas& c = d.canvas;

    // The drawing area is the 4600 by 6700 mm room with a 200 mm margin on every side.
    EXPECT_EQ(c.scale, (std::vector<double>{-200, -200, 4800, 6900}));
    EXPECT_EQ(c.clears, 1);
    // 4600 / 95 is about 48.4, so 48 full strips and one partial strip make 49.
    ASSERT_EQ(c.strip_first_box.size(), 49u);

    // Seven whole boards reach 6370 mm, leaving a 330 mm cut piece to the 6700 mm edge; the rest
    // of that board, 910 − 330 = 580 mm, opens the next strip.
    expect_boards(boards_along(strip(c, 0), true),
                  whole_run(0, 7) + std::vector<board>{{6370, 6700, false}});
    expect_boards(boards_along(strip(c, 1), true), std::vector<board>{{0, 580, false}} +
                                                       whole_run(580, 6) +
                                                       std::vector<board>{{6040, 6700, false}});
    // Strip 1 ends in a 660 mm piece, so strip 2 opens with the remaining 910 − 660 = 250 mm.
    EXPECT_NEAR(strip(c, 2).front().y2, 250, 0.01); // o = -660: a 250 mm offcut

    // Strip 1 is the second 95 mm strip, so it spans x 95 to 190.
    for (const recorded_box& b : strip(c, 1)) {
        EXPECT_FLOAT_EQ(b.x1, 95);
        EXPECT_FLOAT_EQ(b.x2, 190);
        EXPECT_EQ(b.outline, edge);
        EXPECT_EQ(b.style, fill_style::solid);
    }
}

TEST(random_stagger_plan, last_strip_is_clipped_to_the_room_and_all_cut) {
    drawn d;
    draw(d, Puzy, initial_job());
    // Strip 48 begins at 48 × 95 = 4560 mm, leaving only 40 mm of room, so every board in it is
    // cut.
    const auto last = strip(d.canvas, 48);
    ASSERT_FALSE(last.empty());
    for (const recorded_box& b : last) {
        EXPECT_FLOAT_EQ(b.x1, 4560);
        EXPECT_FLOAT_EQ(b.x2, 4600);
        EXPECT_EQ(b.fill, cut);
    }
    // The leading offcut ends where the next board starts; every later board
    // runs from its own start to the far edge, over the rest of the one before.
    EXPECT_FLOAT_EQ(last[0].y1, 0);
    EXPECT_FLOAT_EQ(last[0].y2, last[1].y1);
    for (std::size_t i = 1; i < last.size(); ++i) {
        EXPECT_FLOAT_EQ(last[i].y2, 6700);
        // The second board starts where the offcut ends, so its step from 0 equals the offcut's
        // length; each later board starts 910 mm after the one before.
        EXPECT_NEAR(last[i].y1 - last[i - 1].y1, i == 1 ? last[0].y2 : 910, 0.01);
    }
}

TEST(random_stagger_plan, horizontal_strips_stack_downward) {
    drawn d;
    draw(d, Puzx, initial_job());
    const recording_canvas& c = d.canvas;

    // 6700 / 95 is about 70.5, so there are 71 strips, the last running from 70 × 95 = 6650 to
    // 6700.
    ASSERT_EQ(c.strip_first_box.size(), 71u);
    // Five whole boards reach 4550 mm and a 50 mm piece finishes the 4600 mm width; strip 1 then
    // opens with the other 860 mm.
    expect_boards(boards_along(strip(c, 0), false),
                  whole_run(0, 5) + std::vector<board>{{4550, 4600, false}});
    expect_boards({boards_along(strip(c, 1), false).front()}, {{0, 860, false}}); // o = -50
    const recorded_box first = strip(c, 1).front();
    EXPECT_FLOAT_EQ(first.y1, 95);
    EXPECT_FLOAT_EQ(first.y2, 190);
    for (const recorded_box& b : strip(c, 70)) {
        EXPECT_FLOAT_EQ(b.y1, 6650);
        EXPECT_FLOAT_EQ(b.y2, 6700);
    }
}

TEST(laying_plan, every_variant_ends_with_the_room_outline) {
    for (plan_function plan : {Puzx, Puzy, Pux, Puy}) {
        drawn d;
        // The fixed-stagger variants Pux and Puy get pattern 2; the random ones keep pattern 1.
        draw(d, plan, initial_job(plan == Pux || plan == Puy ? 2 : 1));
        const recorded_box outline = d.canvas.boxes.back();
        EXPECT_EQ(outline.style, fill_style::transparent);
        EXPECT_EQ(outline.outline, black);
        EXPECT_FLOAT_EQ(outline.x1, 0);
        EXPECT_FLOAT_EQ(outline.y1, 0);
        EXPECT_FLOAT_EQ(outline.x2, 4600);
        EXPECT_FLOAT_EQ(outline.y2, 6700);
    }
}

struct stagger_case {
    const char* name;
    plan_function plan;
    std::int16_t pattern;
    float shifted_offcut; // the first board of every second strip
    // True when strips stand side by side and their boards run along y.
    bool along_y;
};

class fixed_stagger_plan : public testing::TestWithParam<stagger_case> {};

TEST_P(fixed_stagger_plan, alternates_two_offsets_and_restores_the_pattern) {
    const stagger_case& k = GetParam();
    job_state job = initial_job(k.pattern);
    // The canvas is given the address of job.pattern; strip_patterns is then expected to show the
    // pattern negated on every second strip, while the value after the plan must equal the one
    // before.
    recording_canvas c({}, &job.pattern);
    k.plan(job, job.pattern, c);

    EXPECT_EQ(job.pattern, k.pattern);
    ASSERT_GE(c.strip_patterns.size(), 4u);
    for (std::size_t s = 0; s < 4; ++s) {
        SCOPED_TRACE("strip " + std::to_string(s));
        const bool shifted = s % 2 == 1;
        EXPECT_EQ(c.strip_patterns[s], shifted ? -k.pattern : k.pattern);
        const board first = boards_along(strip(c, s), k.along_y).front();
        EXPECT_FLOAT_EQ(first.from, 0);
        // A shifted strip opens with a cut board of 910 − 910 / pattern mm: 455 for pattern 2,
        // about 606.7 for 3, and 682.5 for 4.
        EXPECT_NEAR(first.to, shifted ? k.shifted_offcut : 910, 0.01);
        EXPECT_EQ(first.whole, !shifted);
    }
}

INSTANTIATE_TEST_SUITE_P(
    offsets, fixed_stagger_plan,
    testing::Values(stagger_case{"half_vertical", Puy, 2, 455, true},
                    stagger_case{"third_vertical", Puy, 3, 910 - 910.0f / 3, true},
                    stagger_case{"quarter_horizontal", Pux, 4, 910 - 910.0f / 4, false}),
    by_name{});

TEST(laying_plan, room_an_exact_multiple_of_the_board_width_ends_in_a_flat_strip) {
    // 1.9 m of 95 mm strips stacked down, and 4.75 m of them side by side.
    struct edge_case {
        plan_function plan;
        job_state job;
        // Whether the last strip is checked in y or in x, and the coordinate in mm where both of
        // its edges must lie.
        bool flat_in_y;
        float at;
    };
    // 1900 / 95 and 4750 / 95 are exactly 20 and 50, so the last strip recorded starts and ends on
    // the room's edge, with zero thickness.
    for (const edge_case& k : {edge_case{Puzx, job_of(1.9, 4.6, 95, 910, 1), true, 1900},
                               edge_case{Puzy, job_of(6.7, 4.75, 95, 910, 1), false, 4750}}) {
        drawn d;
        draw(d, k.plan, k.job);
        const auto last = strip(d.canvas, d.canvas.strip_first_box.size() - 1);
        ASSERT_FALSE(last.empty());
        for (const recorded_box& b : last) {
            EXPECT_FLOAT_EQ(k.flat_in_y ? b.y1 : b.x1, k.at);
            EXPECT_FLOAT_EQ(k.flat_in_y ? b.y2 : b.x2, k.at);
        }
    }
}

TEST(laying_plan, board_longer_than_the_room_reaches_past_its_outline) {
    drawn d;
    // A 3 m by 1.2 m room with 1500 mm boards: the first board alone is longer than the 1200 mm
    // width, runs to 1500 and counts as cut, and its 300 mm remainder opens strip 1.
    draw(d, Puzx, job_of(3, 1.2, 95, 1500, 1));
    expect_boards(boards_along(strip(d.canvas, 0), false), {{0, 1500, false}});
    expect_boards(boards_along(strip(d.canvas, 1), false), {{0, 300, false}, {300, 1200, false}});
}

TEST(laying_plan, a_large_hall_is_still_drawn_board_by_board) {
    // 1,500 square metres of the everyday board: about 17,900 boards.
    for (plan_function plan : {Puzx, Puzy}) {
        drawn d;
        draw(d, plan, job_of(38.7, 38.7, 95, 910, 1));
        // 38700 / 95 is about 407.4, so there are 408 strips in either direction.
        EXPECT_EQ(d.canvas.strip_first_box.size(), 408u); // 38,700 mm of 95 mm strips
        EXPECT_GT(d.canvas.boxes.size(), 17000u);
    }
}

TEST(laying_plan, draw_plan_runs_exactly_the_variant_of_direction_and_pattern) {
    // Strips stand side by side (49) when boards run along the length, and
    // are stacked down (71) when they run across; the second strip of a fixed
    // stagger starts shifted.
    struct dispatch_case {
        std::uint8_t direction;
        std::int16_t pattern;
        std::size_t strips;
        float second_strip_start;
    };
    // Direction 1 gives side-by-side strips and direction 0 stacked ones; the second strip starts
    // at 580 for random vertical, 860 for random horizontal, 455 for the half stagger and 682.5 =
    // 910 − 910 / 4 for the quarter.
    for (const dispatch_case& k : {dispatch_case{1, 1, 49, 580}, dispatch_case{0, 1, 71, 860},
                                   dispatch_case{1, 2, 49, 455}, dispatch_case{0, 4, 71, 682.5}}) {
        job_state job = initial_job(k.pattern);
        job.direction = k.direction;
        recording_canvas c({}, &job.pattern);
        draw_plan(job, c);
        SCOPED_TRACE(std::to_string(k.direction) + "/" + std::to_string(k.pattern));
        EXPECT_EQ(c.clears, 1);
        EXPECT_EQ(c.strip_first_box.size(), k.strips);
        EXPECT_EQ(job.pattern, k.pattern);
        const board first = boards_along(strip(c, 1), k.direction == 1).front();
        EXPECT_NEAR(first.to, k.second_strip_start, 0.01);
    }
}

TEST(laying_plan, canvas_calls_stay_bounded_for_any_room) {
    // Rooms from 1 m to 1e6 m on a side, with board widths from 50 to 2999 mm and lengths from 90
    // to 2999 mm, including a tiny room with boards far larger than it.
    const std::vector<job_state> jobs = {
        job_of(1e6, 1e6, 50, 90, 1), job_of(1e6, 1, 50, 90, 1),   job_of(1, 1e6, 50, 90, 1),
        job_of(1e6, 1, 50, 2999, 1), job_of(1, 1e6, 2999, 90, 1), job_of(1e6, 1e6, 2999, 2999, 1),
        job_of(1, 1, 50, 90, 1),     job_of(50, 50, 95, 910, 1)};
    // An empty pixel size and two real ones.
    for (pixel_size px : {pixel_size{}, pixel_size{269, 317}, pixel_size{538, 634}}) {
        for (plan_function plan : {Puzx, Puzy, Pux, Puy}) {
            for (std::int16_t pattern : {1, 2, 3, 4}) {
                const bool stagger = plan == Pux || plan == Puy;
                // Random variants run only with pattern 1, and fixed-stagger variants only with 2
                // to 4.
                if (stagger != (pattern > 1)) {
                    continue;
                }
                for (job_state job : jobs) {
                    job.pattern = pattern;
                    recording_canvas c(px);
                    plan(job, job.pattern, c);
                    SCOPED_TRACE(std::to_string(job.room_length_m) + " x " +
                                 std::to_string(job.room_width_m));
                    // Besides the call bound, every run must leave the pattern unchanged, end with
                    // the black outline and record only finite coordinates.
                    EXPECT_LE(c.calls, max_canvas_calls);
                    EXPECT_EQ(job.pattern, pattern);
                    EXPECT_EQ(c.boxes.back().outline, black);
                    for (const recorded_box& b : c.boxes) {
                        ASSERT_TRUE(std::isfinite(b.x1) && std::isfinite(b.y1) &&
                                    std::isfinite(b.x2) && std::isfinite(b.y2));
                    }
                }
            }
        }
    }
}

} // namespace
