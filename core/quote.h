// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// What to buy in the shop and what it costs: whole packs with a spare share,
// the boards left over, and the price of the area bought, from an estimate ar
// has made. Where the terms come from (a dialog, the command line) is not
// this part's business; which texts they may be read from is.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/job_state.h"

// The largest values the terms take; anything beyond is refused.
inline constexpr std::int64_t max_pack_size = 100'000;
inline constexpr double max_spare_percent = 100;
inline constexpr double max_unit_price = 1'000'000; // yuan per square metre

struct quote_terms {
    std::int64_t pack_size = 0; // boards per pack; 0: not sold in packs
    double spare_percent = 0;   // boards bought beyond the estimate, 0 to 100
    double unit_price = 0;      // yuan per square metre; 0: no price
};

// Each figure is absent when its term is not set.
struct quote_line {
    std::optional<double> packs;
    std::optional<double> left_over; // boards bought but not needed
    std::optional<double> cost;      // yuan, to the cent
};

quote_line quote(const job_state& job, const quote_terms& terms);

// A term as typed: plain digits with at most two decimals for the spare and
// the price, none for the pack size; blanks round it are ignored and an empty
// text is 0. Anything else, or a value out of range, is refused.
std::optional<std::int64_t> read_pack_size(std::string_view text);
std::optional<double> read_spare_percent(std::string_view text);
std::optional<double> read_unit_price(std::string_view text);

// Yuan with two decimals, halves away from zero: "3942.12", "0.50".
std::string money_text(double yuan);
