// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// What to buy in the shop and what it costs: the boards with a spare share,
// in whole packs where they are sold so, the boards left over, and the price
// of the area bought, for a count of boards of one size. Where the terms come from (a dialog, the
// command line) is not this part's business; which texts they may be read from is.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/job_state.h"

// The largest values the terms take; anything beyond is refused.
inline constexpr std::int64_t max_pack_size = 100'000;
inline constexpr double max_spare_percent = 100;
inline constexpr double max_unit_price = 1'000'000; // yuan per square metre
// Money is kept in whole fen (0.01 yuan). From 10^13 yuan up a cost is not
// given: a double's 15 digits could no longer tell the fen, and sums of such
// costs would run out of a 64-bit count.
inline constexpr std::int64_t max_cost_fen = 1'000'000'000'000'000;

struct quote_terms {
    std::int64_t pack_size = 0; // boards per pack; 0: not sold in packs
    double spare_percent = 0;   // boards bought beyond the estimate, 0 to 100
    double unit_price = 0;      // yuan per square metre; 0: no price
    friend bool operator==(const quote_terms&, const quote_terms&) = default;
};

struct quote_line {
    double boards = 0;        // what the floor needs, before the spare
    double boards_bought = 0; // with the spare, rounded up to whole boards and packs
    double bought_area_m2 = 0;
    // Each of these is absent when its term is not set.
    std::optional<double> packs;
    std::optional<double> left_over;      // boards bought but not needed, when sold in packs
    std::optional<std::int64_t> cost_fen; // also absent when priced beyond max_cost_fen
    bool cost_beyond_limit = false;       // priced, but too much to be given exactly
};

// boards of the given size, a whole number.
quote_line quote_boards(double boards, double board_length_m, double board_width_m,
                        const quote_terms& terms);
// The count of an estimate ar has made.
quote_line quote(const job_state& job, const quote_terms& terms);

// A term as typed: plain digits with at most two decimals for the spare and
// the price, none for the pack size; blanks round it are ignored and an empty
// text is 0. Full-width digits and points count as in val_number. Anything else, or a value out of
// range, is refused.
std::optional<std::int64_t> read_pack_size(std::string_view text);
std::optional<double> read_spare_percent(std::string_view text);
std::optional<double> read_unit_price(std::string_view text);
// Millimetres as typed, with at most one decimal, from 0 to largest.
std::optional<double> read_millimetres(std::string_view text, double largest);

// Yuan to the fen, halves away from zero on the 15-digit decimal form (as
// the sheet writes money); nullopt for a negative amount or one beyond max_cost_fen.
std::optional<std::int64_t> fen_of(double yuan);
// The sum, or nullopt once it passes max_cost_fen.
std::optional<std::int64_t> fen_sum(std::int64_t a, std::int64_t b);
// Yuan with two decimals: "3942.12", "0.50".
std::string money_text(std::int64_t fen);
// The yuan of a whole number of fen, as JSON writes money.
double yuan_of(std::int64_t fen);
