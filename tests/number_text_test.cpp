// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The texts the result grid shows: plain numbers, the two pictures, whole rows.
#include "core/estimate.h"
#include "core/job_state.h"
#include "core/number_text.h"
#include "core/result_texts.h"

#include <gtest/gtest.h>

#include "named_rows.h"

#include <array>
#include <limits>
#include <ostream>
#include <string>

namespace {

// Non-finite inputs for the not_finite rows; the expected texts show that a negated NaN still
// prints as plain "nan".
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// One row for str_number: its name becomes the test name through by_name, and PrintTo shows the
// row by that name.
struct plain_case {
    const char* name;
    double x;
    const char* expected;
};

class str_number_shows : public testing::TestWithParam<plain_case> {};

TEST_P(str_number_shows, text) {
    EXPECT_EQ(str_number(GetParam().x), GetParam().expected);
}

// Non-negative numbers lead with a space where a minus would go, and there is no zero before the
// point. Up to fifteen significant digits are shown, so 0.1 + 0.2 prints " .3". The trim row works
// out as 2 * (6.7 + 4.6) - 0.75 = 22.6 - 0.75 = 21.85. A fifteen-digit count stays plain, while
// 1e15 and larger switch to exponent form.
INSTANTIATE_TEST_SUITE_P(
    plain, str_number_shows,
    testing::Values(
        plain_case{"count_with_sign_space", 356, " 356"}, plain_case{"sheets", 11, " 11"},
        plain_case{"trim_nearest_21_85", 2 * (6.7 + 4.6) - 0.75, " 21.85"},
        plain_case{"negative", -3.5, "-3.5"}, plain_case{"no_zero_before_point", 0.25, " .25"},
        plain_case{"zero", 0, " 0"}, plain_case{"negative_zero_unsigned", -0.0, " 0"},
        plain_case{"fifteen_digits_hide_float_error", 0.1 + 0.2, " .3"},
        plain_case{"third_to_fifteen_digits", 1.0 / 3, " .333333333333333"},
        plain_case{"negative_below_one", -0.5, "-.5"},
        plain_case{"count_past_32_bits", 3e9, " 3000000000"},
        plain_case{"fifteen_digit_count_plain", 123456789012345, " 123456789012345"},
        plain_case{"large_count_as_exponent", 1.23456789012346e20, " 1.23456789012346E+20"},
        plain_case{"exponent_from_1e15", 1e15, " 1E+15"}),
    by_name{});

// The picture is the format string that format_number applies to x.
struct picture_case {
    const char* name;
    double x;
    const char* picture;
    const char* expected;
};

class format_number_shows : public testing::TestWithParam<picture_case> {};

TEST_P(format_number_shows, text) {
    const picture_case& c = GetParam();
    EXPECT_EQ(format_number(c.x, c.picture), c.expected);
}

// "#.##" rounds half up to two places, after the value has first been taken to its fifteen-digit
// form. That is why 2.675 gives 2.68 even though its binary value lies just below 2.675. Trailing
// fraction zeros are dropped but the point stays, as in "31.". A carry can run into the integer
// part, turning 99.999 into "100.".
INSTANTIATE_TEST_SUITE_P(
    area, format_number_shows,
    testing::Values(picture_case{"two_places", 30.7762, "#.##", "30.78"},
                    picture_case{"trailing_zero_dropped", 33.80195, "#.##", "33.8"},
                    picture_case{"whole_keeps_point", 31, "#.##", "31."},
                    picture_case{"no_zero_before_point", 0.456, "#.##", ".46"},
                    picture_case{"half_up_on_fifteen_digit_form", 2.675, "#.##", "2.68"},
                    picture_case{"carry_into_integer", 0.995, "#.##", "1."},
                    picture_case{"leading_zero_in_fraction", 0.0456, "#.##", ".05"},
                    picture_case{"carry_through_nines", 99.999, "#.##", "100."},
                    picture_case{"all_integer_digits_past_fifteen", 1.23456789012345e17, "#.##",
                                 "123456789012345000."}),
    by_name{});

// With "%", x is scaled by 100 before rounding. For example, 0.997755 becomes 99.7755 and shows as
// 99.78, while 0.99995 becomes 99.995 and rounds to "100.%". The two ## before the point put no
// limit on integer digits.
INSTANTIATE_TEST_SUITE_P(
    percent, format_number_shows,
    testing::Values(picture_case{"utilisation", 0.997755, "##.##%", "99.78%"},
                    picture_case{"half_stagger_utilisation", 0.965219, "##.##%", "96.52%"},
                    picture_case{"one_is_100", 1, "##.##%", "100.%"},
                    picture_case{"trailing_zero_dropped", 0.9, "##.##%", "90.%"},
                    picture_case{"no_upper_limit_on_integer_digits", 1.2345, "##.##%", "123.45%"},
                    picture_case{"shift_then_half_up_carries", 0.99995, "##.##%", "100.%"},
                    picture_case{"tie_half_up_after_shift", 0.02675, "##.##%", "2.68%"}),
    by_name{});

// The rows show that inf, -inf and nan pass through unrounded and still get the "%" suffix.
// Infinity keeps its sign; NaN does not.
INSTANTIATE_TEST_SUITE_P(not_finite, format_number_shows,
                         testing::Values(picture_case{"infinity", inf, "#.##", "inf"},
                                         picture_case{"negative_infinity", -inf, "#.##", "-inf"},
                                         picture_case{"nan", nan, "#.##", "nan"},
                                         picture_case{"negative_nan", -nan, "#.##", "nan"},
                                         picture_case{"infinity_percent", inf, "##.##%", "inf%"},
                                         picture_case{"negative_infinity_percent", -inf, "##.##%",
                                                      "-inf%"},
                                         picture_case{"nan_percent", nan, "##.##%", "nan%"}),
                         by_name{});

// The input snapshot that every result_texts row test starts from, with random_selected true.
input_snapshot initial_inputs() {
    return {"95", "910", "6.7", "4.6", "1", false, true, {false, false, false}};
}

// A fresh job_state is filled by readdata before ar runs on it with the job's own pattern.
// result_texts then reads the five grid texts from the filled job.
std::array<std::string, 5> row_for(const input_snapshot& in) {
    job_state job{};
    readdata(job, in);
    ar(job, job.pattern);
    return result_texts(job);
}

// Each text is followed by its unit. The count and trim texts keep the leading sign space from
// str_number, and " 21.85" matches the trim_nearest_21_85 row.
TEST(result_texts, initial_inputs_random_row) {
    const std::array<std::string, 5> expected = {"30.78 平方", " 356 块", "99.78%", " 21.85 米",
                                                 " 11 张"};
    EXPECT_EQ(row_for(initial_inputs()), expected);
}

// Switching from random to the first stagger option raises the area and board count. Trim length
// and sheet count stay the same.
TEST(result_texts, initial_inputs_half_stagger_row) {
    input_snapshot in = initial_inputs();
    in.random_selected = false;
    in.stagger_selected = {true, false, false};
    const std::array<std::string, 5> expected = {"31.81 平方", " 368 块", "96.52%", " 21.85 米",
                                                 " 11 张"};
    EXPECT_EQ(row_for(in), expected);
}

// The result fields are set directly, skipping readdata and ar, so that whole values can be
// checked. This shows 31 as "31." and 0.9 as "90.%".
TEST(result_texts, whole_area_keeps_point) {
    job_state job{};
    job.floor_area = 31;
    job.board_count = 310;
    job.utilisation = 0.9;
    job.trim_length = 22;
    job.sheet_count = 10;
    const std::array<std::string, 5> expected = {"31. 平方", " 310 块", "90.%", " 22 米", " 10 张"};
    EXPECT_EQ(result_texts(job), expected);
}

} // namespace
