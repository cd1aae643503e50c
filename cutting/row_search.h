// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The search of the saving layout over rows given as runs along a floor: every
// run is filled with whole boards and cut pieces, any number in any order, so
// that the fewest boards are bought, each offcut kept for any later row of
// any floor searched together. Which rows a floor has, and numbering the
// boards, are left to the layouts and to row_packing.h.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A stretch of a row between walls, along the row in the plan's frame, mm.
struct run_mm {
    double start;
    double end;
};

struct search_row {
    double width_mm;
    double across_mm;         // where the row's band starts, for placing its pieces
    std::vector<run_mm> runs; // in order along the row, apart or touching
    // A stretch that whole boards alone may cover, no cut piece reaching
    // into it: where a long row searched shortened gets its boards back.
    std::optional<run_mm> whole_boards_only = std::nullopt;
};

// No cut piece is made shorter, whatever the minimum piece: under a
// millimetre a piece is sawdust, and no fitter lays one.
inline constexpr double shortest_cut_mm = 1;

// The rules a floor's rows keep; a rule given up is eased or 0. A joint at a
// run's end is a wall, no joint, unless the next run starts there: runs that
// touch (where an outline's floor changes width) meet in a joint wherever
// their pieces go. The minimum piece holds except in a run shorter than it,
// which takes one piece.
struct rules_in_force {
    double min_piece_mm = 0;
    double min_offset_mm = 0; // between joints of neighbouring rows
    double h_joint_mm = 0;    // between joints of rows two apart
    friend bool operator==(const rules_in_force&, const rules_in_force&) = default;
};

// Rows in laying order, each the neighbour of the one before: a room, or a
// floor of any right-angled outline.
struct search_floor {
    rules_in_force rules;
    std::vector<search_row> rows;
    // The rows are a block laid again and again, so the last rows also
    // neighbour the first (with four rows or more).
    bool repeated = false;
};

struct board_stock {
    double width_mm;
    double length_mm;
    double kerf_mm;
};

// A piece of a run: one cut piece, or count whole boards (length_mm the
// board's length).
struct laid_piece {
    double length_mm;
    std::int64_t count;
};

// A row's pieces, run by run, each run's in order along it.
using laid_row = std::vector<std::vector<laid_piece>>;

struct search_limits {
    // Candidate rows weighed in all, over every variant of the search: this
    // alone decides the plan.
    std::int64_t work;
    // A safety stop: past it the rows left are chosen greedily.
    std::chrono::steady_clock::time_point stop;
};

struct searched_rows {
    // False when no rows the search tried keep the floors' rules.
    bool found = false;
    std::vector<std::vector<laid_row>> floors; // each floor's rows, as given
    std::int64_t boards = 0;                   // as row_packing lays the rows
    bool stopped_by_clock = false;
};

// The rows of every floor filled, the offcuts of all shared. Runs must lie
// within their rows in order, and rows must have at least one run.
//
// Rows are laid one after another for many partial plans at once, each
// ranked by the boards it has bought less what its kept offcuts can still
// save, counted at most up to what the rows left must cut: never more than
// the boards the plan will end with. The plan returned is the one whose rows
// the packing lays with the fewest boards, counted exactly; deterministic
// for the same floors, board and work.
searched_rows search_rows(std::span<const search_floor> floors, const board_stock& stock,
                          const search_limits& limits);
