// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/cut_plan_json.h"

#include <cmath>
#include <cstdio>

namespace {

// To a tenth, "910" or "455.5".
std::string number(double x) {
    double tenths = std::round(x * 10);
    if (tenths == 0) {
        tenths = 0; // no "-0"
    }
    char text[64];
    if (std::fmod(tenths, 10) == 0) {
        std::snprintf(text, sizeof text, "%.0f", tenths / 10);
    } else {
        std::snprintf(text, sizeof text, "%.1f", tenths / 10);
    }
    return text;
}

std::string whole(std::int64_t n) {
    return std::to_string(n);
}

const char* pattern_name(const cut_plan& plan) {
    if (plan.layout == layout_kind::saving) {
        return "null";
    }
    switch (plan.pattern) {
    case 2:
        return "\"1/2\"";
    case 3:
        return "\"1/3\"";
    case 4:
        return "\"1/4\"";
    default:
        return "\"random\"";
    }
}

} // namespace

std::string cut_plan_json(const cut_plan& plan) {
    const fitter_rules& r = plan.rules;
    std::string j;
    j += "{\n";
    j += "  \"format\": 1,\n";
    j += std::string("  \"layout\": ") +
         (plan.layout == layout_kind::drawn ? "\"drawn\"" : "\"saving\"") + ",\n";
    j += std::string("  \"pattern\": ") + pattern_name(plan) + ",\n";
    j += std::string("  \"direction\": ") +
         (plan.direction == 1 ? "\"vertical\"" : "\"horizontal\"") + ",\n";
    j += "  \"room_mm\": {\"length\": " + number(plan.room_length_mm) +
         ", \"width\": " + number(plan.room_width_mm) + "},\n";
    j += "  \"board_mm\": {\"width\": " + number(plan.board_width_mm) +
         ", \"length\": " + number(plan.board_length_mm) + "},\n";
    j += "  \"rules\": {\"gap_mm\": " + number(r.gap_mm) + ", \"kerf_mm\": " + number(r.kerf_mm) +
         ", \"min_piece_mm\": " + number(r.min_piece_mm) +
         ", \"min_offset_mm\": " + number(r.min_offset_mm) +
         ", \"h_joint_mm\": " + number(r.h_joint_mm) + ", \"min_rip_mm\": " + number(r.min_rip_mm) +
         "},\n";
    j += "  \"laid_mm\": {\"along\": " + number(plan.along_mm) +
         ", \"across\": " + number(plan.across_mm) + "},\n";
    if (plan.rows.empty()) {
        j += "  \"rows\": [],\n";
    } else {
        j += "  \"rows\": [\n";
        for (std::size_t i = 0; i < plan.rows.size(); ++i) {
            const cut_row& row = plan.rows[i];
            j += "    {\"width_mm\": " + number(row.width_mm) + ", \"pieces\": [\n";
            for (std::size_t p = 0; p < row.pieces.size(); ++p) {
                j += "      {\"board\": " + whole(row.pieces[p].board) +
                     ", \"length_mm\": " + number(row.pieces[p].length_mm) + "}";
                j += p + 1 < row.pieces.size() ? ",\n" : "\n";
            }
            j += i + 1 < plan.rows.size() ? "    ]},\n" : "    ]}\n";
        }
        j += "  ],\n";
    }
    j += "  \"boards\": " + whole(plan.boards) + ",\n";
    j += "  \"lower_bound\": " + whole(plan.lower_bound) + ",\n";
    j += "  \"rule_breaks\": " + whole(plan.rule_breaks) + ",\n";
    j += "  \"waste_percent\": " + number(waste_percent(plan)) + ",\n";
    j += std::string("  \"listed\": ") + (plan.listed ? "true" : "false") + ",\n";
    j += "  \"unkept_rules\": [";
    for (std::size_t i = 0; i < plan.unkept_rules.size(); ++i) {
        j += (i ? ", \"" : "\"") + plan.unkept_rules[i] + "\"";
    }
    j += "]\n}\n";
    return j;
}
