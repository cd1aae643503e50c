// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// readdata's fallbacks and val_number's reading of what users type.
#include "core/job_state.h"

#include <gtest/gtest.h>

#include "named_rows.h"

#include <array>
#include <cmath>
#include <ostream>
#include <string>

namespace {

// The controls' contents when the window opens.
input_snapshot initial_inputs() {
    // readdata reads these as 95 mm by 910 mm boards, a 6.7 by 4.6 m room and 1 door, and the two
    // flags as direction 1 and pattern 1, as the test below checks.
    return {"95", "910", "6.7", "4.6", "1", false, true, {false, false, false}};
}

// Rows are named for what they show.
TEST(readdata, initial_inputs) {
    // The job starts value-initialised, so any field readdata leaves alone stays zero.
    job_state job{};
    readdata(job, initial_inputs());
    EXPECT_DOUBLE_EQ(job.room_length_m, 6.7);
    EXPECT_DOUBLE_EQ(job.room_width_m, 4.6);
    EXPECT_EQ(job.door_count, 1);
    EXPECT_DOUBLE_EQ(job.board_width_mm, 95);
    EXPECT_DOUBLE_EQ(job.board_length_mm, 910);
    EXPECT_EQ(job.direction, 1);
    EXPECT_EQ(job.pattern, 1);
}

// One text changed from the initial inputs, one field read back.
struct field_case {
    const char* name;
    // A member pointer lets each row choose which of the snapshot's texts to overwrite, and read
    // chooses which job field to check.
    std::string input_snapshot::*text;
    const char* typed;
    double (*read)(const job_state&);
    double expected;
};

// Each reader returns its field as a double, so one function pointer type serves every row,
// including the integer door count.
double board_width(const job_state& j) {
    return j.board_width_mm;
}
double board_length(const job_state& j) {
    return j.board_length_mm;
}
double room_length(const job_state& j) {
    return j.room_length_m;
}
double room_width(const job_state& j) {
    return j.room_width_m;
}
double doors(const job_state& j) {
    return j.door_count;
}

class readdata_field : public testing::TestWithParam<field_case> {};

TEST_P(readdata_field, reads_or_falls_back) {
    const field_case& c = GetParam();
    input_snapshot in = initial_inputs();
    // Writes the typed text through the member pointer and leaves the other initial texts as they
    // were.
    in.*c.text = c.typed;
    job_state job{};
    readdata(job, in);
    EXPECT_DOUBLE_EQ(c.read(job), c.expected);
}

// Short aliases keep each row of the table below on one line.
constexpr auto bw = &input_snapshot::board_width_text;
constexpr auto bl = &input_snapshot::board_length_text;
constexpr auto rl = &input_snapshot::room_length_text;
constexpr auto rw = &input_snapshot::room_width_text;
constexpr auto dc = &input_snapshot::door_count_text;

// In these rows, board width is kept only above 50 and below 3000, and otherwise falls back to 50.
// Board length does the same with 90. Room sizes are raised to at least 1 and held at 1e6. Doors
// round half to even and are held between 0 and 32767. "120mm" reads 120 because reading stops at
// the unit. "1E400" falls back because val_number reads it as 0.
INSTANTIATE_TEST_SUITE_P(
    fallbacks, readdata_field,
    testing::Values(
        field_case{"empty_width_falls_back_to_50", bw, "", board_width, 50},
        field_case{"width_50_is_not_above_50", bw, "50", board_width, 50},
        field_case{"width_50_5_kept", bw, "50.5", board_width, 50.5},
        field_case{"width_2999_9_kept", bw, "2999.9", board_width, 2999.9},
        field_case{"width_3000_falls_back_to_50_not_3000", bw, "3000", board_width, 50},
        field_case{"width_120mm_reads_120", bw, "120mm", board_width, 120},
        field_case{"negative_width_falls_back_to_50", bw, "-120", board_width, 50},
        field_case{"width_beyond_double_range_falls_back", bw, "1E400", board_width, 50},
        field_case{"length_90_is_not_above_90", bl, "90", board_length, 90},
        field_case{"length_91_kept", bl, "91", board_length, 91},
        field_case{"length_without_digits_falls_back_to_90", bl, "abc", board_length, 90},
        field_case{"length_3000_falls_back_to_90", bl, "3000", board_length, 90},
        field_case{"room_length_0_5_reads_1", rl, "0.5", room_length, 1},
        field_case{"room_length_1_reads_1", rl, "1", room_length, 1},
        field_case{"room_length_1_01_kept", rl, "1.01", room_length, 1.01},
        field_case{"empty_room_length_reads_1", rl, "", room_length, 1},
        field_case{"room_length_1e9_held_at_a_million", rl, "1e9", room_length, 1e6},
        field_case{"room_length_just_over_a_million_held", rl, "1000000.5", room_length, 1e6},
        field_case{"room_length_of_a_million_kept", rl, "1000000", room_length, 1e6},
        field_case{"room_width_0_5_reads_1", rw, "0.5", room_width, 1},
        field_case{"room_width_2_5_kept", rw, "2.5", room_width, 2.5},
        field_case{"empty_room_width_reads_1", rw, "", room_width, 1},
        field_case{"room_width_2e6_held_at_a_million", rw, "2e6", room_width, 1e6},
        field_case{"minus_2_doors_read_0", dc, "-2", doors, 0},
        field_case{"doors_1_5_round_to_2", dc, "1.5", doors, 2},
        field_case{"doors_2_5_round_to_even_2", dc, "2.5", doors, 2},
        field_case{"doors_0_5_round_to_even_0", dc, "0.5", doors, 0},
        field_case{"empty_doors_read_0", dc, "", doors, 0},
        field_case{"doors_32767_kept", dc, "32767", doors, 32767},
        field_case{"doors_40000_held_at_32767", dc, "40000", doors, 32767},
        field_case{"doors_1e10_held_at_32767", dc, "1e10", doors, 32767}),
    by_name{});

struct selection_case {
    const char* name;
    bool horizontal;
    bool random;
    std::array<bool, 3> stagger;
    // The expected direction and pattern after readdata.
    int direction;
    int pattern;
};

class readdata_selection : public testing::TestWithParam<selection_case> {};

TEST_P(readdata_selection, sets_direction_and_pattern) {
    const selection_case& c = GetParam();
    input_snapshot in = initial_inputs();
    in.horizontal_selected = c.horizontal;
    in.random_selected = c.random;
    in.stagger_selected = c.stagger;
    job_state job{};
    // Both fields start at 9, so a readdata that left either one alone fails the check instead of
    // passing on a zero that happened to match.
    job.pattern = 9;
    job.direction = 9;
    readdata(job, in);
    EXPECT_EQ(job.direction, c.direction);
    EXPECT_EQ(job.pattern, c.pattern);
}

// Horizontal gives direction 0 and vertical gives 1. Random gives pattern 1; otherwise the first,
// second or third stagger choice gives pattern 2, 3 or 4.
INSTANTIATE_TEST_SUITE_P(
    radios, readdata_selection,
    testing::Values(selection_case{"vertical_random", false, true, {false, false, false}, 1, 1},
                    selection_case{"horizontal_random", true, true, {false, false, false}, 0, 1},
                    selection_case{"vertical_half", false, false, {true, false, false}, 1, 2},
                    selection_case{"horizontal_third", true, false, {false, true, false}, 0, 3},
                    selection_case{"vertical_quarter", false, false, {false, false, true}, 1, 4}),
    by_name{});

TEST(readdata, colours_rewritten_on_every_call) {
    job_state job{};
    // The colours are scribbled over before each of two calls, so a readdata that set them only on
    // its first call fails on the second.
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        job.whole_fill = {1, 2, 3};
        job.cut_fill = {4, 5, 6};
        job.edge_colour = {7, 8, 9};
        readdata(job, initial_inputs());
        // The extra parentheses keep the braces' commas from splitting the macro's arguments.
        EXPECT_EQ(job.whole_fill, (colour{240, 170, 110}));
        EXPECT_EQ(job.cut_fill, (colour{255, 190, 130}));
        EXPECT_EQ(job.edge_colour, (colour{100, 0, 0}));
    }
}

// The estimate's results and the plan's metre sizes belong to others.
TEST(readdata, leaves_results_untouched) {
    job_state job{};
    // Distinct nonzero values go in first, so any of these fields that readdata overwrote or
    // zeroed would show.
    job.board_count = 1;
    job.utilisation = 2;
    job.sheet_count = 3;
    job.floor_area = 4;
    job.trim_length = 5;
    job.strip_count = 6;
    job.group_count = 7;
    job.board_width_m = 8;
    job.board_length_m = 9;
    readdata(job, initial_inputs());
    EXPECT_EQ(job.board_count, 1);
    EXPECT_EQ(job.utilisation, 2);
    EXPECT_EQ(job.sheet_count, 3);
    EXPECT_EQ(job.floor_area, 4);
    EXPECT_EQ(job.trim_length, 5);
    EXPECT_EQ(job.strip_count, 6);
    EXPECT_EQ(job.group_count, 7);
    EXPECT_EQ(job.board_width_m, 8);
    EXPECT_EQ(job.board_length_m, 9);
}

struct number_case {
    const char* name;
    const char* text;
    double expected;
};

class val_number_reads : public testing::TestWithParam<number_case> {};

TEST_P(val_number_reads, text) {
    const number_case& c = GetParam();
    // On failure the text is printed in quotes, so blanks inside it can be seen.
    EXPECT_DOUBLE_EQ(val_number(c.text), c.expected) << '"' << c.text << '"';
}

// Blanks (spaces, tabs, line feeds) are removed anywhere before reading, even between digits or
// after a sign. A point may have digits on only one side of it.
INSTANTIATE_TEST_SUITE_P(
    plain, val_number_reads,
    testing::Values(number_case{"decimal", "6.7", 6.7},
                    number_case{"space_between_digits_removed", "1 2", 12},
                    number_case{"tabs_and_line_feeds_removed_anywhere", " \t6.\n7 ", 6.7},
                    number_case{"space_after_sign_removed", "- 5", -5},
                    number_case{"minus", "-3.5", -3.5}, number_case{"plus", "+4", 4},
                    number_case{"no_digit_before_point", ".5", 0.5},
                    number_case{"signed_point_fraction", "-.25", -0.25},
                    number_case{"trailing_point", "5.", 5}),
    by_name{});

// The exponent marker may be E or D in either case. A marker with no digits after it leaves the
// mantissa as read, and exponent digits are whole, stopping at a point.
INSTANTIATE_TEST_SUITE_P(
    exponent, val_number_reads,
    testing::Values(number_case{"upper_e", "1.5E2", 150},
                    number_case{"lower_e_negative", "2e-1", 0.2},
                    number_case{"upper_d", "3D2", 300}, number_case{"lower_d_plus", "4d+1", 40},
                    number_case{"marker_without_digits_reads_mantissa", "1e", 1},
                    number_case{"marker_and_sign_without_digits", "1e+", 1},
                    number_case{"exponent_stops_at_point", "2.5E2.5", 250},
                    number_case{"negative_mantissa_and_exponent", "-5e-1", -0.5}),
    by_name{});

// &H reads hexadecimal and &O octal, either case, stopping at the first character outside the
// base. &HFFFF gives 65535, so hex is read unsigned. Any other letter after & reads 0.
INSTANTIATE_TEST_SUITE_P(radix, val_number_reads,
                         testing::Values(number_case{"hex_upper", "&H1F", 31},
                                         number_case{"hex_lower", "&hff", 255},
                                         number_case{"hex_ffff_is_unsigned", "&HFFFF", 65535},
                                         number_case{"hex_stops_at_non_digit", "&H1G", 1},
                                         number_case{"hex_without_digits", "&H", 0},
                                         number_case{"octal_upper", "&O17", 15},
                                         number_case{"octal_lower", "&o777", 511},
                                         number_case{"octal_stops_at_8", "&O178", 15},
                                         number_case{"octal_8_alone_reads_0", "&O8", 0},
                                         number_case{"ampersand_with_other_letter", "&X12", 0},
                                         number_case{"ampersand_alone", "&", 0}),
                         by_name{});

// Reading stops at the first character that cannot continue the number and keeps what came before;
// text that does not begin with a number reads 0. A value beyond double range, of either sign,
// also reads 0 rather than infinity.
INSTANTIATE_TEST_SUITE_P(
    stops_or_finds_nothing, val_number_reads,
    testing::Values(number_case{"unit_after_number", "6.7m", 6.7},
                    number_case{"comma_is_not_a_separator", "1,5", 1},
                    number_case{"second_point_stops", "1.2.3", 1.2}, number_case{"empty", "", 0},
                    number_case{"letters", "abc", 0}, number_case{"letter_before_digits", "m6", 0},
                    number_case{"plus_alone", "+", 0}, number_case{"minus_alone", "-", 0},
                    number_case{"point_alone", ".", 0},
                    number_case{"beyond_double_range", "1E400", 0},
                    number_case{"beyond_double_range_negative", "-1E400", 0},
                    number_case{"beyond_double_range_with_d", "1D999", 0}),
    by_name{});

// Full-width digits, signs and point, and the ideographic full stop, read like their ASCII forms.
// The ideographic space counts as a blank, and a full-width letter ends the number as an ASCII one
// would.
INSTANTIATE_TEST_SUITE_P(
    full_width, val_number_reads,
    testing::Values(number_case{"digits_and_point", "６．７", 6.7},
                    number_case{"ideographic_full_stop_as_point", "6。7", 6.7},
                    number_case{"plus", "＋５", 5}, number_case{"minus", "－５", -5},
                    number_case{"ideographic_space_removed", "1\u30002", 12},
                    number_case{"all_ten_digits", "１２３４５６７８９０", 1234567890},
                    number_case{"full_width_letter_stops", "１２０ｍｍ", 120},
                    number_case{"mixed_with_ascii", "1２.５", 12.5},
                    // Blanks go before characters are read, even from inside one.
                    number_case{"blank_between_the_bytes_of_a_digit", "\xef \xbc\x96!", 6}),
    by_name{});

TEST(val_number, megabyte_of_digits_reads_finite) {
    // Each text holds 1 << 20 = 1048576 sevens, as whole digits, fraction, hex, octal or exponent,
    // and every reading must still come out finite.
    const std::string digits(1 << 20, '7');
    const std::string texts[] = {digits, "0." + digits, "&H" + digits, "&O" + digits,
                                 "1e" + digits};
    for (const std::string& text : texts) {
        // The trace shows only the first four characters, enough to tell the five texts apart
        // without printing a megabyte.
        SCOPED_TRACE(text.substr(0, 4));
        EXPECT_TRUE(std::isfinite(val_number(text)));
    }
}

TEST(val_number, megabyte_long_fraction_keeps_its_value) {
    // A million nines after the point lie within rounding of 1.0, which EXPECT_DOUBLE_EQ accepts
    // within 4 ULPs. A million trailing zeros must leave 2.5 as it is.
    EXPECT_DOUBLE_EQ(val_number("0." + std::string(1 << 20, '9')), 1.0);
    EXPECT_DOUBLE_EQ(val_number("2.5" + std::string(1 << 20, '0')), 2.5);
}

} // namespace
