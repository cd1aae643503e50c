// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// An outline's floor in a cutting plan's frame (mm along and across from its
// box's corner) cut into rows of runs, each run split where a wall inside its
// band changes the width covered; and the fewest boards such rows could take.
// Which pieces go where in the runs is the layouts' part.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/floor_region.h"
#include "core/outline.h"
#include "cutting/cut_plan.h"

// The outline's corners in the plan's frame: direction 1 lays the boards
// along x (the room's length), 0 along y.
std::vector<point_mm> plan_outline(const outline& shape, int direction);

// The floor inside plan corners as columns along, covering intervals across.
floor_region plan_floor(std::span<const point_mm> corners);

// Lengths this close count equal in a plan of these corners.
double plan_tolerance(std::span<const point_mm> corners);

struct band {
    double across_mm;
    double width_mm;
};

// A stretch of floor of one width: from start to end along, its strip from
// across_mm, width_mm wide.
struct run_part {
    double start_mm;
    double end_mm;
    double across_mm;
    double width_mm;
    friend bool operator==(const run_part&, const run_part&) = default;
};

// Between two parts of a run the floor goes on and the width covered
// changes. At an inner corner the parts share a side, so a piece may span
// it as a notched piece (its bounding rectangle less one notch); where both
// sides move it cannot.
enum class width_change { inner_corner, both_sides };

// Floor going on along a band from a wall to a wall, or to where it forks
// round a wall inside the band (each branch is a run of its own).
struct floor_run {
    std::vector<run_part> parts;       // in order along, each ending where the next starts
    std::vector<width_change> changes; // changes[k] between parts k and k + 1
};

struct floor_row {
    band place;
    std::vector<floor_run> runs; // in order of start along, then across
};

floor_row row_in_band(const floor_region& floor, const band& place, double tol);

// Bands of the board's width across [from, to], the rest ripped at the
// edges as the saving layout rips a rectangle's: one last row at least the
// minimum rip wide, else the first and the last sharing a board and the
// rest, else (min_rip_kept false) one last row of the rest.
struct edge_bands {
    std::vector<band> bands;
    bool min_rip_kept = true;
};

edge_bands bands_across(double from, double to, double board_width_mm, double min_rip_mm,
                        double tol);

// The floor less the gap at every wall, the walls round notches included,
// in such bands from where it starts across.
struct rows_of_runs {
    std::vector<floor_row> rows;
    bool min_rip_kept = true;
};

rows_of_runs outline_rows(std::span<const point_mm> corners, double gap_mm, double board_width_mm,
                          double min_rip_mm);

// A row in lengths of full boards: every part's length, a part narrower
// than a board counting only its share (as many strips of its width as one
// rip after another gets out of a board), as board_lower_bound counts a
// rectangle's rows.
double board_lengths(const floor_row& row, double board_width_mm, double board_length_mm,
                     double kerf_mm);

// The fewest boards any layout of these rows could use, notches aside.
std::int64_t rows_lower_bound(std::span<const floor_row> rows, double board_width_mm,
                              double board_length_mm, double kerf_mm);
