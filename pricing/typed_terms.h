// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The quote's terms as a person types them, in one record that the quote
// dialog, the job window, the job file, the settings and the command line all
// keep: the shop's pack size, spare and price, and the fitter's six rules.
// What each text means and why one is refused is read here; where the texts
// come from and how a refusal shows are the front ends' part.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/quote.h"
#include "cutting/fitter_rules.h"

// Texts as typed, UTF-8; an empty text is a term not set: none for the
// shop's terms, the default for a rule.
struct typed_terms {
    std::string pack_size;
    std::string spare_percent;
    std::string unit_price;
    std::array<std::string, fitter_rule_table.size()> rules; // in the rules' table order
    friend bool operator==(const typed_terms&, const typed_terms&) = default;
};

// The nine fields, the shop's three and then the rules, in the job file's order.
struct term_field {
    std::string_view key;     // in the job file and the settings
    std::string_view caption; // the dialog's and the job window's, UTF-8
    std::string_view option;  // on the command line
    const rule_info* rule;    // nullptr for the shop's terms
};

inline constexpr std::size_t pack_size_field = 0;
inline constexpr std::size_t spare_percent_field = 1;
inline constexpr std::size_t unit_price_field = 2;
inline constexpr std::size_t first_rule_field = 3;
inline constexpr std::array<term_field, first_rule_field + fitter_rule_table.size()> term_fields{{
    {"pack_size", "每包块数", "--pack-size", nullptr},
    {"spare_percent", "备用 %", "--spare", nullptr},
    {"unit_price", "单价 元/平方米", "--price", nullptr},
    {"gap_mm", "伸缩缝 毫米", "--gap", &fitter_rule_table[0]},
    {"kerf_mm", "锯缝 毫米", "--kerf", &fitter_rule_table[1]},
    {"min_piece_mm", "最短料 毫米", "--min-piece", &fitter_rule_table[2]},
    {"min_offset_mm", "错缝距离 毫米", "--min-offset", &fitter_rule_table[3]},
    {"h_joint_mm", "防H缝 毫米", "--h-joint", &fitter_rule_table[4]},
    {"min_rip_mm", "最窄条 毫米", "--min-rip", &fitter_rule_table[5]},
}};

std::string& text_of(typed_terms& terms, std::size_t field);
const std::string& text_of(const typed_terms& terms, std::size_t field);

// The boards every rule must suit: the narrowest and the shortest of a job's
// rooms (or the one room's), and the room each belongs to ("" for a single
// room), so that a refusal can name the board.
struct board_bounds {
    double width_mm = 0;
    double length_mm = 0;
    std::string narrowest_room;
    std::string shortest_room;
};

// Why a text is not taken: what the field takes, in English for a line that
// names the field its own way ("--pack-size takes …"), and in Chinese as a
// sentence of its own.
struct term_refusal {
    std::size_t field;
    std::string accepts; // "a whole number of boards from 0 to 100000"
    std::string chinese; // "每包块数须为 0 到 100000 的整数（0 表示不按包出售）。"
};

// One text of a field: nullopt when it is taken.
std::optional<term_refusal> refusal_of(std::size_t field, std::string_view text,
                                       const board_bounds& board);

// What the texts stand for: a refused text counts as none (the shop's terms)
// or as the default (a rule), and is listed among the refusals, never taken
// in silence.
struct terms_read {
    quote_terms terms;
    fitter_rules rules;
    std::vector<term_refusal> refused;
};
terms_read read_terms(const typed_terms& typed, const board_bounds& board);

// given's texts, where not empty, in place of base's.
typed_terms over(typed_terms base, const typed_terms& given);

// A value as its field shows it: "5", "5.5", "120.25".
std::string term_text(double value);
