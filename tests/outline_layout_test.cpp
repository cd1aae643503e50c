// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Outline floors in cutting plans: the floor less the gap cut into rows of
// runs for an L, a T and a U, worked out by hand; the drawn layout over
// outlines checked by the independent checker in every pattern and direction,
// its rule breaks counted again by it, and over a rectangle the same plan as
// the rectangle's own drawn layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cutting/drawn_layout.h"
#include "cutting/outline_layout.h"
#include "cutting/outline_rows.h"
#include "named_rows.h"
#include "outline_plan_checker.h"
#include "outline_table.h"

namespace {

outline shape_of_text(const std::string& text) {
    const auto read = read_outline(text);
    if (const auto* refusal = std::get_if<outline_refusal>(&read)) {
        ADD_FAILURE() << text << ": " << refusal->english;
        return {};
    }
    return std::get<outline>(read);
}

job_state job_with(double board_w, double board_l, int pattern, int direction) {
    job_state job{};
    job.board_width_mm = board_w;
    job.board_length_mm = board_l;
    job.pattern = static_cast<std::int16_t>(pattern);
    job.direction = static_cast<std::uint8_t>(direction);
    return job;
}

rows_of_runs rows_of(const std::string& text, int direction, double board_w) {
    return outline_rows(plan_outline(shape_of_text(text), direction), 10, board_w, 50);
}

void expect_runs(const floor_row& row, const std::vector<std::vector<run_part>>& runs,
                 const std::string& where) {
    ASSERT_EQ(row.runs.size(), runs.size()) << where;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        ASSERT_EQ(row.runs[r].parts.size(), runs[r].size()) << where << " run " << r;
        for (std::size_t k = 0; k < runs[r].size(); ++k) {
            const run_part& got = row.runs[r].parts[k];
            const run_part& want = runs[r][k];
            EXPECT_NEAR(got.start_mm, want.start_mm, 1e-6) << where << " run " << r;
            EXPECT_NEAR(got.end_mm, want.end_mm, 1e-6) << where << " run " << r;
            EXPECT_NEAR(got.across_mm, want.across_mm, 1e-6) << where << " run " << r;
            EXPECT_NEAR(got.width_mm, want.width_mm, 1e-6) << where << " run " << r;
        }
    }
}

// The flat's L along x with a 10 mm gap: 4580 mm across is 47 rows of 95
// and two edge rows of 57.5 (20 mm alone is under the minimum rip). The
// notch's long wall, moved in to 2590, runs inside row 28 (2537.5..2632.5):
// its floor is 52.5 mm wide up to the inner corner at 3010, then whole.
TEST(outline_rows, l_splits_the_row_at_its_inner_corner) {
    const rows_of_runs l = rows_of(outline_table::flat_l, 1, 95);
    EXPECT_TRUE(l.min_rip_kept);
    ASSERT_EQ(l.rows.size(), 49u);
    EXPECT_NEAR(l.rows.front().place.width_mm, 57.5, 1e-9);
    EXPECT_NEAR(l.rows.back().place.across_mm, 4532.5, 1e-9);
    expect_runs(l.rows[0], {{{10, 6690, 10, 57.5}}}, "row 1");
    expect_runs(l.rows[26], {{{10, 6690, 2442.5, 95}}}, "row 27");
    expect_runs(l.rows[27], {{{10, 3010, 2537.5, 52.5}, {3010, 6690, 2537.5, 95}}}, "row 28");
    EXPECT_EQ(l.rows[27].runs[0].changes, std::vector{width_change::inner_corner});
    expect_runs(l.rows[28], {{{3010, 6690, 2632.5, 95}}}, "row 29");
    expect_runs(l.rows[48], {{{3010, 6690, 4532.5, 57.5}}}, "row 49");
}

// The T laid along y: its bar 0..2 m along, its stem 2..4 m across. Rows of
// 100 from 10: the stem's wall at 2010 falls between rows 20 and 21, so no
// row changes width there; the one at 3990 runs inside row 40.
TEST(outline_rows, t_splits_only_where_a_wall_runs_inside_a_row) {
    const rows_of_runs t = rows_of(outline_table::t_room, 0, 100);
    ASSERT_EQ(t.rows.size(), 60u);
    EXPECT_NEAR(t.rows.back().place.width_mm, 80, 1e-9);
    expect_runs(t.rows[19], {{{10, 1990, 1910, 100}}}, "row 20");
    expect_runs(t.rows[20], {{{10, 4990, 2010, 100}}}, "row 21");
    expect_runs(t.rows[39], {{{10, 1990, 3910, 100}, {1990, 4990, 3910, 80}}}, "row 40");
    EXPECT_EQ(t.rows[39].runs[0].changes, std::vector{width_change::inner_corner});
    expect_runs(t.rows[40], {{{10, 1990, 4010, 100}}}, "row 41");
}

// The U along x: the base's wall at 1990 runs inside row 20, where the run
// narrows between the arms and widens again; above it each arm is a run.
TEST(outline_rows, u_gives_one_row_two_corners_and_rows_of_two_runs) {
    const rows_of_runs u = rows_of(outline_table::u_room, 1, 100);
    ASSERT_EQ(u.rows.size(), 50u);
    expect_runs(u.rows[18], {{{10, 5990, 1810, 100}}}, "row 19");
    expect_runs(u.rows[19],
                {{{10, 1490, 1910, 100}, {1490, 4510, 1910, 80}, {4510, 5990, 1910, 100}}},
                "row 20");
    EXPECT_EQ(u.rows[19].runs[0].changes,
              (std::vector{width_change::inner_corner, width_change::inner_corner}));
    expect_runs(u.rows[20], {{{10, 1490, 2010, 100}}, {{4510, 5990, 2010, 100}}}, "row 21");
}

// A slot 60 mm wide inside one row: the run forks round it into two ripped
// branches, and a row whose width changes on both sides is told apart.
TEST(outline_rows, a_slot_forks_the_row_and_a_narrowing_is_no_inner_corner) {
    // Edge rows of 62.5, then rows of 95: row 3 spans 167.5..262.5 round the
    // slot, 180..250 once the gap is left.
    const rows_of_runs slot = rows_of("0,0 3,0 3,0.19 2,0.19 2,0.24 3,0.24 3,1 0,1", 1, 95);
    expect_runs(slot.rows[2],
                {{{10, 1990, 167.5, 95}}, {{1990, 2990, 167.5, 12.5}}, {{1990, 2990, 250, 12.5}}},
                "row 3");
    // Walls at 100 and 150 both inside one band of 300.
    const floor_region step =
        plan_floor(plan_outline(shape_of_text("0,0 2,0 2,0.1 1,0.1 1,0.15 2,0.15 2,0.4 0,0.4"), 1));
    const floor_row row = row_in_band(step, {0, 300}, 1e-6);
    ASSERT_EQ(row.runs.size(), 3u);
    const floor_region bar =
        plan_floor(plan_outline(shape_of_text("0,0 1,0 1,0.1 2,0.1 2,0.2 1,0.2 1,0.3 0,0.3"), 1));
    const floor_row narrowing = row_in_band(bar, {0, 300}, 1e-6);
    ASSERT_EQ(narrowing.runs.size(), 1u);
    EXPECT_EQ(narrowing.runs[0].changes, std::vector{width_change::both_sides});
}

// Every outline of the table, both ways, with gaps up to the largest: the
// rows are the floor less the gap, as the checker works it out.
TEST(outline_rows, cover_the_floor_less_the_gap) {
    for (const auto& [name, text] : outline_table::outlines) {
        const outline shape = shape_of_text(text);
        for (int direction = 0; direction <= 1; ++direction) {
            for (const double gap : {0.0, 10.0, 50.0}) {
                const rows_of_runs rows = outline_rows(plan_outline(shape, direction), gap, 95, 50);
                EXPECT_EQ(outline_plan_check::rows_problem(rows.rows, shape, direction, gap), "")
                    << name << " direction " << direction << " gap " << gap;
            }
        }
    }
}

TEST(outline_rows, lower_bound_counts_each_part_by_its_share_of_a_board) {
    // One row: 2000 mm at full width and 1000 mm at 45, two of which a board gives.
    floor_row row{{0, 95},
                  {{{{0, 2000, 0, 95}, {2000, 3000, 0, 45}}, {width_change::inner_corner}}}};
    EXPECT_NEAR(board_lengths(row, 95, 1000, 3), 2.5, 1e-12);
    EXPECT_EQ(rows_lower_bound(std::vector{row, row}, 95, 1000, 3), 5);
    EXPECT_EQ(rows_lower_bound(std::vector{row, row}, 95, 1000, 6), 6); // 45 + 6 + 45 > 95
}

// Over a rectangle the outline's drawn layout is the rectangle's, piece for
// piece, with the same counts and rule breaks.
struct rectangle_case {
    const char* name;
    double length_m, width_m, board_w, board_l;
    int pattern, direction;
};

class drawn_over_a_rectangle : public testing::TestWithParam<rectangle_case> {};

TEST_P(drawn_over_a_rectangle, is_the_rectangles_plan) {
    const rectangle_case& c = GetParam();
    job_state job = job_with(c.board_w, c.board_l, c.pattern, c.direction);
    job.room_length_m = c.length_m;
    job.room_width_m = c.width_m;
    const outline box{{{0, 0}, {c.length_m, 0}, {c.length_m, c.width_m}, {0, c.width_m}}};
    const cut_plan rectangle = drawn_layout(job, {});
    const cut_plan over = drawn_outline_layout(job, box, {});
    EXPECT_EQ(outline_plan_check::problem(over, box), "");
    EXPECT_EQ(over.boards, rectangle.boards);
    EXPECT_EQ(over.pieces, rectangle.pieces);
    EXPECT_EQ(over.rule_breaks, rectangle.rule_breaks);
    EXPECT_EQ(over.lower_bound, rectangle.lower_bound);
    // The same corners, in the order typed.
    const auto sorted = [](std::vector<point_mm> corners) {
        std::sort(corners.begin(), corners.end(), [](const point_mm& a, const point_mm& b) {
            return std::pair{a.along, a.across} < std::pair{b.along, b.across};
        });
        return corners;
    };
    EXPECT_EQ(sorted(over.outline_mm), sorted(rectangle.outline_mm));
    ASSERT_EQ(over.rows.size(), rectangle.rows.size());
    for (std::size_t r = 0; r < over.rows.size(); ++r) {
        const auto& mine = over.rows[r].pieces;
        const auto& theirs = rectangle.rows[r].pieces;
        ASSERT_EQ(mine.size(), theirs.size()) << "row " << r + 1;
        for (std::size_t p = 0; p < mine.size(); ++p) {
            EXPECT_NEAR(mine[p].length_mm, theirs[p].length_mm, 1e-6) << "row " << r + 1;
            EXPECT_NEAR(mine[p].along_mm, theirs[p].along_mm, 1e-6) << "row " << r + 1;
            EXPECT_NEAR(mine[p].across_mm, theirs[p].across_mm, 1e-6) << "row " << r + 1;
            EXPECT_EQ(mine[p].board, theirs[p].board) << "row " << r + 1;
            EXPECT_EQ(mine[p].board_at_mm, theirs[p].board_at_mm) << "row " << r + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    outline, drawn_over_a_rectangle,
    testing::Values(rectangle_case{"opening_room_random", 6.7, 4.6, 95, 910, 1, 1},
                    rectangle_case{"opening_room_half", 6.7, 4.6, 95, 910, 2, 1},
                    rectangle_case{"opening_room_third_across", 6.7, 4.6, 95, 910, 3, 0},
                    rectangle_case{"laminate_quarter_across", 5.04, 1.81, 95, 1200, 4, 0},
                    rectangle_case{"wide_boards_random_across", 5.03, 3.77, 125, 600, 1, 0},
                    rectangle_case{"boards_longer_than_room", 3, 1.2, 95, 1500, 1, 0},
                    rectangle_case{"exact_multiple", 1.9, 4.55, 95, 910, 2, 0},
                    rectangle_case{"hall", 30, 24.5, 120, 900, 3, 1}),
    by_name{});

// Every outline of the table, every pattern, both directions and two board
// sizes: the independent checker holds, it counts the same rule breaks, and
// the plan needs no fewer boards than its bound.
class drawn_outline : public testing::TestWithParam<outline_table::named_outline> {};

TEST_P(drawn_outline, holds_in_every_pattern_and_direction) {
    const outline shape = shape_of_text(GetParam().text);
    for (const auto& [board_w, board_l] : {std::pair{95.0, 910.0}, std::pair{190.0, 1200.0}}) {
        for (int pattern = 1; pattern <= 4; ++pattern) {
            for (int direction = 0; direction <= 1; ++direction) {
                const std::string where = "board " + std::to_string(board_w) + " pattern " +
                                          std::to_string(pattern) + " direction " +
                                          std::to_string(direction);
                const cut_plan plan =
                    drawn_outline_layout(job_with(board_w, board_l, pattern, direction), shape, {});
                ASSERT_TRUE(plan.listed) << where;
                EXPECT_EQ(outline_plan_check::problem(plan, shape), "") << where;
                EXPECT_EQ(plan.rule_breaks,
                          static_cast<std::int64_t>(outline_plan_check::rule_breaks(plan).size()))
                    << where;
                EXPECT_GE(plan.boards, plan.lower_bound) << where;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(outline, drawn_outline, testing::ValuesIn(outline_table::outlines),
                         by_name{});

// At the L's inner corner the board that reaches round it is one notched
// piece: its rectangle less the floor beyond the notch's long wall.
TEST(drawn_outline_layout, notches_the_board_round_the_inner_corner) {
    const outline l = shape_of_text(outline_table::flat_l);
    const cut_plan plan = drawn_outline_layout(job_with(95, 910, 2, 1), l, {});
    std::vector<cut_piece> notched;
    for (const cut_row& row : plan.rows) {
        for (const cut_piece& p : row.pieces) {
            if (p.notch) {
                notched.push_back(p);
            }
        }
    }
    // Strip 28 (2565..2660 across) holds the wall at 2600; its board over
    // 3000 along is [2275, 3185], the 1/2 stagger's odd strips starting
    // with half a board.
    ASSERT_EQ(notched.size(), 1u);
    const cut_piece& p = notched[0];
    EXPECT_EQ(p.across_mm, 2565);
    EXPECT_EQ(p.width_mm, 95);
    EXPECT_EQ(p.along_mm, 2275);
    EXPECT_EQ(p.length_mm, 910);
    EXPECT_EQ(*p.notch, (notch_mm{2275, 2600, 725, 60}));
}

// A saving plan laid by hand on a small L (1020 × 200 mm, the notch 520 ×
// 95 mm) inside a 10 mm gap: row 1 a notched piece round the inner corner
// and a piece to the wall, row 2 one piece from wall to wall. The checker
// takes it, and each fault put into it is named.
cut_plan hand_plan() {
    cut_plan plan;
    plan.layout = layout_kind::saving;
    plan.direction = 1;
    plan.room_length_mm = 1020;
    plan.room_width_mm = 200;
    plan.board_width_mm = 95;
    plan.board_length_mm = 1000;
    plan.kerf_mm = 3;
    plan.along_mm = 1000;
    plan.across_mm = 180;
    plan.laid_area_mm2 = 1000 * 85 + 480 * 95;
    plan.outline_mm = {{0, 0}, {1020, 0}, {1020, 200}, {520, 200}, {520, 105}, {0, 105}};
    cut_piece a{600, 1, 0, 0, 10, 10, 95, notch_mm{10, 95, 520, 10}};
    cut_piece b{400, 2, 0, 0, 610, 10, 95, std::nullopt};
    cut_piece c{480, 2, 403, 0, 530, 105, 85, std::nullopt};
    plan.rows = {{95, {a, b}, 10}, {85, {c}, 105}};
    plan.pieces = 3;
    plan.boards = 2;
    return plan;
}

const outline hand_l{{{0, 0}, {1.02, 0}, {1.02, 0.2}, {0.52, 0.2}, {0.52, 0.105}, {0, 0.105}}};

struct broken_case {
    const char* name;
    void (*fault)(cut_plan&);
    const char* problem;
};

class outline_checker : public testing::TestWithParam<broken_case> {};

TEST_P(outline_checker, names_the_fault) {
    cut_plan plan = hand_plan();
    ASSERT_EQ(outline_plan_check::problem(plan, hand_l), "");
    GetParam().fault(plan);
    EXPECT_EQ(outline_plan_check::problem(plan, hand_l), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    outline, outline_checker,
    testing::Values(
        broken_case{"notch_left_out", [](cut_plan& p) { p.rows[0].pieces[0].notch.reset(); },
                    "piece off the floor (row 1)"},
        broken_case{"into_the_gap", [](cut_plan& p) { p.rows[0].pieces[1].length_mm = 405; },
                    "piece off the floor (row 1)"},
        broken_case{"overlapping", [](cut_plan& p) { p.rows[0].pieces[1].along_mm = 600; },
                    "pieces overlap (row 1)"},
        broken_case{"a_piece_missing", [](cut_plan& p) { p.rows[1].pieces.clear(); },
                    "pieces cover 89800.000000 of 130600.000000 mm²"},
        broken_case{"no_kerf_between", [](cut_plan& p) { p.rows[1].pieces[0].board_at_mm = 401; },
                    "pieces overlap on board 2"},
        broken_case{"off_its_board", [](cut_plan& p) { p.rows[1].pieces[0].board_at_mm = 530; },
                    "piece off board 2"},
        broken_case{"notch_across_the_piece",
                    [](cut_plan& p) { p.rows[0].pieces[0].notch->width = 95; }, "notch (row 1)"},
        broken_case{"a_board_never_used", [](cut_plan& p) { p.boards = 3; },
                    "board count: 2 used of 3"},
        broken_case{"outside_its_row", [](cut_plan& p) { p.rows[1].across_mm = 110; },
                    "rows not side by side (row 2)"},
        broken_case{"wrong_corner", [](cut_plan& p) { p.outline_mm[3].along = 500; },
                    "outline corner 4"},
        broken_case{"short_piece_in_a_long_run", [](cut_plan& p) { p.rules.min_piece_mm = 600; },
                    "short piece (row 1)"},
        broken_case{"joints_too_close",
                    [](cut_plan& p) {
                        p.rules.min_piece_mm = 150;
                        cut_piece& c = p.rows[1].pieces[0];
                        c.length_mm = 300;
                        cut_piece d = c;
                        d.along_mm = 830;
                        d.length_mm = 180;
                        d.board_at_mm = 706;
                        p.rows[1].pieces.push_back(d);
                        ++p.pieces;
                    },
                    "joint offset (row 2)"}),
    by_name{});

// The rules apply where they can: a run shorter than the minimum piece
// takes its one short piece, and pieces ending at a wall make no joint.
TEST(outline_checker, joints_at_walls_and_short_runs_break_no_rule) {
    cut_plan plan = hand_plan();
    plan.rules.min_piece_mm = 490; // row 2's run is 480 long; row 1's pieces 600 and 400
    EXPECT_EQ(outline_plan_check::rule_breaks(plan),
              std::vector<std::string>{"short piece (row 1)"});
    plan.rules.min_piece_mm = 400;
    plan.rules.min_offset_mm = 1000; // both rows end at 1010, at the wall
    EXPECT_EQ(outline_plan_check::rule_breaks(plan), std::vector<std::string>{});
}

} // namespace
