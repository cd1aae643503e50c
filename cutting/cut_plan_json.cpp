// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/cut_plan_json.h"

namespace {

// To a tenth, as lengths are written: also the waste in %.
std::string number(double x) {
    // Lengths, places and the waste share one form: a tenth, a point, no trailing ".0".
    return millimetre_text(x);
}

std::string corner(const point_mm& p) {
    return "{\"along\": " + number(p.along) + ", \"across\": " + number(p.across) + "}";
}

// The notch key is added only for a notched piece, so a reader must take it as optional.
std::string piece_text(const cut_piece& piece) {
    std::string j = "{\"board\": " + std::to_string(piece.board) +
                    ", \"length_mm\": " + number(piece.length_mm) +
                    ", \"along_mm\": " + number(piece.along_mm) +
                    ", \"across_mm\": " + number(piece.across_mm) +
                    ", \"width_mm\": " + number(piece.width_mm);
    if (piece.notch) {
        const notch_mm& n = *piece.notch;
        j += ", \"notch\": {\"along_mm\": " + number(n.along) +
             ", \"across_mm\": " + number(n.across) + ", \"length_mm\": " + number(n.length) +
             ", \"width_mm\": " + number(n.width) + "}";
    }
    return j + "}";
}

// Counts are written as integers, unrounded.
std::string whole(std::int64_t n) {
    return std::to_string(n);
}

// Returned texts carry their own JSON quotes, or none for null, so they can be spliced in as they
// stand. Any pattern but 2 to 4 is written "random".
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

// Appended in the key order fixed by the header; each line but the object's last ends in a comma.
std::string cut_plan_json(const cut_plan& plan) {
    const fitter_rules& r = plan.rules;
    std::string j;
    j += "{\n";
    j += "  \"format\": 1,\n";
    // The std::string makes the + join texts; two bare string literals cannot be added together.
    j += std::string("  \"layout\": ") +
         (plan.layout == layout_kind::drawn ? "\"drawn\"" : "\"saving\"") + ",\n";
    j += std::string("  \"pattern\": ") + pattern_name(plan) + ",\n";
    // Direction 1 is "vertical"; every other value is written "horizontal".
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
    j += "  \"outline_mm\": [";
    for (std::size_t i = 0; i < plan.outline_mm.size(); ++i) {
        // A separator before every corner but the first.
        j += (i ? ", " : "") + corner(plan.outline_mm[i]);
    }
    j += "],\n";
    // A plan with no rows, as an unlisted one, gets "[]" on a single line.
    if (plan.rows.empty()) {
        j += "  \"rows\": [],\n";
    } else {
        j += "  \"rows\": [\n";
        for (std::size_t i = 0; i < plan.rows.size(); ++i) {
            const cut_row& row = plan.rows[i];
            j += "    {\"width_mm\": " + number(row.width_mm) +
                 ", \"across_mm\": " + number(row.across_mm) + ", \"pieces\": [\n";
            for (std::size_t p = 0; p < row.pieces.size(); ++p) {
                j += "      " + piece_text(row.pieces[p]);
                // A comma after each piece but the last, since JSON takes no trailing comma.
                j += p + 1 < row.pieces.size() ? ",\n" : "\n";
            }
            j += i + 1 < plan.rows.size() ? "    ]},\n" : "    ]}\n";
        }
        j += "  ],\n";
    }
    j += "  \"boards\": " + whole(plan.boards) + ",\n";
    j += "  \"lower_bound\": " + whole(plan.lower_bound) + ",\n";
    j += "  \"rule_breaks\": " + whole(plan.rule_breaks) + ",\n";
    // The waste is worked out here from the boards and the laid area; the plan does not store it.
    j += "  \"waste_percent\": " + number(waste_percent(plan)) + ",\n";
    j += std::string("  \"listed\": ") + (plan.listed ? "true" : "false") + ",\n";
    j += "  \"unkept_rules\": [";
    for (std::size_t i = 0; i < plan.unkept_rules.size(); ++i) {
        j += (i ? ", " : "") + json_string(plan.unkept_rules[i]);
    }
    j += "],\n";
    j += "  \"unkept_reasons\": [";
    for (std::size_t i = 0; i < plan.unkept_reasons.size(); ++i) {
        // Only the English line of each reason is written, in the same order as unkept_rules.
        j += (i ? ", " : "") + json_string(plan.unkept_reasons[i].english);
    }
    // The last key takes no comma; the object closes and the text ends in a newline.
    j += "]\n}\n";
    return j;
}

std::string json_string(const std::string& text) {
    std::string j = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            j += '\\';
            j += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr char hex[] = "0123456789abcdef";
            j += "\\u00";
            j += hex[(c >> 4) & 0xF];
            j += hex[c & 0xF];
        } else {
            j += c;
        }
    }
    return j + "\"";
}
