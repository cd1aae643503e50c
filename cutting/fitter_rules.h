// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The fitter's six rules in millimetres, their defaults and ranges, and one
// table of them that the dialog, the command line and the layouts all read.
// Reading the rules from texts or widgets is left to their callers.
#pragma once

#include <array>

struct fitter_rules {
    double gap_mm = 10;         // left free at every wall
    double kerf_mm = 3;         // lost at every cut, crosscut or rip
    double min_piece_mm = 300;  // no cut piece in a row shorter
    double min_offset_mm = 300; // end joints of neighbouring rows at least this far apart
    double h_joint_mm = 100;    // end joints of rows two apart at least this far apart; 0 off
    double min_rip_mm = 50;     // the first and the last row at least this wide
    friend bool operator==(const fitter_rules&, const fitter_rules&) = default;
};

// What bounds a rule from above.
enum class rule_upper { fixed, board_length, board_width };

struct rule_info {
    double fitter_rules::*field;
    const char* key;         // short name, also the JSON name of a rule left unkept
    const char* option;      // command-line option
    const char* caption;     // the dialog's field caption, UTF-8
    const char* description; // what the rule does, for the command line's help
    double default_mm;
    double lower_mm;
    rule_upper upper;
    double fixed_upper_mm; // the upper limit when upper is fixed
};

inline constexpr std::array<rule_info, 6> fitter_rule_table{{
    {&fitter_rules::gap_mm, "gap", "--gap", "伸缩缝", "Expansion gap left free at every wall", 10,
     0, rule_upper::fixed, 50},
    {&fitter_rules::kerf_mm, "kerf", "--kerf", "锯缝", "Saw kerf lost at every cut", 3, 0,
     rule_upper::fixed, 10},
    {&fitter_rules::min_piece_mm, "min_piece", "--min-piece", "最短料", "Shortest piece in a row",
     300, 0, rule_upper::board_length, 0},
    {&fitter_rules::min_offset_mm, "min_offset", "--min-offset", "错缝距离",
     "Least distance between end joints of neighbouring rows", 300, 0, rule_upper::board_length, 0},
    {&fitter_rules::h_joint_mm, "h_joint", "--h-joint", "防H缝",
     "Least distance between end joints of rows two apart, 0 for none", 100, 0,
     rule_upper::board_length, 0},
    {&fitter_rules::min_rip_mm, "min_rip", "--min-rip", "最窄条", "Narrowest first and last row",
     50, 0, rule_upper::board_width, 0},
}};

// The highest value the rule accepts for boards of this size.
double upper_limit(const rule_info& rule, double board_width_mm, double board_length_mm);

// The first rule of the table whose value lies outside its range (or is not
// a number), nullptr when all are in range.
const rule_info* rule_out_of_range(const fitter_rules& rules, double board_width_mm,
                                   double board_length_mm);

// The table's row with this key, nullptr for none.
const rule_info* rule_by_key(const char* key);
