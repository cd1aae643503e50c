// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A home's plan: its rooms checked room by room and board by board across
// rooms by the independent checker, never more boards than the rooms laid
// alone, where each board's pieces go, and the JSON text.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "cut_plan_checker.h"
#include "cutting/home_plan.h"
#include "cutting/home_plan_json.h"
#include "named_rows.h"
#include "plan_job.h"

namespace {

// Room sides are in metres and board width and length in millimetres: the JSON below shows 1.02 m
// as 1020 mm beside boards of 95 by 910 mm.
struct room_size {
    const char* name;
    double length_m, width_m, board_w, board_l;
};

struct home_case {
    const char* name;
    std::vector<room_size> rooms;
};

// Each room becomes a job laid in direction 1, which the JSON writes as "vertical"; the rooms keep
// the case's order.
std::vector<home_room> rooms_of(const home_case& c) {
    std::vector<home_room> rooms;
    for (const room_size& r : c.rooms) {
        job_state job = job_of(r.length_m, r.width_m, r.board_w, r.board_l, 1);
        job.direction = 1;
        rooms.push_back({r.name, job});
    }
    return rooms;
}

// Work enough for sharing to show, quick also under the sanitizers; the
// safety clock far off, so that a slow machine lays the same plans.
constexpr saving_options quick{600'000, 20'000};

class home : public testing::TestWithParam<home_case> {};

// For each board size, the boards bought for the shared plan may not exceed the boards the rooms
// would need laid alone; the sums of both feed the checks below.
TEST_P(home, holds_room_by_room_and_board_by_board) {
    const home_case& c = GetParam();
    const std::vector<home_room> rooms = rooms_of(c);
    const home_plan plan = plan_home(rooms, {}, quick);
    ASSERT_EQ(plan.rooms.size(), rooms.size());
    std::vector<const cut_plan*> listed;
    std::int64_t bought = 0;
    std::int64_t alone = 0;
    for (const home_boards& size : plan.by_board) {
        EXPECT_LE(size.boards, size.alone);
        bought += size.boards;
        alone += size.alone;
    }
    std::int64_t unlisted = 0;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        EXPECT_EQ(plan.names[i], rooms[i].name);
        // A room that is not listed, such as the hall, keeps its own boards. Its count is
        // subtracted from the total, so home_problem checks the listed rooms against exactly the
        // boards they share, and an empty text means the checker found nothing.
        if (plan.rooms[i].listed) {
            listed.push_back(&plan.rooms[i]);
        } else {
            unlisted += plan.rooms[i].boards;
        }
    }
    EXPECT_EQ(cut_plan_check::home_problem(listed, bought - unlisted), "");
    // What the home saves is the boards the rooms would take alone less the boards bought
    // together.
    EXPECT_EQ(plan.saved(), alone - bought);
}

INSTANTIATE_TEST_SUITE_P(home_plan, home,
                         testing::Values(home_case{"three_rooms_of_one_board",
                                                   {{"客厅", 6.7, 4.6, 95, 910},
                                                    {"主卧", 4.2, 3.6, 95, 910},
                                                    {"次卧", 3, 2.7, 95, 910}}},
                                         home_case{"two_board_sizes",
                                                   {{"客厅", 5.2, 3.8, 95, 910},
                                                    {"书房", 3.3, 2.9, 125, 750},
                                                    {"主卧", 4.1, 3.5, 95, 910},
                                                    {"次卧", 3.2, 2.6, 125, 750}}},
                                         // A board size of one room alone: its boards numbered on.
                                         home_case{"a_board_size_of_its_own",
                                                   {{"书房", 3.3, 2.9, 125, 750},
                                                    {"客厅", 5.2, 3.8, 95, 910},
                                                    {"主卧", 4.1, 3.5, 95, 910}}},
                                         // A hall counted, not listed, keeps its own boards.
                                         home_case{"a_hall_among_rooms",
                                                   {{"大厅", 400, 300, 95, 910},
                                                    {"客厅", 4.5, 3.7, 95, 910},
                                                    {"次卧", 3.1, 2.8, 95, 910}}}),
                         by_name{});

// Offcuts of one room serve another: the three rooms buy fewer boards
// together, and a board that gives pieces to two rooms says so.
TEST(home_plan, shares_offcuts_and_says_where_each_board_goes) {
    const std::vector<home_room> rooms = rooms_of(home_case{
        "", {{"客厅", 6.7, 4.6, 95, 910}, {"主卧", 4.2, 3.6, 95, 910}, {"次卧", 3, 2.7, 95, 910}}});
    const home_plan plan = plan_home(rooms, {}, quick);
    EXPECT_GT(plan.saved(), 0);
    std::set<std::int64_t> shared;
    // Board numbers run across rooms of one size, so the same number appearing in two rooms' board
    // lists means one board cut for both; taking b > a compares each pair of rooms once.
    for (std::size_t a = 0; a < plan.rooms.size(); ++a) {
        for (const board_cuts& board : board_by_board(plan.rooms[a])) {
            for (std::size_t b = a + 1; b < plan.rooms.size(); ++b) {
                for (const board_cuts& other : board_by_board(plan.rooms[b])) {
                    if (other.board == board.board) {
                        shared.insert(board.board);
                    }
                }
            }
        }
    }
    ASSERT_FALSE(shared.empty());
    // std::set keeps the numbers sorted, so the smallest shared board is taken and the test checks
    // the same board on every run.
    const std::int64_t board = *shared.begin();
    const std::vector<board_use> uses = uses_of_board(plan, board);
    // A shared board must be reported in at least two uses. Each use's row numbers count from 1,
    // and every row it names must hold a piece cut from that board.
    ASSERT_GE(uses.size(), 2u);
    for (const board_use& use : uses) {
        for (const std::int64_t row : use.rows) {
            const auto& pieces =
                plan.rooms[use.room].rows[static_cast<std::size_t>(row - 1)].pieces;
            EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(),
                                    [&](const cut_piece& p) { return p.board == board; }));
        }
    }
}

// The home's JSON: the rooms in job order, each with its name (escaped) and
// the plan object as for one room, then the boards of each size once.
TEST(home_plan_json, two_tiny_rooms) {
    // The first name contains quotes, so the expected JSON shows them escaped as \".
    std::vector<home_room> rooms = rooms_of(
        home_case{"", {{"客厅 \"南\"", 1.02, 0.2, 95, 910}, {"主卧", 1.02, 0.2, 95, 910}}});
    const home_plan plan = plan_home(rooms, {}, quick);
    const std::vector<const cut_plan*> both{&plan.rooms[0], &plan.rooms[1]};
    // Either room alone takes 3 boards, its lower bound, but together they take 5: board 3 gives a
    // 400 mm piece to the second row of each room, 400 + 3 + 400 = 803 mm of 910 with one kerf.
    EXPECT_EQ(cut_plan_check::home_problem(both, 5), "");
    // Worked numbers for the text: with 10 mm gaps, 1020 by 200 mm leaves 1000 by 180 mm laid. The
    // first row is 700 + 300 mm of full 95 mm width, and the second row is ripped to 180 − 95 = 85
    // mm. Board 2 yields 300 + 3 + 600 = 903 mm of its 910.
    EXPECT_EQ(home_cut_plan_json(plan), R"({
  "format": 1,
  "rooms": [
    {"name": "客厅 \"南\"", "plan": {
      "format": 1,
      "layout": "saving",
      "pattern": null,
      "direction": "vertical",
      "room_mm": {"length": 1020, "width": 200},
      "board_mm": {"width": 95, "length": 910},
      "rules": {"gap_mm": 10, "kerf_mm": 3, "min_piece_mm": 300, "min_offset_mm": 300, "h_joint_mm": 100, "min_rip_mm": 50},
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
    }},
    {"name": "主卧", "plan": {
      "format": 1,
      "layout": "saving",
      "pattern": null,
      "direction": "vertical",
      "room_mm": {"length": 1020, "width": 200},
      "board_mm": {"width": 95, "length": 910},
      "rules": {"gap_mm": 10, "kerf_mm": 3, "min_piece_mm": 300, "min_offset_mm": 300, "h_joint_mm": 100, "min_rip_mm": 50},
      "laid_mm": {"along": 1000, "across": 180},
      "outline_mm": [{"along": 0, "across": 0}, {"along": 1020, "across": 0}, {"along": 1020, "across": 200}, {"along": 0, "across": 200}],
      "rows": [
        {"width_mm": 95, "across_mm": 10, "pieces": [
          {"board": 4, "length_mm": 700, "along_mm": 10, "across_mm": 10, "width_mm": 95},
          {"board": 5, "length_mm": 300, "along_mm": 710, "across_mm": 10, "width_mm": 95}
        ]},
        {"width_mm": 85, "across_mm": 105, "pieces": [
          {"board": 3, "length_mm": 400, "along_mm": 10, "across_mm": 105, "width_mm": 85},
          {"board": 5, "length_mm": 600, "along_mm": 410, "across_mm": 105, "width_mm": 85}
        ]}
      ],
      "boards": 3,
      "lower_bound": 3,
      "rule_breaks": 0,
      "waste_percent": 30.6,
      "listed": true,
      "unkept_rules": [],
      "unkept_reasons": []
    }}
  ],
  "by_board": [
    {"board_mm": {"width": 95, "length": 910}, "boards": 5}
  ]
}
)");
}

} // namespace
