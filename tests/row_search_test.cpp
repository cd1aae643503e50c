// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The search phase on floors of any right-angled outline, given as rows of
// one or more runs: the rows it lays, packed, are checked against the
// outline by the independent checker; runs that touch meet in a joint the
// neighbours keep clear of; and what it refuses to search.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "cut_plan_checker.h"
#include "cutting/row_packing.h"
#include "cutting/row_search.h"
#include "named_rows.h"

namespace {

constexpr double gap = 10;
constexpr double row_width = 95;

// A floor shaped like a U, 6 m along, its rows 95 mm wide: the rows below
// the notch run wall to wall, the rows beside it in two runs, one per leg.
struct outline_case {
    const char* name;
    double notch_from, notch_to; // along, where the notch cuts the rows
    int rows_below, rows_beside;
};

std::vector<point_mm> outline_of(const outline_case& c) {
    const double notch_at = gap + c.rows_below * row_width + gap; // its wall
    const double top = gap + (c.rows_below + c.rows_beside) * row_width + gap;
    return {{0, 0},
            {6000, 0},
            {6000, top},
            {c.notch_to, top},
            {c.notch_to, notch_at},
            {c.notch_from, notch_at},
            {c.notch_from, top},
            {0, top}};
}

search_floor floor_of(const outline_case& c, const rules_in_force& rules) {
    search_floor floor{rules, {}, false};
    for (int i = 0; i < c.rows_below + c.rows_beside; ++i) {
        const double across = gap + i * row_width;
        if (i < c.rows_below) {
            floor.rows.push_back({row_width, across, {{gap, 6000 - gap}}});
        } else {
            floor.rows.push_back(
                {row_width, across, {{gap, c.notch_from - gap}, {c.notch_to + gap, 6000 - gap}}});
        }
    }
    return floor;
}

class right_angled_floor : public testing::TestWithParam<outline_case> {};

TEST_P(right_angled_floor, is_laid_run_by_run_keeping_the_rules) {
    const outline_case& c = GetParam();
    const fitter_rules rules; // gap 10, kerf 3, pieces 300, offsets 300 and 100
    const search_floor floor =
        floor_of(c, {rules.min_piece_mm, rules.min_offset_mm, rules.h_joint_mm});
    const board_stock stock{row_width, 910, rules.kerf_mm};
    const searched_rows found =
        search_rows(std::span(&floor, 1), stock,
                    {20'000, std::chrono::steady_clock::now() + std::chrono::minutes(10)});
    ASSERT_TRUE(found.found);
    packed_rows packed = pack_rows(std::span(&floor, 1), found.floors, stock);
    EXPECT_LE(packed.boards, found.boards);

    cut_plan plan;
    plan.layout = layout_kind::saving;
    plan.direction = 1;
    plan.outline_mm = outline_of(c);
    plan.room_length_mm = 6000;
    plan.room_width_mm = plan.outline_mm[2].across;
    plan.board_width_mm = stock.width_mm;
    plan.board_length_mm = stock.length_mm;
    plan.rules = rules;
    plan.kerf_mm = rules.kerf_mm;
    plan.along_mm = 6000 - 2 * gap;
    plan.across_mm = (c.rows_below + c.rows_beside) * row_width;
    plan.rows = std::move(packed.floors[0]);
    plan.boards = packed.boards;
    for (const cut_row& row : plan.rows) {
        plan.pieces += static_cast<std::int64_t>(row.pieces.size());
    }
    EXPECT_EQ(cut_plan_check::problem(plan), "");
}

INSTANTIATE_TEST_SUITE_P(row_search, right_angled_floor,
                         testing::Values(outline_case{"legs_of_two_metres", 2000, 4000, 20, 10},
                                         // A leg 200 mm wide: its runs are one piece shorter than
                                         // the minimum piece.
                                         outline_case{"a_leg_narrower_than_a_piece", 3000, 5780, 12,
                                                      6}),
                         by_name{});

// Where runs of a row touch, the row has a joint there whatever its pieces:
// the rows beside keep their joints the offset away from it. Three rows of
// 6 m, the middle one in two runs that meet at 2000.
TEST(row_search, keeps_joints_clear_of_where_runs_touch) {
    const fitter_rules rules;
    const rules_in_force in{rules.min_piece_mm, rules.min_offset_mm, rules.h_joint_mm};
    search_floor floor{in, {}, false};
    floor.rows.push_back({row_width, 10, {{10, 5990}}});
    floor.rows.push_back({row_width, 105, {{10, 2000}, {2000, 5990}}});
    floor.rows.push_back({row_width, 200, {{10, 5990}}});
    const board_stock stock{row_width, 910, rules.kerf_mm};
    const searched_rows found =
        search_rows(std::span(&floor, 1), stock,
                    {20'000, std::chrono::steady_clock::now() + std::chrono::minutes(10)});
    ASSERT_TRUE(found.found);
    for (const std::size_t r : {std::size_t{0}, std::size_t{2}}) {
        double x = 10;
        for (const laid_piece& p : found.floors[0][r][0]) {
            for (std::int64_t n = 0; n < p.count; ++n) {
                x += p.length_mm;
                if (x < 5990 - 1e-6) {
                    EXPECT_GE(std::abs(x - 2000), rules.min_offset_mm - 1e-6) << "row " << r + 1;
                }
            }
        }
    }
}

// What the search refuses rather than lay nonsense.
struct refusal_case {
    const char* name;
    search_row row;
    rules_in_force rules;
};

class refused_rows : public testing::TestWithParam<refusal_case> {};

TEST_P(refused_rows, throw) {
    const refusal_case& c = GetParam();
    const search_floor floor{c.rules, {c.row}, false};
    EXPECT_THROW(search_rows(std::span(&floor, 1), {95, 910, 3},
                             {1000, std::chrono::steady_clock::now() + std::chrono::seconds(1)}),
                 std::logic_error);
}

INSTANTIATE_TEST_SUITE_P(
    row_search, refused_rows,
    testing::Values(refusal_case{"row_without_runs", {95, 10, {}}, {300, 300, 100}},
                    refusal_case{"run_ending_before_it_starts", {95, 10, {{500, 400}}}, {}},
                    refusal_case{"runs_out_of_order", {95, 10, {{2000, 3000}, {10, 1000}}}, {}},
                    refusal_case{"row_wider_than_a_board", {120, 10, {{10, 3000}}}, {}},
                    refusal_case{"rule_of_negative_length", {95, 10, {{10, 3000}}}, {-1, 0, 0}}),
    by_name{});

} // namespace
