// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// What a quote adds to an estimate: packs with spare, boards left over, the
// cost; which typed terms are taken; and the four patterns side by side.
#include "core/estimate.h"
#include "core/quote.h"
#include "core/typed_inputs.h"
#include "pricing/pattern_table.h"

#include <gtest/gtest.h>

#include "named_rows.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

namespace {

// An estimate of whole boards of one square metre each, so that the cost is
// the number of boards bought times the price.
job_state estimate_of(double boards) {
    job_state job{};
    job.board_count = boards;
    job.board_length_m = 1;
    job.board_width_m = 1;
    job.floor_area = boards;
    return job;
}

// Built once before any test runs and shared by several suites; tests that need other inputs copy
// it first, as the pattern table tests do.
const input_snapshot opening = opening_inputs();

// Expected packs and left_over for boards bought in packs. left_over is packs times pack size
// minus the estimated boards, so the spare counts as left over. For 356 boards in packs of 20 with
// 5 % spare: 373.8 rounds up to 374, 19 packs hold 380, and 24 are left.
struct packs_case {
    const char* name;
    double boards;
    std::int64_t pack_size;
    double spare_percent;
    double packs;
    double left_over;
};

class packs_for : public testing::TestWithParam<packs_case> {};

TEST_P(packs_for, boards_and_spare) {
    const packs_case& c = GetParam();
    // The terms are pack size, spare percent and price per square metre. A price of 0 leaves the
    // line unpriced, which is why cost_fen must be empty.
    const quote_line line = quote(estimate_of(c.boards), {c.pack_size, c.spare_percent, 0});
    // Asserting first stops the test before the dereferences below could read empty optionals.
    ASSERT_TRUE(line.packs && line.left_over);
    EXPECT_EQ(*line.packs, c.packs);
    EXPECT_EQ(*line.left_over, c.left_over);
    EXPECT_FALSE(line.cost_fen);
}

// Exact comparisons hold because every expected count is a whole number that a double represents
// exactly. 200 × 1.025 is exactly 205, five packs of 41. In the last case 999,999,999,999,999 ×
// 1.0001 rounds up to 1,000,100,000,000,000 boards, exactly 10,001,000,000 packs of 100,000,
// leaving 100,000,000,001.
INSTANTIATE_TEST_SUITE_P(
    quote, packs_for,
    testing::Values(
        // 110 boards fill exactly 10 packs: a rounding error must not make it 11.
        packs_case{"spare_filling_packs_exactly", 100, 11, 10, 10, 10},
        packs_case{"fractional_spare_filling_packs_exactly", 200, 41, 2.5, 5, 5},
        packs_case{"no_spare_exact", 100, 20, 0, 5, 0},
        packs_case{"no_spare_one_board_over", 101, 20, 0, 6, 19},
        packs_case{"all_spare_doubles", 100, 20, 100, 10, 100},
        packs_case{"single_boards", 356, 1, 5, 374, 18},
        packs_case{"opening_room_packs_of_20", 356, 20, 5, 19, 24},
        packs_case{"largest_pack_for_one_board", 1, 100'000, 0, 1, 99'999},
        packs_case{"count_near_1e15_doubled", 1e15, 1, 100, 2e15, 1e15},
        packs_case{"count_near_1e15_with_small_spare", 999'999'999'999'999, 100'000, 0.01,
                   10'001'000'000, 100'000'000'001}),
    by_name{});

// Boards not sold in packs are still bought with the spare, rounded up to
// whole boards; there are no packs and nothing left over in them.
TEST(quote, spare_without_packs_rounds_up_to_whole_boards) {
    // With pack size 0 the spare alone sets the boards bought: 356 × 1.05 = 373.8, rounded up to
    // 374.
    const quote_line line = quote(estimate_of(356), {0, 5, 0});
    EXPECT_EQ(line.boards_bought, 374); // 373.8
    EXPECT_EQ(line.bought_area_m2, 374);
    EXPECT_FALSE(line.packs);
    EXPECT_FALSE(line.left_over);
    EXPECT_FALSE(line.cost_fen);
    // 100 × 1.1 computed in doubles lands a hair above 110, so rounding it up naively would give
    // 111.
    EXPECT_EQ(quote(estimate_of(100), {0, 10, 0}).boards_bought, 110); // exact, not 111
}

// 19 packs of 20 boards of 95 by 910 mm: the area the customer pays for.
TEST(quote, bought_area_is_the_area_of_the_boards_bought) {
    // 356 × 1.05 = 373.8 gives 374 boards, which take 19 packs of 20, so 380 boards are bought.
    // 380 × 0.91 m × 0.095 m = 32.851 m², and at 120 per m² that is 3942.12 yuan, or 394,212 fen.
    const quote_line line = quote_boards(356, 0.91, 0.095, {20, 5, 120});
    EXPECT_EQ(line.boards_bought, 380);
    EXPECT_DOUBLE_EQ(line.bought_area_m2, 32.851);
    EXPECT_EQ(line.cost_fen, 394'212);
}

// Terms for the opening room and the cost in fen they must give.
struct cost_case {
    const char* name;
    quote_terms terms;
    std::int64_t fen;
};

class cost_of_opening_room : public testing::TestWithParam<cost_case> {};

// estimate is the pattern's estimated board count, plan_need the boards its drawn plan takes, and
// boards_bought what the quote buys after spare and packs.
struct need_case {
    const char* name;
    input_snapshot inputs;
    quote_terms terms;
    double estimate;
    double plan_need;
    double boards_bought;
};

// Lets googletest print a failing case by its name alone rather than as the raw bytes of the
// struct.
void PrintTo(const need_case& row, std::ostream* os) {
    *os << row.name;
}

class bought_by_need : public testing::TestWithParam<need_case> {};

// A quote never asks for fewer boards than its own drawn plan takes.
TEST_P(bought_by_need, the_larger_of_estimate_and_plan) {
    const need_case& c = GetParam();
    const pattern_table table = tabulate(c.inputs, c.terms);
    // Rows are indexed by pattern minus one, so this picks the row of the pattern the inputs
    // select.
    const pattern_estimate& row = table.rows[static_cast<std::size_t>(table.inputs.pattern - 1)];
    EXPECT_EQ(row.job.board_count, c.estimate);
    EXPECT_EQ(row.plan_need, c.plan_need);
    EXPECT_EQ(row.quote.boards, std::max(c.estimate, c.plan_need));
    EXPECT_EQ(row.quote.boards_bought, c.boards_bought);
}

// Takes the room sizes first, unlike the snapshot, which starts with the board sizes; one door is
// typed. Pattern 1 selects random laying, and 2 to 4 select one of the three staggers.
input_snapshot room(const char* length, const char* width, const char* board_width,
                    const char* board_length, bool horizontal, int pattern) {
    return {board_width, board_length, length,       width,
            "1",         horizontal,   pattern == 1, {pattern == 2, pattern == 3, pattern == 4}};
}

// For the third stagger, 301 × 1.05 = 316.05 rounds up to 317 boards, and 16 packs of 20 hold 320.
// Empty terms mean no spare and no packs, so the other two cases buy exactly the plan's need.
INSTANTIATE_TEST_SUITE_P(
    quote, bought_by_need,
    testing::Values(need_case{"opening_room", opening, {}, 356, 361, 361},
                    // 280 estimated would be 15 packs of 20 with 5 %: 300, short of 301.
                    need_case{"third_stagger_packs_of_20",
                              room("6", "4", "95", "910", false, 3),
                              {20, 5, 0},
                              280,
                              301,
                              320},
                    need_case{"long_boards_across_a_narrow_room",
                              room("5.04", "1.81", "95", "1200", true, 4),
                              {},
                              80,
                              108,
                              108}),
    by_name{});

// The room of the opening inputs: boards of 95 by 910 mm, 356 estimated.
TEST_P(cost_of_opening_room, to_the_cent) {
    // Row 0 is pattern 1, the random laying the opening inputs select, so each cost follows its
    // plan need of 361 boards.
    const pattern_table table = tabulate(opening, GetParam().terms);
    const quote_line& line = table.rows[0].quote;
    EXPECT_EQ(line.cost_fen, GetParam().fen);
}

// 361 × 0.91 × 0.095 = 31.20845 m². At 120 that is 3745.014 yuan, or 374,501 fen. At 0.01 it is
// 31.2 fen, rounded to 31. At 1,000,000 it is 31,208,450 yuan, or 3,120,845,000 fen.
INSTANTIATE_TEST_SUITE_P(quote, cost_of_opening_room,
                         testing::Values(
                             // The drawn plan takes 361 boards, more than the estimate's 356:
                             // their exact area, 31.20845 m², times the price.
                             cost_case{
                                 "area_of_the_plans_need_without_packs", {0, 0, 120}, 374'501},
                             // 19 packs of 20: 380 boards, 32.851 m².
                             cost_case{"area_of_whole_packs", {20, 5, 120}, 394'212},
                             cost_case{"cent_price", {0, 0, 0.01}, 31},
                             cost_case{"largest_price", {0, 0, 1'000'000}, 3'120'845'000}),
                         by_name{});

// 1 m² at 0.125 yuan costs 12.5 fen and rounds up to 13; 3 m² at 0.335 costs 100.5 fen and rounds
// up to 101.
TEST(quote, cost_rounds_halves_away_from_zero) {
    EXPECT_EQ(quote(estimate_of(1), {0, 0, 0.125}).cost_fen, 13);
    EXPECT_EQ(quote(estimate_of(3), {0, 0, 0.335}).cost_fen, 101); // 1.005 as typed
}

// A cost the fen of which a double could not tell is not given, nor wraps.
TEST(quote, a_cost_beyond_the_limit_is_not_given) {
    // 1e15 m² at 1,000,000 per m² is 1e21 yuan, far past max_cost_fen, so no cost is given and the
    // line is flagged; the board count is still reported.
    const quote_line line = quote_boards(1e15, 1, 1, {0, 0, 1'000'000});
    EXPECT_EQ(line.cost_fen, std::nullopt);
    EXPECT_TRUE(line.cost_beyond_limit);
    EXPECT_EQ(line.boards_bought, 1e15);
    EXPECT_FALSE(quote_boards(10, 1, 1, {0, 0, 0}).cost_beyond_limit); // not priced at all
    // fen_sum refuses any total that reaches max_cost_fen: max − 1 plus 1 is refused, while max −
    // 2 plus 1 gives max − 1.
    EXPECT_EQ(fen_sum(max_cost_fen - 1, 1), std::nullopt);
    EXPECT_EQ(fen_sum(max_cost_fen - 2, 1), max_cost_fen - 1);
}

// text is the expected two-decimal rendering once fen_of has turned the amount into fen.
struct money_case {
    const char* name;
    double yuan;
    std::optional<std::string> text; // none where no cost is given
};

class money_text_shows : public testing::TestWithParam<money_case> {};

TEST_P(money_text_shows, two_decimals) {
    const auto fen = fen_of(GetParam().yuan);
    // Where fen_of gives no fen, nothing is formatted, and the expected text must be empty too.
    EXPECT_EQ(fen ? std::optional(money_text(*fen)) : std::nullopt, GetParam().text);
}

// 2.675 is stored in binary just below 2.675, yet it must show 2.68. Amounts of 1e13 yuan or more
// are refused. 9,999,999,999,999.996 is refused because it rounds to 1e13, and negatives are
// refused too.
INSTANTIATE_TEST_SUITE_P(
    quote, money_text_shows,
    testing::Values(money_case{"zero", 0, "0.00"}, money_case{"whole", 31, "31.00"},
                    money_case{"below_one", 0.456, "0.46"},
                    money_case{"half_cent_up", 2.675, "2.68"},
                    money_case{"carry_into_units", 9.995, "10.00"},
                    money_case{"opening_room", 3693.144, "3693.14"},
                    money_case{"largest_given", 9'999'999'999'999.99, "9999999999999.99"},
                    money_case{"rounds_up_to_the_limit", 9'999'999'999'999.996, std::nullopt},
                    money_case{"at_the_limit", 1e13, std::nullopt},
                    money_case{"huge", 1e18, std::nullopt},
                    money_case{"negative", -1, std::nullopt}),
    by_name{});

// The expected result of each of the three readers for one typed text; nullopt means that reader
// refuses the text.
struct term_case {
    const char* name;
    const char* text;
    std::optional<double> pack_size;
    std::optional<double> spare;
    std::optional<double> price;
};

class typed_term : public testing::TestWithParam<term_case> {};

TEST_P(typed_term, is_taken_or_refused) {
    const term_case& c = GetParam();
    const auto pack = read_pack_size(c.text);
    // read_pack_size yields a whole number, which is converted here so it compares with the double
    // column.
    EXPECT_EQ(pack ? std::optional<double>(static_cast<double>(*pack)) : std::nullopt, c.pack_size);
    EXPECT_EQ(read_spare_percent(c.text), c.spare);
    EXPECT_EQ(read_unit_price(c.text), c.price);
}

constexpr std::nullopt_t refused = std::nullopt;

// Empty or blank text reads as 0 for every term. Pack sizes must be whole and at most 100,000,
// though a trailing point is allowed. Spare takes up to two decimals and at most 100; price takes
// up to two decimals and at most 1,000,000. Signs, exponents, commas, units and infinities are
// refused by all three readers. Full-width digits, a full-width point, the ideographic full stop
// and surrounding ideographic spaces are accepted.
INSTANTIATE_TEST_SUITE_P(
    quote, typed_term,
    testing::Values(term_case{"empty_is_none", "", 0, 0, 0},
                    term_case{"blank_is_none", "  ", 0, 0, 0}, term_case{"whole", "20", 20, 20, 20},
                    term_case{"blanks_round_it", " 20 ", 20, 20, 20},
                    term_case{"trailing_point", "5.", 5, 5, 5},
                    term_case{"one_decimal", "5.5", refused, 5.5, 5.5},
                    term_case{"two_decimals", "12.50", refused, 12.5, 12.5},
                    term_case{"leading_point", ".25", refused, 0.25, 0.25},
                    term_case{"three_decimals", "5.555", refused, refused, refused},
                    term_case{"largest_spare", "100", 100, 100, 100},
                    term_case{"spare_over_100", "100.01", refused, refused, 100.01},
                    term_case{"largest_pack", "100000", 100'000, refused, 100'000},
                    term_case{"pack_over_largest", "100001", refused, refused, 100'001},
                    term_case{"largest_price", "1000000", refused, refused, 1'000'000},
                    term_case{"price_over_largest", "1000000.01", refused, refused, refused},
                    term_case{"negative", "-3", refused, refused, refused},
                    term_case{"plus_sign", "+3", refused, refused, refused},
                    term_case{"exponent", "1e3", refused, refused, refused},
                    term_case{"infinity", "inf", refused, refused, refused},
                    term_case{"not_a_number", "nan", refused, refused, refused},
                    term_case{"comma", "1,5", refused, refused, refused},
                    term_case{"point_alone", ".", refused, refused, refused},
                    term_case{"unit_after", "20块", refused, refused, refused},
                    term_case{"huge", "1000000000000000000000", refused, refused, refused},
                    // As an input method in full-width mode types them.
                    term_case{"full_width_digits", "２０", 20, 20, 20},
                    term_case{"full_width_point", "１２．５", refused, 12.5, 12.5},
                    term_case{"ideographic_full_stop_as_point", "5。5", refused, 5.5, 5.5},
                    term_case{"ideographic_spaces_round_it", "\u3000２０\u3000", 20, 20, 20},
                    term_case{"ideographic_space_inside", "2\u30000", refused, refused, refused},
                    term_case{"full_width_minus", "－３", refused, refused, refused}),
    by_name{});

// Clearing random and choosing the second stagger flag selects pattern 3, yet all four rows are
// computed. The columns are area, boards, percentage, trim length and sheet count; trim and sheets
// are the same for every pattern here. Empty terms give no pack count.
TEST(pattern_table, computes_every_pattern_afresh_for_the_inputs) {
    input_snapshot in = opening;
    in.random_selected = false;
    in.stagger_selected = {false, true, false};
    const pattern_table table = tabulate(in, {});

    EXPECT_EQ(table.inputs.pattern, 3);
    EXPECT_EQ(table.inputs.room_length_m, 6.7);
    EXPECT_EQ(table.inputs.board_length_mm, 910);
    const std::array<std::array<std::string, 5>, 4> expected{{
        {"30.78 平方", " 356 块", "99.78%", " 21.85 米", " 11 张"},
        {"31.81 平方", " 368 块", "96.52%", " 21.85 米", " 11 张"},
        {"32.51 平方", " 376 块", "94.47%", " 21.85 米", " 11 张"},
        {"31.81 平方", " 368 块", "96.52%", " 21.85 米", " 11 张"},
    }};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(table.rows[i].pattern, static_cast<int>(i) + 1);
        EXPECT_EQ(table.rows[i].texts, expected[i]) << "pattern " << i + 1;
        EXPECT_FALSE(table.rows[i].quote.packs);
    }
}

// Laying horizontally sets direction to 0 and changes the board counts of stagger rows 2 to 4.
TEST(pattern_table, horizontal_laying_changes_the_stagger_rows) {
    input_snapshot in = opening;
    in.horizontal_selected = true;
    const pattern_table table = tabulate(in, {20, 5, 120});
    EXPECT_EQ(table.inputs.direction, 0);
    EXPECT_EQ(table.rows[1].job.board_count, 391);
    EXPECT_EQ(table.rows[2].job.board_count, 379);
    EXPECT_EQ(table.rows[3].job.board_count, 373);
    // 391 × 1.05 = 410.55 boards: 21 packs, 420 boards.
    EXPECT_EQ(table.rows[1].quote.packs, 21);
    // 420 bought minus the 391 estimated leaves 29.
    EXPECT_EQ(table.rows[1].quote.left_over, 29);
}

} // namespace
