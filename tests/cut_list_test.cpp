// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The cut list read off the plan: strip widths, the pieces that start and end
// each strip and the whole boards between, checked against the laid-out
// rooms, and adding up to the room for any room and pattern.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>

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

constexpr pixel_size screen{269, 317};

void expect_strip(const cut_strip& strip, double width, std::optional<double> start,
                  std::int64_t whole, std::optional<double> end) {
    EXPECT_DOUBLE_EQ(strip.width_mm, width);
    EXPECT_EQ(strip.start_mm.has_value(), start.has_value());
    if (strip.start_mm && start) {
        EXPECT_NEAR(*strip.start_mm, *start, 0.01);
    }
    EXPECT_EQ(strip.whole_boards, whole);
    EXPECT_EQ(strip.end_mm.has_value(), end.has_value());
    if (strip.end_mm && end) {
        EXPECT_NEAR(*strip.end_mm, *end, 0.01);
    }
}

constexpr std::nullopt_t whole_board = std::nullopt;

TEST(cut_list, opening_room_strips_start_with_the_offcut_before) {
    const cut_list list = cut_list_of(laid(6.7, 4.6, 95, 910, 1, 1), screen);
    ASSERT_TRUE(list.by_board);
    EXPECT_EQ(list.strip_length_mm, 6700);
    ASSERT_EQ(list.strips.size(), 49u);
    expect_strip(list.strips[0], 95, whole_board, 7, 330);
    expect_strip(list.strips[1], 95, 580, 6, 660);
    expect_strip(list.strips[2], 95, 250, 7, 80);
    // The last strip is ripped to the 40 mm left of the room.
    EXPECT_DOUBLE_EQ(list.strips[48].width_mm, 40);
}

TEST(cut_list, horizontal_laying_runs_boards_across_the_room) {
    const cut_list list = cut_list_of(laid(6.7, 4.6, 95, 910, 1, 0), screen);
    EXPECT_EQ(list.strip_length_mm, 4600);
    ASSERT_EQ(list.strips.size(), 71u);
    expect_strip(list.strips[0], 95, whole_board, 5, 50);
    expect_strip(list.strips[1], 95, 860, 4, 100);
    EXPECT_DOUBLE_EQ(list.strips[70].width_mm, 50);
}

TEST(cut_list, half_stagger_alternates_whole_and_half_starts) {
    const cut_list list = cut_list_of(laid(6.7, 4.6, 95, 910, 2, 1), screen);
    ASSERT_EQ(list.strips.size(), 49u);
    expect_strip(list.strips[0], 95, whole_board, 7, 330);
    expect_strip(list.strips[1], 95, 455, 6, 785);
    expect_strip(list.strips[2], 95, whole_board, 7, 330);
}

TEST(cut_list, board_longer_than_the_room_is_cut_to_it) {
    const cut_list list = cut_list_of(laid(3, 1.2, 95, 1500, 1, 0), screen);
    ASSERT_GE(list.strips.size(), 2u);
    expect_strip(list.strips[0], 95, 1200, 0, whole_board);
    expect_strip(list.strips[1], 95, 300, 0, 900);
}

// 999 boards leave 0.675 mm of a 675 m room: the next strip starts with the
// rest of that board, a piece shorter than a board by far less than a
// millimetre, yet more than the lengths' error this far along.
TEST(cut_list, offcut_of_under_a_millimetre_still_starts_the_next_strip) {
    const cut_list list = cut_list_of(laid(675, 1, 81, 675.675, 1, 1), screen);
    ASSERT_TRUE(list.by_board);
    ASSERT_GE(list.strips.size(), 2u);
    // Lengths this far along are good to a float's step, 1/16 mm.
    EXPECT_EQ(list.strips[0].whole_boards, 999);
    ASSERT_TRUE(list.strips[0].end_mm);
    EXPECT_NEAR(*list.strips[0].end_mm, 0.675, list.precision_mm);
    ASSERT_TRUE(list.strips[1].start_mm);
    EXPECT_NEAR(*list.strips[1].start_mm, 675, list.precision_mm);
    EXPECT_EQ(list.strips[1].whole_boards, 998);
}

TEST(cut_list, room_a_whole_number_of_boards_wide_has_no_empty_strip) {
    const cut_list list = cut_list_of(laid(1.9, 4.6, 95, 910, 1, 0), screen);
    ASSERT_EQ(list.strips.size(), 20u);
    for (const cut_strip& strip : list.strips) {
        EXPECT_DOUBLE_EQ(strip.width_mm, 95);
    }
}

TEST(cut_list, plan_too_fine_for_boards_has_none) {
    const cut_list list = cut_list_of(laid(1000, 1000, 95, 910, 1, 1), screen);
    EXPECT_FALSE(list.by_board);
    EXPECT_TRUE(list.strips.empty());
}

struct room_case {
    const char* name;
    double length_m, width_m, board_w, board_l;
    int pattern, direction;
};

class cut_list_covers : public testing::TestWithParam<room_case> {};

// Whole boards and pieces fill every strip's length, and the strips the room's width.
TEST_P(cut_list_covers, every_strip_and_the_room) {
    const room_case& c = GetParam();
    const job_state job = laid(c.length_m, c.width_m, c.board_w, c.board_l, c.pattern, c.direction);
    const cut_list list = cut_list_of(job, screen);
    ASSERT_TRUE(list.by_board);
    ASSERT_FALSE(list.strips.empty());
    double widths = 0;
    for (const cut_strip& strip : list.strips) {
        const double laid_length = static_cast<double>(strip.whole_boards) * c.board_l +
                                   strip.start_mm.value_or(0) + strip.end_mm.value_or(0);
        // Each end may be a piece within the list's precision of a board, listed whole.
        EXPECT_NEAR(laid_length, list.strip_length_mm, 3 * list.precision_mm);
        EXPECT_GT(strip.width_mm, 0);
        EXPECT_LE(strip.width_mm, c.board_w + 0.001);
        widths += strip.width_mm;
    }
    const double room_across = (c.direction == 0 ? c.length_m : c.width_m) * 1000;
    EXPECT_NEAR(widths, room_across, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    cut_list, cut_list_covers,
    testing::Values(room_case{"opening_room_random", 6.7, 4.6, 95, 910, 1, 1},
                    room_case{"opening_room_third", 6.7, 4.6, 95, 910, 3, 1},
                    room_case{"opening_room_quarter_across", 6.7, 4.6, 95, 910, 4, 0},
                    room_case{"wide_boards_random_across", 5.03, 3.77, 125, 600, 1, 0},
                    room_case{"long_boards_half", 4.2, 3.1, 190, 2400, 2, 1},
                    room_case{"boards_longer_than_room", 3, 1.2, 95, 1500, 1, 0},
                    room_case{"exact_multiple", 1.9, 4.55, 95, 910, 2, 0},
                    room_case{"hall_board_by_board", 30, 24.5, 120, 900, 3, 1},
                    room_case{"smallest_room", 1, 1, 2999, 2999, 1, 1},
                    room_case{"long_strips_with_tiny_offcuts", 675, 1, 81, 675.675, 1, 1}),
    by_name{});

} // namespace
