// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The saving layout over outlines: every outline of the table in both
// directions and two board sizes checked by the independent checker (pieces
// on the floor less the gap, boards holding them, every rule kept where it
// applies or named with its reason), a lower bound of at least the floor's
// area in boards and no fewer boards than it, and the same plan when laid
// again; a lone inner corner notched; a floor the gap closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "cutting/outline_saving.h"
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

job_state job_with(double board_w, double board_l, int direction) {
    job_state job{};
    job.board_width_mm = board_w;
    job.board_length_mm = board_l;
    job.pattern = 1;
    job.direction = static_cast<std::uint8_t>(direction);
    return job;
}

// What a plan's pieces say, to tell two plans apart.
std::string pieces_text(const cut_plan& plan) {
    std::string text;
    for (const cut_row& row : plan.rows) {
        for (const cut_piece& p : row.pieces) {
            text += std::to_string(p.board) + '@' + std::to_string(p.board_at_mm) + ':' +
                    std::to_string(p.along_mm) + ',' + std::to_string(p.across_mm) + ' ';
        }
        text += '\n';
    }
    return text;
}

class saving_outline : public testing::TestWithParam<outline_table::named_outline> {};

TEST_P(saving_outline, holds_in_both_directions) {
    const outline shape = shape_of_text(GetParam().text);
    for (const auto& [board_w, board_l] : {std::pair{95.0, 910.0}, std::pair{190.0, 1200.0}}) {
        for (int direction = 0; direction <= 1; ++direction) {
            const std::string where =
                "board " + std::to_string(board_w) + " direction " + std::to_string(direction);
            const job_state job = job_with(board_w, board_l, direction);
            const fitter_rules rules{};
            const cut_plan plan = saving_outline_layout(job, shape, rules);
            ASSERT_TRUE(plan.listed) << where;
            EXPECT_EQ(outline_plan_check::problem(plan, shape), "") << where;
            EXPECT_EQ(plan.unkept_rules.size(), plan.unkept_reasons.size()) << where;
            // At least the floor's area in boards, counted apart from the
            // plan from the outline's own area less the gap.
            const double area = outline_plan_check::floor_polygon(
                                    outline_plan_check::expected_corners(shape, direction), 1e-3)
                                    .area_less(rules.gap_mm);
            EXPECT_GE(static_cast<double>(plan.lower_bound), area / (board_w * board_l) - 1e-9)
                << where;
            EXPECT_GE(plan.boards, plan.lower_bound) << where;
            EXPECT_GE(static_cast<double>(plan.boards) * board_w * board_l, *plan.laid_area_mm2 - 1)
                << where;
            // The work decides the plan; past the safety clock, the machine:
            // either lay may reach it on a loaded machine.
            if (!plan.stopped_by_clock) {
                const cut_plan again = saving_outline_layout(job, shape, rules);
                if (!again.stopped_by_clock) {
                    EXPECT_EQ(again.boards, plan.boards) << where;
                    EXPECT_EQ(pieces_text(again), pieces_text(plan)) << where;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(outline, saving_outline, testing::ValuesIn(outline_table::outlines),
                         by_name{});

// Rules that the outline's rows make hard to keep: a long minimum piece and
// wide offsets on the staircase, whose every step is a change of width.
// Whatever is given up is named, and what is kept holds.
TEST(saving_outline_layout, gives_up_only_what_it_names) {
    const outline shape = shape_of_text(outline_table::hundred_corners());
    fitter_rules rules{};
    rules.min_piece_mm = 600;
    rules.min_offset_mm = 450;
    rules.h_joint_mm = 300;
    const cut_plan plan = saving_outline_layout(job_with(95, 910, 1), shape, rules);
    EXPECT_EQ(outline_plan_check::problem(plan, shape), "");
    EXPECT_EQ(plan.unkept_rules.size(), plan.unkept_reasons.size());
    for (const rule_reason& reason : plan.unkept_reasons) {
        EXPECT_FALSE(reason.english.empty());
        EXPECT_FALSE(reason.chinese.empty());
    }
}

// The L's inner corner lies in row 28 (see outline_layout_test) far from any
// other change of width: a piece spans it notched rather than a joint there.
TEST(saving_outline_layout, spans_a_lone_inner_corner_with_a_notched_piece) {
    const outline shape = shape_of_text(outline_table::flat_l);
    const cut_plan plan = saving_outline_layout(job_with(95, 910, 1), shape, {});
    ASSERT_EQ(outline_plan_check::problem(plan, shape), "");
    ASSERT_GE(plan.rows.size(), 28u);
    const std::vector<cut_piece>& row = plan.rows[27].pieces;
    EXPECT_TRUE(std::any_of(row.begin(), row.end(), [](const cut_piece& p) {
        return p.notch && p.along_mm < 3010 && p.along_mm + p.length_mm > 3010;
    }));
}

// An L whose arms are narrower than two gaps: the gap is given up with its
// reason and the floor laid to the walls.
TEST(saving_outline_layout, gives_up_a_gap_that_leaves_no_floor) {
    const outline shape = shape_of_text("0,0 1,0 1,0.06 0.06,0.06 0.06,1 0,1");
    fitter_rules rules{};
    rules.gap_mm = 40;
    const cut_plan plan = saving_outline_layout(job_with(95, 910, 1), shape, rules);
    ASSERT_FALSE(outline_plan_check::kept(plan, "gap"));
    EXPECT_EQ(outline_plan_check::problem(plan, shape), "");
}

} // namespace
