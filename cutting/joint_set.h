// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A row's end joints as runs a board apart, so that a row of any length is a
// few numbers, and where the next row's joints may go given the rows beside
// it. Internal to the cutting library; which rows to lay is row_search's.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "cutting/row_shape.h"

// A row's joints in order along it, every run stepping one board length.
using joint_set = std::vector<joint_run>;

// Appends count joints from start a board apart, continuing the last run
// where they follow on from it.
void add_joints(joint_set& set, double start, std::int64_t count, double board, double tol);

// A row beside the one being laid: its joints and the least distance the new
// row's joints keep from them.
struct joint_neighbour {
    const joint_set* joints;
    double apart_mm;
};

struct window_mm {
    double lo;
    double hi;
};

// Where a joint of the row being laid may lie: at least apart_mm from every
// joint of every neighbour (within tol). The neighbours' runs must step one
// board length.
class joint_windows {
  public:
    joint_windows(std::span<const joint_neighbour> neighbours, double board_mm, double tol);

    bool allowed(double x) const;

    // The stretches of [lo, hi] where a joint may lie, in order, appended to out.
    void windows(double lo, double hi, std::vector<window_mm>& out);

    // Whether pieces of min_piece_mm to a board's length, joints allowed,
    // can fill [start, end] (a stretch shorter than min_piece_mm in one
    // piece), however many pieces it takes.
    bool fillable(double start, double end, double min_piece_mm);

    // The most whole boards, up to limit, that can follow a joint at x: their
    // joints x + j·board for j = 1..k all allowed.
    std::int64_t whole_boards_from(double x, std::int64_t limit) const;

  private:
    void close_around(double lo, double hi, std::vector<window_mm>& closed) const;

    std::span<const joint_neighbour> neighbours_;
    double board_;
    double tol_;
    // Where no joint may lie, merged and in order, when the neighbours have
    // few enough joints to list; else worked out from their runs each time.
    bool listed_ = false;
    std::vector<window_mm> closed_;
    std::vector<window_mm> scratch_;
    std::vector<window_mm> open_;  // for fillable: the windows
    std::vector<window_mm> reach_; // and the joints reached
};
