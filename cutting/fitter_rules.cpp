// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/fitter_rules.h"

#include <cstring>

// A fixed bound falls out of the switch to fixed_upper_mm; the others follow the board, so min_rip
// accepts up to the board's width and min_piece up to its length.
double upper_limit(const rule_info& rule, double board_width_mm, double board_length_mm) {
    switch (rule.upper) {
    case rule_upper::board_length:
        return board_length_mm;
    case rule_upper::board_width:
        return board_width_mm;
    case rule_upper::fixed:
        break;
    }
    return rule.fixed_upper_mm;
}

const rule_info* rule_out_of_range(const fitter_rules& rules, double board_width_mm,
                                   double board_length_mm) {
    for (const rule_info& rule : fitter_rule_table) {
        // Reads the rule's field through its member pointer, in table order, so a bad gap is
        // reported before a bad kerf.
        const double v = rules.*rule.field;
        // Written so that NaN fails too.
        if (!(v >= rule.lower_mm && v <= upper_limit(rule, board_width_mm, board_length_mm))) {
            return &rule;
        }
    }
    return nullptr;
}

const rule_info* rule_by_key(const char* key) {
    for (const rule_info& rule : fitter_rule_table) {
        // An exact, case-sensitive match; the first row with the key wins.
        if (std::strcmp(rule.key, key) == 0) {
            return &rule;
        }
    }
    return nullptr;
}
