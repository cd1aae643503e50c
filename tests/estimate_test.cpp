// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The five quantities ar computes, and the rounding they all share.
#include "core/estimate.h"
#include "core/job_state.h"
#include "core/result_texts.h"

#include <gtest/gtest.h>

#include "named_rows.h"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>

namespace {

// A record as readdata leaves it; results start zero.
job_state job_for(double room_length_m, double room_width_m, double board_width_mm,
                  double board_length_mm, int doors, int direction) {
    // Brace initialisation zeroes every field the lines below do not set, so any result ar leaves
    // unwritten reads back as 0 rather than as leftover memory.
    job_state job{};
    job.room_length_m = room_length_m;
    job.room_width_m = room_width_m;
    job.board_width_mm = board_width_mm;
    job.board_length_mm = board_length_mm;
    // Doors and direction arrive as int and are narrowed to the record's field types; the tests
    // pass at most 10 doors and a direction of 0 or 1, which fit.
    job.door_count = static_cast<std::int16_t>(doors);
    job.direction = static_cast<std::uint8_t>(direction);
    return job;
}

// Marks strip and group counts so that pattern 1 can be seen to keep them.
constexpr double untouched = -7;

// One row of expected results for the 6.7 m by 4.6 m room with 95 by 910 mm boards and one door; n
// is the pattern number handed to ar, direction 1 the vertical and 0 the horizontal rows, and name
// becomes the instance name through by_name.
struct example_row {
    const char* name;
    int direction;
    int n;
    double strip_count;
    double group_count;
    double board_count;
    double floor_area;
    double utilisation;
    double sheet_count;
};

class initial_inputs_estimate : public testing::TestWithParam<example_row> {};

TEST_P(initial_inputs_estimate, matches_worked_example) {
    const example_row& r = GetParam();
    job_state job = job_for(6.7, 4.6, 95, 910, 1, r.direction);
    // Seeding both counts with untouched lets the pattern 1 rows expect -7 back, which shows ar
    // left them alone, while rows for patterns 2 to 4 expect ar's own counts.
    job.strip_count = untouched;
    job.group_count = untouched;
    ar(job, r.n);
    EXPECT_EQ(job.strip_count, r.strip_count);
    EXPECT_EQ(job.group_count, r.group_count);
    EXPECT_EQ(job.board_count, r.board_count);
    // Areas and utilisation come from floating arithmetic, so they are compared within a
    // tolerance; 5e-8 suits the seven decimals the table gives utilisation. Counts are whole, so
    // they are compared exactly.
    EXPECT_NEAR(job.floor_area, r.floor_area, 1e-9);
    EXPECT_NEAR(job.utilisation, r.utilisation, 5e-8);
    EXPECT_EQ(job.sheet_count, r.sheet_count);
    // The same trim in every row fits the room's perimeter less 0.75 m per door: 2 × (6.7 + 4.6) =
    // 22.6, less 0.75 for the one door, is 21.85.
    EXPECT_NEAR(job.trim_length, 21.85, 1e-9);
    // ar also gives the board sizes in metres: 95 mm becomes 0.095 and 910 mm becomes 0.91.
    EXPECT_DOUBLE_EQ(job.board_width_m, 0.095);
    EXPECT_DOUBLE_EQ(job.board_length_m, 0.91);
}

// Pattern 1 is symmetric in the two room sides, so both directions agree.
INSTANTIATE_TEST_SUITE_P(
    room_6_7_by_4_6, initial_inputs_estimate,
    testing::Values(
        example_row{"vertical_random", 1, 1, untouched, untouched, 356, 30.7762, 0.9977548, 11},
        example_row{"vertical_half", 1, 2, 49, 15, 368, 31.8136, 0.9652193, 11},
        example_row{"vertical_third", 1, 3, 49, 23, 376, 32.5052, 0.9446827, 11},
        example_row{"vertical_quarter", 1, 4, 49, 30, 368, 31.8136, 0.9652193, 11},
        example_row{"horizontal_random", 0, 1, untouched, untouched, 356, 30.7762, 0.9977548, 11},
        example_row{"horizontal_half", 0, 2, 71, 11, 391, 33.80195, 0.9084417, 11},
        example_row{"horizontal_third", 0, 3, 71, 16, 379, 32.76455, 0.9372050, 11},
        example_row{"horizontal_quarter", 0, 4, 71, 21, 373, 32.24585, 0.9522807, 11}),
    by_name{});

struct rounding_case {
    const char* name;
    double x;
    double expected;
};

class to_whole_rounds : public testing::TestWithParam<rounding_case> {};

// The cases below 1 and past 2147483647 need results outside int's range or exact ties, so
// to_whole must round on the double itself rather than through a 32-bit integer.
TEST_P(to_whole_rounds, half_to_even) {
    EXPECT_EQ(to_whole(GetParam().x), GetParam().expected);
}

// Ties go to the even neighbour, not away from zero: 12.5 gives 12 and 13.5 gives 14. The same
// holds for negatives, so -2.5 gives -2, and far past 32 bits 3e9 + 0.5 gives 3e9 because 3e9 is
// even.
INSTANTIATE_TEST_SUITE_P(
    ties_and_range, to_whole_rounds,
    testing::Values(rounding_case{"tie_12_5_down_to_12", 12.5, 12},
                    rounding_case{"tie_13_5_up_to_14", 13.5, 14},
                    rounding_case{"tie_0_5_down_to_0", 0.5, 0},
                    rounding_case{"tie_minus_2_5_to_minus_2", -2.5, -2},
                    rounding_case{"below_tie_rounds_down", 367.49, 367},
                    rounding_case{"above_tie_rounds_up", 367.99, 368},
                    rounding_case{"tie_past_32_bits_to_even_below", 3e9 + 0.5, 3e9},
                    rounding_case{"tie_past_32_bits_to_even_above", 3e9 + 1.5, 3e9 + 2},
                    rounding_case{"one_past_int32_max", 2147483647.5, 2147483648.0},
                    rounding_case{"negative_past_32_bits", -3e9 - 0.5, -3e9},
                    rounding_case{"huge_whole_value_kept", 1e20, 1e20}),
    by_name{});

// 4.99 m by 2.99 m of net floor is 5.01 sheets: random stagger rounds up past
// a hundredth, the fixed shifts only past three tenths.
TEST(ar, sheets_round_up_sooner_for_random_stagger) {
    for (int n : {1, 2, 3, 4}) {
        // The four patterns share one test name, so SCOPED_TRACE tags any failure with the n that
        // caused it.
        SCOPED_TRACE(n);
        job_state job = job_for(5, 3, 95, 910, 0, 1);
        ar(job, n);
        EXPECT_EQ(job.sheet_count, n == 1 ? 6 : 5);
    }
}

// Where the established formulas are plainly wrong, the sound result.
struct deviation_case {
    const char* name;
    double room_length_m;
    double room_width_m;
    double board_width_mm;
    double board_length_mm;
    int doors;
    int n;
    // The expected board count and trim length, the same for both directions.
    double board_count;
    double trim_length;
};

class sound_results : public testing::TestWithParam<deviation_case> {};

TEST_P(sound_results, board_count_and_trim) {
    const deviation_case& c = GetParam();
    // Each case runs in both directions, so its expected results must not depend on direction; the
    // trace shows which direction failed.
    for (int direction : {0, 1}) {
        SCOPED_TRACE(direction);
        job_state job = job_for(c.room_length_m, c.room_width_m, c.board_width_mm,
                                c.board_length_mm, c.doors, direction);
        ar(job, c.n);
        EXPECT_EQ(job.board_count, c.board_count);
        EXPECT_DOUBLE_EQ(job.trim_length, c.trim_length);
        // A utilisation that came from dividing by zero would be infinite or NaN, which these two
        // checks catch.
        EXPECT_TRUE(std::isfinite(job.utilisation));
        EXPECT_GT(job.utilisation, 0);
        // Never less board bought than net floor to cover.
        EXPECT_LE(job.utilisation, 1);
    }
}

// Worked numbers for the trim rows: a 1 m by 1 m room has 4 m of perimeter, so ten doors at 0.75 m
// would leave 4 − 7.5 = −3.5, which must come out as 0. Five doors leave 4 − 3.75 = 0.25.
INSTANTIATE_TEST_SUITE_P(
    deviations, sound_results,
    testing::Values(
        // The 0.49 added before dividing by 2 m gives 39 boards, less than the floor.
        deviation_case{"two_metre_boards_cover_the_floor_with_40", 6, 2.5, 190, 2000, 0, 1, 40, 17},
        deviation_case{"huge_boards_in_smallest_room_take_1", 1, 1, 2999, 2999, 0, 1, 1, 4},
        deviation_case{"huge_boards_half_stagger_take_1", 1, 1, 2999, 2999, 0, 2, 1, 4},
        deviation_case{"ten_doors_in_smallest_room_leave_no_trim", 1, 1, 95, 910, 10, 1, 12, 0},
        deviation_case{"no_trim_under_stagger_either", 1, 1, 95, 910, 10, 4, 14, 0},
        deviation_case{"five_doors_leave_a_quarter_metre", 1, 1, 95, 910, 5, 1, 12, 0.25}),
    by_name{});

TEST(ar, negative_trim_shows_as_zero) {
    job_state job = job_for(1, 1, 95, 910, 10, 1);
    ar(job, 1);
    // The fourth text is the one this test reads for the trim, and it must show 0 with no minus
    // sign.
    EXPECT_EQ(result_texts(job)[3], " 0 米");
}

// The extremes readdata lets through, as typed.
struct extreme_room {
    const char* name;
    // The fields exactly as typed into the window, held as an input_snapshot; readdata turns them
    // into the job.
    input_snapshot typed;
};

// Combine crosses each room with both directions and all four patterns: 2 × 2 × 4 = 16 instances.
class extremes : public testing::TestWithParam<std::tuple<extreme_room, int, int>> {};

TEST_P(extremes, every_field_finite_and_counts_whole) {
    const auto& [room, direction, n] = GetParam();
    // The parameter is copied so that its direction can be set without changing the shared value;
    // horizontal_selected is true only for direction 0.
    input_snapshot in = room.typed;
    in.horizontal_selected = direction == 0;
    job_state job{};
    // The fields go through readdata as the window's input would, so the test covers what readdata
    // passes on to ar rather than the raw typed extremes.
    readdata(job, in);
    ar(job, n);
    const double fields[] = {job.board_count, job.utilisation,   job.sheet_count,
                             job.floor_area,  job.trim_length,   job.strip_count,
                             job.group_count, job.board_width_m, job.board_length_m};
    for (double v : fields) {
        EXPECT_TRUE(std::isfinite(v)) << v;
    }
    EXPECT_GE(job.board_count, 1);
    EXPECT_GT(job.floor_area, 0);
    EXPECT_GE(job.trim_length, 0);
    // nearbyint returns its argument unchanged only when that argument is already whole, so any
    // fraction left in a count fails here.
    for (double count : {job.board_count, job.sheet_count, job.strip_count, job.group_count}) {
        EXPECT_EQ(count, std::nearbyint(count));
    }
}

INSTANTIATE_TEST_SUITE_P(
    room_bounds, extremes,
    testing::Combine(
        testing::Values(
            extreme_room{"largest_room_smallest_boards",
                         {"50", "90", "1e9", "1e9", "1e9", false, true, {false, false, false}}},
            extreme_room{
                "smallest_room_largest_boards",
                {"2999.999", "2999.999", "0", "0", "1e9", false, true, {false, false, false}}}),
        testing::Values(0, 1), testing::Values(1, 2, 3, 4)),
    [](const testing::TestParamInfo<std::tuple<extreme_room, int, int>>& info) {
        // Gives names such as smallest_room_largest_boards_direction_1_pattern_4, unique across
        // the 16 instances and made only of letters, digits and underscores.
        return std::string(std::get<0>(info.param).name) + "_direction_" +
               std::to_string(std::get<1>(info.param)) + "_pattern_" +
               std::to_string(std::get<2>(info.param));
    });

} // namespace
