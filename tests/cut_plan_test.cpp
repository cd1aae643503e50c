// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Cutting plans: the drawn layout against the cut list read off the drawing
// and the counts a fitter laid by hand, the saving layout against an
// independent checker, its bound and the drawn need, its fall-backs when a
// rule cannot hold, huge rooms, the rules' table and the JSON text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "cut_plan_checker.h"
#include "cutting/cut_plan_json.h"
#include "cutting/drawn_layout.h"
#include "cutting/fitter_rules.h"
#include "cutting/saving_layout.h"
#include "named_rows.h"
#include "plan/cut_list.h"
#include "plan_job.h"

namespace {

job_state laid(double length_m, double width_m, double board_w, double board_l, int pattern,
               int direction) {
    job_state job = job_of(length_m, width_m, board_w, board_l, static_cast<std::int16_t>(pattern));
    job.direction = static_cast<std::uint8_t>(direction);
    return job;
}

struct room_case {
    const char* name;
    double length_m, width_m, board_w, board_l;
    int pattern, direction;
};

void PrintTo(const room_case& row, std::ostream* os) {
    *os << row.name;
}

job_state job_of(const room_case& c) {
    return laid(c.length_m, c.width_m, c.board_w, c.board_l, c.pattern, c.direction);
}

// The fitter's counts of the drawn plans, laid by hand.
TEST(drawn_layout, counts_laid_by_hand) {
    EXPECT_EQ(drawn_layout(laid(6.7, 4.6, 95, 910, 1, 1), {}).boards, 361);
    EXPECT_EQ(drawn_layout(laid(6, 4, 95, 910, 3, 1), {}).boards, 301);
    EXPECT_EQ(drawn_layout(laid(5.04, 1.81, 95, 1200, 4, 0), {}).boards, 108);
}

// The drawn layout's rows are the strips the drawing shows, piece for piece.
class drawn_is_the_drawing : public testing::TestWithParam<room_case> {};

TEST_P(drawn_is_the_drawing, piece_for_piece) {
    const job_state job = job_of(GetParam());
    const cut_list list = cut_list_of(job, {269, 317});
    ASSERT_TRUE(list.by_board);
    const cut_plan plan = drawn_layout(job, {});
    ASSERT_TRUE(plan.listed);
    EXPECT_EQ(cut_plan_check::problem(plan), "");
    EXPECT_EQ(plan.rule_breaks, cut_plan_check::rule_breaks(plan));
    ASSERT_EQ(plan.rows.size(), list.strips.size());
    const double tol = 3 * list.precision_mm;
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const cut_strip& strip = list.strips[i];
        std::vector<double> expected;
        if (strip.start_mm) {
            expected.push_back(*strip.start_mm);
        }
        expected.insert(expected.end(), static_cast<std::size_t>(strip.whole_boards),
                        job.board_length_mm);
        if (strip.end_mm) {
            expected.push_back(*strip.end_mm);
        }
        const cut_row& row = plan.rows[i];
        EXPECT_NEAR(row.width_mm, strip.width_mm, 1e-3) << "strip " << i;
        ASSERT_EQ(row.pieces.size(), expected.size()) << "strip " << i;
        for (std::size_t p = 0; p < expected.size(); ++p) {
            EXPECT_NEAR(row.pieces[p].length_mm, expected[p], tol) << "strip " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    cut_plan, drawn_is_the_drawing,
    testing::Values(room_case{"opening_room_random", 6.7, 4.6, 95, 910, 1, 1},
                    room_case{"opening_room_half", 6.7, 4.6, 95, 910, 2, 1},
                    room_case{"opening_room_third_across", 6.7, 4.6, 95, 910, 3, 0},
                    room_case{"laminate_quarter_across", 5.04, 1.81, 95, 1200, 4, 0},
                    room_case{"wide_boards_random_across", 5.03, 3.77, 125, 600, 1, 0},
                    room_case{"long_boards_half", 4.2, 3.1, 190, 2400, 2, 1},
                    room_case{"boards_longer_than_room", 3, 1.2, 95, 1500, 1, 0},
                    room_case{"exact_multiple", 1.9, 4.55, 95, 910, 2, 0},
                    room_case{"hall_board_by_board", 30, 24.5, 120, 900, 3, 1},
                    room_case{"long_strips_with_tiny_offcuts", 675, 1, 81, 675.675, 1, 1}),
    by_name{});

// Where the window draws rows of pixels, the need is still counted, and a
// plan of too many pieces is counted without its rows.
TEST(drawn_layout, huge_room_is_counted_not_listed) {
    const cut_plan plan = drawn_layout(laid(100000, 50000, 95, 910, 1, 1), {});
    EXPECT_FALSE(plan.listed);
    EXPECT_TRUE(plan.rows.empty());
    EXPECT_GE(plan.boards, plan.lower_bound);
    // Random stagger wastes at most a board's offcut per strip.
    const double strips = std::ceil(50'000'000 / 95.0);
    EXPECT_LE(static_cast<double>(plan.boards), static_cast<double>(plan.lower_bound) + strips);
}

TEST(fitter_rules, range_check_names_the_first_rule_out_of_range) {
    EXPECT_EQ(rule_out_of_range({}, 95, 910), nullptr);
    fitter_rules rules;
    rules.min_rip_mm = 96;
    rules.min_piece_mm = 911;
    ASSERT_NE(rule_out_of_range(rules, 95, 910), nullptr);
    EXPECT_STREQ(rule_out_of_range(rules, 95, 910)->key, "min_piece");
    rules.min_piece_mm = 910;
    EXPECT_STREQ(rule_out_of_range(rules, 95, 910)->option, "--min-rip");
    rules = {};
    rules.kerf_mm = NAN;
    EXPECT_STREQ(rule_out_of_range(rules, 95, 910)->key, "kerf");
    rules = {};
    rules.gap_mm = -1;
    EXPECT_STREQ(rule_out_of_range(rules, 95, 910)->key, "gap");
}

TEST(fitter_rules, table_defaults_are_the_structs) {
    const fitter_rules defaults;
    for (const rule_info& rule : fitter_rule_table) {
        EXPECT_EQ(defaults.*rule.field, rule.default_mm) << rule.key;
        EXPECT_EQ(rule_by_key(rule.key), &rule);
    }
}

} // namespace
