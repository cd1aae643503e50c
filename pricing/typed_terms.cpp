// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "pricing/typed_terms.h"

#include <charconv>
#include <cmath>

namespace {

bool blank(std::string_view text) {
    // An empty text counts as blank too, since nothing is found.
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// "95", "92.5": a board's measure as the refusal names it.
std::string measure(double mm) {
    // The measure is rounded to one decimal first, so 92.46 mm becomes 92.5 and then "92.5".
    return term_text(std::round(mm * 10) / 10);
}

// Any field other than the pack size and the spare is taken as the unit price.
term_refusal shop_refusal(std::size_t field) {
    switch (field) {
    case pack_size_field:
        return {field, "a whole number of boards from 0 to 100000",
                "每包块数须为 0 到 100000 的整数（0 表示不按包出售）。"};
    case spare_percent_field:
        return {field, "a percentage from 0 to 100 with at most two decimals",
                "备用须为 0 到 100 之间的数，最多两位小数。"};
    default:
        return {field, "yuan per square metre from 0 to 1000000 with at most two decimals",
                "单价须为 0 到 1000000 之间的数，最多两位小数（0 表示不计价）。"};
    }
}

// A rule bounded by a board names that board, and in a job its room.
term_refusal rule_refusal(std::size_t field, const board_bounds& board) {
    // Only rule fields reach here, so their rule pointer is set.
    const rule_info& rule = *term_fields[field].rule;
    const double largest = upper_limit(rule, board.width_mm, board.length_mm);
    std::string accepts =
        "millimetres from 0 to " + term_text(largest) + " with at most one decimal";
    std::string chinese = std::string(rule.caption) + "须为 0 到 " + term_text(largest) +
                          " 毫米之间的数，最多一位小数";
    const auto name_board = [&](const char* english_side, const char* chinese_side,
                                const std::string& room) {
        accepts += std::string(" (the ") + english_side + " board is " + measure(largest) + " mm";
        chinese += std::string("（") + chinese_side + measure(largest) + " 毫米";
        if (!room.empty()) {
            accepts += ", in " + room;
            chinese += "：" + room;
        }
        accepts += ")";
        chinese += "）";
    };
    // Only rules bounded by a board's length or width get the board, and its room when it has one;
    // any other rule's refusal names just the range.
    if (rule.upper == rule_upper::board_length) {
        name_board("shortest", "最短的地板长 ", board.shortest_room);
    } else if (rule.upper == rule_upper::board_width) {
        name_board("narrowest", "最窄的地板宽 ", board.narrowest_room);
    }
    return {field, accepts, chinese + "。"};
}

} // namespace

// Rule fields map onto rules by their offset, so field 3 is rules[0]; at() throws for a field past
// the last rule.
std::string& text_of(typed_terms& terms, std::size_t field) {
    switch (field) {
    case pack_size_field:
        return terms.pack_size;
    case spare_percent_field:
        return terms.spare_percent;
    case unit_price_field:
        return terms.unit_price;
    default:
        return terms.rules.at(field - first_rule_field);
    }
}

const std::string& text_of(const typed_terms& terms, std::size_t field) {
    // This overload reuses the mutable one and only hands back a const reference.
    return text_of(const_cast<typed_terms&>(terms), field);
}

// A blank rule is taken because it stands for the rule's default, while the rule's upper limit
// comes from the given boards.
std::optional<term_refusal> refusal_of(std::size_t field, std::string_view text,
                                       const board_bounds& board) {
    bool taken = false;
    switch (field) {
    case pack_size_field:
        taken = read_pack_size(text).has_value();
        break;
    case spare_percent_field:
        taken = read_spare_percent(text).has_value();
        break;
    case unit_price_field:
        taken = read_unit_price(text).has_value();
        break;
    default: {
        const rule_info& rule = *term_fields[field].rule;
        taken = blank(text) ||
                read_millimetres(text, upper_limit(rule, board.width_mm, board.length_mm));
    }
    }
    if (taken) {
        return std::nullopt;
    }
    // Shop fields come before first_rule_field, so this index picks which kind of refusal is made.
    return field < first_rule_field ? shop_refusal(field) : rule_refusal(field, board);
}

// Every field is checked first, so all refusals are listed at once. Then only fields without a
// refusal are read into the terms.
terms_read read_terms(const typed_terms& typed, const board_bounds& board) {
    terms_read read;
    for (std::size_t field = 0; field < term_fields.size(); ++field) {
        if (auto refused = refusal_of(field, text_of(typed, field), board)) {
            read.refused.push_back(std::move(*refused));
        }
    }
    const auto taken = [&](std::size_t field) {
        for (const term_refusal& r : read.refused) {
            if (r.field == field) {
                return false;
            }
        }
        return true;
    };
    if (taken(pack_size_field)) {
        // A taken text that reads to no value counts as 0.
        read.terms.pack_size = read_pack_size(typed.pack_size).value_or(0);
    }
    if (taken(spare_percent_field)) {
        read.terms.spare_percent = read_spare_percent(typed.spare_percent).value_or(0);
    }
    if (taken(unit_price_field)) {
        read.terms.unit_price = read_unit_price(typed.unit_price).value_or(0);
    }
    for (std::size_t i = 0; i < fitter_rule_table.size(); ++i) {
        const std::string& text = typed.rules[i];
        if (!blank(text) && taken(first_rule_field + i)) {
            // The board's limit was already checked in refusal_of, so here the number is read with
            // no upper bound. A blank rule leaves the rules' default in place.
            read.rules.*fitter_rule_table[i].field = *read_millimetres(text, INFINITY);
        }
    }
    return read;
}

// An empty text means not set, so base keeps its own: with base pack size "20" and given "", the
// result keeps "20".
typed_terms over(typed_terms base, const typed_terms& given) {
    for (std::size_t field = 0; field < term_fields.size(); ++field) {
        if (!text_of(given, field).empty()) {
            text_of(base, field) = text_of(given, field);
        }
    }
    return base;
}

// The value is printed with two decimals, then trailing zeros and a bare point are cut: 5.50 gives
// "5.5" and 5.00 gives "5".
std::string term_text(double value) {
    char text[64];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2).ptr;
    std::string out(text, end);
    while (out.back() == '0') {
        out.pop_back();
    }
    if (out.back() == '.') {
        out.pop_back();
    }
    return out;
}
