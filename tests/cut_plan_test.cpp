// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Cutting plans: the drawn layout against the cut list read off the drawing
// and the counts a fitter laid by hand, the saving layout against an
// independent checker, its bound and the drawn need, its fall-backs when a
// rule cannot hold, huge rooms, the rules' table and the JSON text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

#include "cut_plan_checker.h"
#include "cutting/cut_plan_json.h"
#include "cutting/drawn_layout.h"
#include "cutting/fitter_rules.h"
#include "cutting/saving_bound.h"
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
    // The saving layout needs no more boards than the drawn plan. Not so
    // where the rules cost boards: the drawn plan ignores them, and on 910 mm
    // boards a piece between two rows that is under 700 mm long forces an
    // H-joint (see saving_bound.h), so the opening room needs 365 at least.
    bool beats_drawn = true;
};

// The safety clock far off in every case, so that a slow machine (a
// sanitizer's) lays the same plans: the default work where the count or
// the rules kept are the point, little work where they are not.
constexpr double far_off_ms = 600'000;
constexpr saving_options full_work{far_off_ms, 0};
constexpr saving_options quick{far_off_ms, 20'000};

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

// Counting repeats of the laying at once gives what laying every strip gives,
// in every pattern and direction: rooms whose kept offcuts repeat exactly,
// pile up from round to round, or never repeat (lengths that round).
struct large_room {
    const char* name;
    double length_m, width_m, board_w, board_l;
};

class drawn_fast_count : public testing::TestWithParam<large_room> {};

TEST_P(drawn_fast_count, equals_laying_every_strip) {
    const large_room& r = GetParam();
    fitter_rules strict;
    strict.min_piece_mm = 450;
    strict.min_offset_mm = 400;
    strict.h_joint_mm = 0;
    strict.min_rip_mm = 90;
    for (const fitter_rules& rules : {fitter_rules{}, strict}) {
        for (int pattern = 1; pattern <= 4; ++pattern) {
            for (int direction = 0; direction <= 1; ++direction) {
                const job_state job =
                    laid(r.length_m, r.width_m, r.board_w, r.board_l, pattern, direction);
                const cut_plan fast = drawn_layout(job, rules);
                const cut_plan plain = drawn_layout(job, rules, drawn_count::plain);
                const std::string where = "pattern " + std::to_string(pattern) + " direction " +
                                          std::to_string(direction);
                EXPECT_EQ(fast.boards, plain.boards) << where;
                EXPECT_EQ(fast.rule_breaks, plain.rule_breaks) << where;
                EXPECT_EQ(fast.lower_bound, plain.lower_bound) << where;
                EXPECT_EQ(fast.pieces, plain.pieces) << where;
                EXPECT_EQ(fast.listed, plain.listed) << where;
                ASSERT_EQ(fast.bands.size(), plain.bands.size()) << where;
                for (std::size_t i = 0; i < fast.bands.size(); ++i) {
                    EXPECT_EQ(fast.bands[i].width_mm, plain.bands[i].width_mm) << where;
                    EXPECT_EQ(fast.bands[i].rows, plain.bands[i].rows) << where;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(cut_plan, drawn_fast_count,
                         testing::Values(large_room{"hall_2000_by_500", 2000, 500, 95, 910},
                                         large_room{"corridor_10000_by_3", 10000, 3, 95, 910},
                                         large_room{"odd_sizes", 1234.567, 876.543, 193, 1380},
                                         large_room{"laminate_20000_by_2000", 20000, 2000, 195,
                                                    1285},
                                         large_room{"narrow_boards", 999.999, 333.333, 50.1, 1000},
                                         large_room{"short_boards", 5000, 60, 125, 600},
                                         large_room{"rounding_lengths", 3000, 700, 81, 675.675},
                                         // 91.3 mm boards: exact only in tenths.
                                         large_room{"narrow_short_boards", 3000, 400, 50.1, 91.3}),
                         by_name{});

// Both layouts of ordinary rooms hold; saving needs no more than the drawn
// plan and no fewer than the bound.
class both_layouts : public testing::TestWithParam<room_case> {};

TEST_P(both_layouts, hold_and_saving_saves) {
    const job_state job = job_of(GetParam());
    const cut_plan drawn = drawn_layout(job, {});
    EXPECT_EQ(cut_plan_check::problem(drawn), "");
    const cut_plan saving = saving_layout(job, {}, full_work);
    EXPECT_EQ(cut_plan_check::problem(saving), "");
    EXPECT_FALSE(saving.stopped_by_clock);
    if (GetParam().beats_drawn) {
        EXPECT_LE(saving.boards, drawn.boards);
    }
    EXPECT_GE(saving.boards, saving.lower_bound);
}

INSTANTIATE_TEST_SUITE_P(
    cut_plan, both_layouts,
    testing::Values(room_case{"opening_room", 6.7, 4.6, 95, 910, 1, 1, false},
                    room_case{"opening_room_across", 6.7, 4.6, 95, 910, 3, 0, false},
                    room_case{"square_laminate", 4, 4, 190, 1200, 2, 1},
                    room_case{"corridor_laminate", 12, 1.3, 195, 1285, 3, 1},
                    room_case{"corridor_across", 12, 1.3, 195, 1285, 1, 0},
                    room_case{"large_hall", 20, 15, 95, 910, 1, 1, false},
                    room_case{"rips_both_edges", 6.7, 4.58, 95, 910, 1, 1},
                    room_case{"odd_remainder_laminate", 5.03, 3.77, 193, 1380, 4, 0},
                    room_case{"short_boards", 3.6, 3, 120, 600, 1, 1},
                    room_case{"boards_longer_than_room", 1.2, 3, 95, 1500, 1, 1}),
    by_name{});

// Rooms where a plan keeping every rule exists keep every rule; where the
// room's measures prove a rule cannot hold, only that rule is given up and
// the joints stay staggered. Unkept lists the keys expected, comma-separated.
struct keeping_case {
    const char* name;
    double length_m, width_m, board_w, board_l;
    int direction;
    fitter_rules rules;
    const char* unkept;
};

class every_rule_that_can_hold : public testing::TestWithParam<keeping_case> {};

TEST_P(every_rule_that_can_hold, is_kept) {
    const keeping_case& c = GetParam();
    const cut_plan plan = saving_layout(
        laid(c.length_m, c.width_m, c.board_w, c.board_l, 1, c.direction), c.rules, full_work);
    EXPECT_EQ(cut_plan_check::problem(plan), "");
    std::string unkept;
    for (const std::string& key : plan.unkept_rules) {
        unkept += (unkept.empty() ? "" : ",") + key;
    }
    EXPECT_EQ(unkept, c.unkept);
    EXPECT_GE(plan.boards, plan.lower_bound);
}

fitter_rules with(double fitter_rules::*field, double value) {
    fitter_rules rules;
    rules.*field = value;
    return rules;
}

INSTANTIATE_TEST_SUITE_P(
    cut_plan, every_rule_that_can_hold,
    testing::Values(
        // The README's room, which rows of one cut at each end could not keep.
        keeping_case{"readme_room", 5.2, 3.8, 95, 910, 1, {}, ""},
        keeping_case{"opening_room", 6.7, 4.6, 95, 910, 1, {}, ""},
        // Rows of 9980 mm: several cuts at a row's start keep the joints apart.
        keeping_case{"office", 10, 6, 95, 910, 1, {}, ""},
        keeping_case{"small_room", 2.4, 1.9, 95, 910, 1, {}, ""},
        // Rooms modelled on a published benchmark's.
        keeping_case{"benchmark_3_by_4", 3, 4, 192, 1285, 1, {}, ""},
        keeping_case{"benchmark_4_by_5", 4, 5, 192, 1285, 1, {}, ""},
        keeping_case{"benchmark_5_2_by_3_6", 5.2, 3.6, 192, 1285, 1, {}, ""},
        keeping_case{"benchmark_10_by_6_03", 10, 6.03, 192, 1285, 1, {}, ""},
        // Rows of 1230 mm of 400..600 mm pieces bunch their joints at 400..430
        // mm: the minimum piece goes, the offset stays.
        keeping_case{"corridor_of_short_boards", 8, 1.25, 95, 600, 0,
                     with(&fitter_rules::min_piece_mm, 400), "min_piece,h_joint"},
        // 2202 mm across leaves 17 mm: two edge rows of 56 mm, under 60.
        keeping_case{"rip_wider_than_possible", 3.333, 2.222, 95, 910, 1,
                     with(&fitter_rules::min_rip_mm, 60), "min_rip"}),
    by_name{});

// Where the minimum rip cannot hold, the edge rows are the widest equal pair.
TEST(saving_layout, edge_rows_too_narrow_for_the_rip_are_an_equal_pair) {
    const cut_plan plan = saving_layout(laid(3.333, 2.222, 95, 910, 1, 1),
                                        with(&fitter_rules::min_rip_mm, 60), quick);
    ASSERT_GE(plan.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(plan.rows.front().width_mm, 56);
    EXPECT_DOUBLE_EQ(plan.rows.back().width_mm, 56);
    EXPECT_EQ(cut_plan_check::problem(plan), "");
}

TEST(saving_layout, same_inputs_same_plan) {
    const job_state job = laid(10, 6, 95, 910, 1, 1);
    const cut_plan a = saving_layout(job, {}, full_work);
    const cut_plan b = saving_layout(job, {}, full_work);
    EXPECT_EQ(cut_plan_json(a), cut_plan_json(b));
}

// Rules no plan of the room can keep: the plan names the rule, says which
// measure of the room makes it impossible, keeps the others and holds.
struct unkept_case {
    const char* name;
    double length_m, width_m, board_w, board_l;
    fitter_rules rules;
    const char* unkept;
    const char* measure; // in the English reason
    const char* chinese; // in the Chinese one
};

class unkept_rule : public testing::TestWithParam<unkept_case> {};

TEST_P(unkept_rule, is_named_with_its_measure_and_the_rest_hold) {
    const unkept_case& c = GetParam();
    const cut_plan plan =
        saving_layout(laid(c.length_m, c.width_m, c.board_w, c.board_l, 1, 1), c.rules, quick);
    ASSERT_FALSE(plan.unkept_rules.empty());
    EXPECT_EQ(plan.unkept_rules.front(), c.unkept);
    ASSERT_EQ(plan.unkept_reasons.size(), plan.unkept_rules.size());
    EXPECT_NE(plan.unkept_reasons.front().english.find(c.measure), std::string::npos)
        << plan.unkept_reasons.front().english;
    EXPECT_NE(plan.unkept_reasons.front().chinese.find(c.chinese), std::string::npos)
        << plan.unkept_reasons.front().chinese;
    EXPECT_EQ(cut_plan_check::problem(plan), "");
}

INSTANTIATE_TEST_SUITE_P(
    cut_plan, unkept_rule,
    testing::Values(
        // Joints 500 mm apart need 1000 mm pieces over them, boards are 910.
        unkept_case{"offset_over_half_a_board", 6.7, 4.6, 95, 910,
                    with(&fitter_rules::min_offset_mm, 500), "min_offset", "1000 mm", "1000 毫米"},
        // 4.58 m across leaves 20 mm: two edge rows of 57.5 mm, under 60.
        unkept_case{"rip_wider_than_possible", 6.7, 4.6, 95, 910,
                    with(&fitter_rules::min_rip_mm, 60), "min_rip", "57.5 mm", "57.5 毫米"},
        unkept_case{
            "room_narrower_than_a_row", 6.7, 0.06, 95, 910, {}, "min_rip", "40 mm", "40 毫米"},
        // Rows of 580 mm, pieces of 600 mm at least.
        unkept_case{"board_longer_than_the_room", 0.6, 2, 95, 910,
                    with(&fitter_rules::min_piece_mm, 600), "min_piece", "580 mm", "580 毫米"},
        unkept_case{"gap_leaves_no_room", 6.7, 0.09, 95, 910, with(&fitter_rules::gap_mm, 50),
                    "gap", "50 mm", "50 毫米"}),
    by_name{});

// The lower bound counts the rules: the rows' cuts that the minimum piece
// forces, the kerf, and the pieces that cannot share a board.
TEST(saving_lower_bound, counts_what_the_rules_force) {
    const board_stock boards{95, 910, 3};
    const rules_in_force rules{300, 300, 100};
    // Rows of ten whole boards need no cut: ten boards a row.
    const row_band whole[] = {{95, 12}};
    EXPECT_EQ(saving_lower_bound(9100, whole, boards, rules), 120);
    // The opening room, 47 rows between two edge rows of 57.5 mm, rows of 6680
    // mm. A middle piece under 700 mm would force an H-joint, so a row with
    // two neighbours is 7 whole boards and a 310 mm piece, which two share
    // with a kerf but not three: 7.5 boards; or a piece over 607 mm, which
    // shares with nothing: 8. An edge row can do with 6. 47 × 7.5 + 2 × 6 =
    // 364.5, where the rows' area alone needs 360.
    const row_band opening[] = {{57.5, 1}, {95, 47}, {57.5, 1}};
    EXPECT_EQ(saving_lower_bound(6680, opening, boards, rules), 365);
    EXPECT_EQ(board_lower_bound(6680, opening, 95, 910, 3), 360);
    // Without the offsets the middle piece goes free: the area's bound, nearly.
    EXPECT_LT(saving_lower_bound(6680, opening, boards, {300, 0, 0}), 365);
}

// Plans the saving search finds, pinned: a change to the search that
// changes one of them shows here, once the checker accepts the new plan.
struct pinned_case {
    const char* name;
    double length_m, width_m, board_w, board_l;
    int direction;
    fitter_rules rules;
    std::int64_t boards;
    const char* unkept;       // the first rule left unkept, "" for none
    const char* first_pieces; // of the first rows, in mm
};

class pinned_plan : public testing::TestWithParam<pinned_case> {};

TEST_P(pinned_plan, is_found_again) {
    const pinned_case& c = GetParam();
    const cut_plan plan = saving_layout(
        laid(c.length_m, c.width_m, c.board_w, c.board_l, 1, c.direction), c.rules, quick);
    EXPECT_EQ(cut_plan_check::problem(plan), "");
    EXPECT_EQ(plan.boards, c.boards);
    EXPECT_EQ(plan.unkept_rules.empty() ? "" : plan.unkept_rules.front(), c.unkept);
    const std::string expected = c.first_pieces;
    const auto rows =
        static_cast<std::size_t>(std::count(expected.begin(), expected.end(), ' ') + 1);
    std::ostringstream firsts;
    for (std::size_t i = 0; i < rows && i < plan.rows.size(); ++i) {
        firsts << (i > 0 ? " " : "") << plan.rows[i].pieces.front().length_mm;
    }
    EXPECT_EQ(firsts.str(), expected);
}

constexpr fitter_rules defaults;
// Kerf 5 mm and pieces of 200 mm at least: offcuts go back into the rows.
constexpr fitter_rules wide_kerf{10, 5, 200, 300, 100, 50};

INSTANTIATE_TEST_SUITE_P(
    cut_plan, pinned_plan,
    testing::Values(pinned_case{"opening_room", 6.7, 4.6, 95, 910, 1, defaults, 368, "",
                                "910 310 810 410 910 310 810 410 910 310"},
                    pinned_case{"small_room", 2.4, 1.9, 95, 910, 1, defaults, 57, "",
                                "910 610 300 910 610 300 870 400 770 300"},
                    pinned_case{"corridor_laminate", 12, 1.3, 195, 1285, 1, defaults, 66, "",
                                "1285 867 449 1285 867 449 1285"},
                    pinned_case{"rip_at_one_edge_wide_kerf", 3, 1.33, 95, 910, 1, wide_kerf, 47, "",
                                "910 505 805 250 655 350 910 505 805 250"},
                    pinned_case{"rips_both_edges_wide_kerf", 2.7, 1.46, 95, 910, 1, wide_kerf, 48,
                                "", "910 300 600 910 300 600 910 300 600 910"},
                    pinned_case{"offset_over_half_a_board", 3.1, 1.2, 95, 910, 1,
                                with(&fitter_rules::min_offset_mm, 500), 46, "min_offset",
                                "910 350 810 450 910 350 810 450 910 350"},
                    // 2106 rows: the rows of a block that come again, repeated.
                    pinned_case{"hall_in_repeating_blocks", 8, 200, 95, 910, 1, defaults, 18779, "",
                                "910 300 700 400 910 300 700 400 910 300"}),
    by_name{});

// Where the window draws rows of pixels and rows run for kilometres, the
// plan is counted, not listed, from rows searched once folded.
TEST(saving_layout, huge_room_is_counted_not_listed) {
    const cut_plan plan = saving_layout(laid(100000, 50000, 95, 910, 1, 1), {}, quick);
    EXPECT_FALSE(plan.listed);
    EXPECT_TRUE(plan.rows.empty());
    EXPECT_GE(plan.boards, plan.lower_bound);
    // Within a tenth of the bound.
    EXPECT_LE(static_cast<double>(plan.boards), 1.1 * static_cast<double>(plan.lower_bound));
}

// A whole room's JSON: the keys in order, a piece to a line, lengths to a tenth.
TEST(cut_plan_json, tiny_room) {
    fitter_rules rules;
    rules.kerf_mm = 2.5;
    const cut_plan plan = saving_layout(laid(1.02, 0.2, 95, 910, 1, 1), rules, full_work);
    EXPECT_EQ(cut_plan_json(plan), R"({
  "format": 1,
  "layout": "saving",
  "pattern": null,
  "direction": "vertical",
  "room_mm": {"length": 1020, "width": 200},
  "board_mm": {"width": 95, "length": 910},
  "rules": {"gap_mm": 10, "kerf_mm": 2.5, "min_piece_mm": 300, "min_offset_mm": 300, "h_joint_mm": 100, "min_rip_mm": 50},
  "laid_mm": {"along": 1000, "across": 180},
  "outline_mm": [{"along": 0, "across": 0}, {"along": 1020, "across": 0}, {"along": 1020, "across": 200}, {"along": 0, "across": 200}],
  "rows": [
    {"width_mm": 95, "across_mm": 10, "pieces": [
      {"board": 1, "length_mm": 700, "along_mm": 10, "across_mm": 10, "width_mm": 95},
      {"board": 2, "length_mm": 300, "along_mm": 710, "across_mm": 10, "width_mm": 95}
    ]},
    {"width_mm": 85, "across_mm": 105, "pieces": [
      {"board": 3, "length_mm": 400, "along_mm": 10, "across_mm": 105, "width_mm": 85},
      {"board": 2, "length_mm": 600, "along_mm": 410, "across_mm": 105, "width_mm": 85}
    ]}
  ],
  "boards": 3,
  "lower_bound": 3,
  "rule_breaks": 0,
  "waste_percent": 30.6,
  "listed": true,
  "unkept_rules": [],
  "unkept_reasons": []
}
)");
    EXPECT_EQ(cut_plan_check::problem(plan), "");
}

// The reasons go into the JSON in English, one for each key, escaped.
TEST(cut_plan_json, reasons_follow_the_unkept_rules) {
    const cut_plan plan = saving_layout(laid(6.7, 4.6, 95, 910, 1, 1),
                                        with(&fitter_rules::min_offset_mm, 500), quick);
    const std::string json = cut_plan_json(plan);
    const std::size_t keys = json.find("\"unkept_rules\": [\"min_offset\"");
    const std::size_t reasons = json.find("\"unkept_reasons\": [\"Joints 500 mm apart");
    ASSERT_NE(keys, std::string::npos) << json;
    ASSERT_NE(reasons, std::string::npos) << json;
    EXPECT_LT(keys, reasons);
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
