// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The shape of one row as both layouts lay it: a first piece, whole boards,
// and a last piece; its end joints as a run of equal steps, and how close two
// rows' joints come, in constant time however long the rows. Internal to the
// cutting library; the pool of offcuts and the choice of rows are elsewhere.
#pragma once

#include <cstdint>

struct row_shape {
    double first;       // the first piece, up to where the row's first board ends
    bool first_whole;   // the first piece is a whole board
    std::int64_t whole; // whole boards after the first piece
    double last;        // the last piece, 0 for none
    bool last_whole;    // the last piece is within tolerance of a board (then counted in whole)

    std::int64_t pieces() const { return 1 + whole + (last > 0 ? 1 : 0); }
};

// A row of length along whose first board ends at first_end (0 < first_end
// <= board length), so that its joints lie first_end + k·board. Lengths within
// tol of a board count as whole, slivers within tol of nothing are dropped.
row_shape shape_of(double first_end, double along, double board, double tol);

// The end joints of a row: at start + k·step for 0 <= k < count.
struct joint_run {
    double start;
    std::int64_t count;
    double step;
};

joint_run joints_of(const row_shape& row, double board);

// The least distance between a joint of x and one of y; +infinity when
// either has none.
double joint_distance(const joint_run& x, const joint_run& y);

// How many joints of x lie closer than limit - tol to a joint of y.
std::int64_t joints_closer(const joint_run& x, const joint_run& y, double limit, double tol);
