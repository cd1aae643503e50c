// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "core/quote.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/number_text.h"

namespace {

// ceil(n × m ÷ d) for whole n, m, d > 0, exact where n × m would overflow:
// n = a·d + b, so n × m ÷ d = a·m + b·m ÷ d with b·m small.
std::int64_t ceil_of_product_over(std::int64_t n, std::int64_t m, std::int64_t d) {
    const std::int64_t a = n / d;
    const std::int64_t b = n % d;
    return a * m + (b * m + d - 1) / d;
}

// Digits, then at most `decimals` digits after a point; blanks round it ignored.
// Full-width forms read as in the room and board fields.
std::optional<double> read_decimal(std::string_view typed, int decimals, double largest) {
    const std::string ascii = halfwidth_number_text(typed);
    std::string_view text = ascii;
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return 0.0;
    }
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    const auto all_digits = [](std::string_view s) {
        return s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!all_digits(whole) || !all_digits(fraction) || (whole.empty() && fraction.empty()) ||
        static_cast<int>(fraction.size()) > decimals) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !(value <= largest)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

quote_line quote_boards(double boards, double board_length_m, double board_width_m,
                        const quote_terms& terms) {
    quote_line line;
    line.boards = boards;
    const auto needed = static_cast<std::int64_t>(boards);
    // In hundredths of a percent the spare is whole, so a count that comes
    // out even is not pushed up by a rounding error.
    const auto spare = static_cast<std::int64_t>(std::llround(terms.spare_percent * 100));
    const std::int64_t per_pack = terms.pack_size > 0 ? terms.pack_size : 1;
    // ceil(ceil(x) / p) = ceil(x / p): rounding the spare up first changes no pack count.
    const std::int64_t packs = ceil_of_product_over(needed, 10'000 + spare, 10'000 * per_pack);
    const std::int64_t bought = packs * per_pack;
    line.boards_bought = static_cast<double>(bought);
    if (terms.pack_size > 0) {
        line.packs = static_cast<double>(packs);
        line.left_over = static_cast<double>(bought - needed);
    }
    // In the estimate's own order, so that buying exactly the estimate costs
    // exactly its area.
    line.bought_area_m2 = line.boards_bought * board_length_m * board_width_m;
    if (terms.unit_price > 0) {
        line.cost_fen = fen_of(line.bought_area_m2 * terms.unit_price);
        line.cost_beyond_limit = !line.cost_fen;
    }
    return line;
}

quote_line quote(const job_state& job, const quote_terms& terms) {
    return quote_boards(job.board_count, job.board_length_m, job.board_width_m, terms);
}

std::optional<std::int64_t> read_pack_size(std::string_view text) {
    const auto value = read_decimal(text, 0, static_cast<double>(max_pack_size));
    return value ? std::optional<std::int64_t>(static_cast<std::int64_t>(*value)) : std::nullopt;
}

std::optional<double> read_spare_percent(std::string_view text) {
    return read_decimal(text, 2, max_spare_percent);
}

std::optional<double> read_unit_price(std::string_view text) {
    return read_decimal(text, 2, max_unit_price);
}

std::optional<double> read_millimetres(std::string_view text, double largest) {
    return read_decimal(text, 1, largest);
}

std::optional<std::int64_t> fen_of(double yuan) {
    if (!(yuan >= 0 && yuan < static_cast<double>(max_cost_fen) / 100)) {
        return std::nullopt;
    }
    std::int64_t fen = 0;
    for (const char c : format_number(yuan, "0.00")) {
        if (c != '.') {
            fen = fen * 10 + (c - '0');
        }
    }
    return fen < max_cost_fen ? std::optional(fen) : std::nullopt;
}

std::optional<std::int64_t> fen_sum(std::int64_t a, std::int64_t b) {
    return a < max_cost_fen - b ? std::optional(a + b) : std::nullopt;
}

std::string money_text(std::int64_t fen) {
    std::string cents = std::to_string(fen % 100);
    return std::to_string(fen / 100) + (cents.size() == 1 ? ".0" : ".") + cents;
}

double yuan_of(std::int64_t fen) {
    return static_cast<double>(fen) / 100;
}
