// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The measures of a rectangular floor that prove one of the fitter's rules
// cannot hold, each said in one line in English and in Chinese. What the
// layout keeps in place of a rule given up is saving_layout's choice.
#pragma once

#include <optional>

#include "cutting/cut_plan.h"

// The floor inside the gap: along and across the boards, mm.
struct laid_floor {
    double along_mm;
    double across_mm;
};

// No floor is left inside a gap at every wall.
std::optional<rule_reason> gap_leaves_no_floor(double room_along_mm, double room_across_mm,
                                               double gap_mm);

// No floor of an outline is left inside a gap at every wall: every part of
// it is narrower than two gaps.
rule_reason gap_leaves_no_outline_floor(double gap_mm);

// Where an outline's floor forks round a wall inside a row, the branches
// are laid alike piece for piece, and a branch going on past where the
// other starts or ends is cut there: a piece there may be shorter than
// min_piece_mm.
rule_reason fork_cuts_a_strip(double min_piece_mm);

// The two edge rows, the widest equal pair, stay under the minimum rip:
// widest_edge_mm is each one's width (the whole floor when one row is all).
rule_reason rip_too_narrow(double across_mm, double board_width_mm, double widest_edge_mm,
                           double min_rip_mm);

// No number of pieces from min_piece_mm to a board's length adds up to a row.
std::optional<rule_reason> pieces_cannot_fill(double along_mm, double board_mm,
                                              double min_piece_mm);

// Every row has a joint within one stretch narrower than apart_mm, so rows
// apart (neighbours for the offset, two apart for the H-joint rule) cannot
// keep their joints that far apart. Rows holds how many rows there are.
std::optional<rule_reason> joints_in_one_stretch(double along_mm, double board_mm,
                                                 double min_piece_mm, double apart_mm,
                                                 std::int64_t rows, bool two_apart);

// Every row has a joint at least apart_mm from both walls, and a row beside
// it would need a piece of 2·apart_mm over it, longer than a board.
std::optional<rule_reason> apart_longer_than_half_a_board(double along_mm, double board_mm,
                                                          double apart_mm, std::int64_t rows,
                                                          bool two_apart);

// Joints offset_mm apart from row to row, offset_mm being half a board or
// more, leave a row's neighbour its joints exactly offset_mm either side of
// each of the row's own, so rows two apart share joints and cannot keep
// them h_joint_mm apart.
std::optional<rule_reason> two_apart_share_joints(double along_mm, double board_mm,
                                                  double offset_mm, double h_joint_mm,
                                                  std::int64_t rows);

// No rows were found keeping the rule with the others: the search's word,
// with the measures it worked with.
rule_reason no_rows_found(const char* key, double along_mm, double board_mm, double value_mm);
