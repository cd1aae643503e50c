// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Where the window's drawing puts its strips across the room and where each
// strip's first board ends, shared by the drawn layouts of rectangles and of
// outlines. Internal to the cutting library; what is laid in a strip is theirs.
#pragma once

#include <cstdint>

#include "cutting/drawn_layout.h"

struct drawn_frame {
    double S; // across the strips, mm
    double T; // along the boards, mm
    double bw;
    double bl;
    double tol;
    friend bool operator==(const drawn_frame&, const drawn_frame&) = default;
};

// Where strip k's first board ends, from the drawing's laying rules.
class first_board_ends {
  public:
    first_board_ends(const drawn_frame& f, int pattern) : f_(f), pattern_(pattern), next_(f.bl) {}

    double next();

    friend bool operator==(const first_board_ends&, const first_board_ends&) = default;

  private:
    drawn_frame f_;
    int pattern_;
    double next_;
    bool odd_ = false;
};

// The strips of full width and where the last strip starts, as the drawing
// adds up s += board width while s <= S: a strip is full where the next sum
// stays within S. Fast jumps over runs of sums whose rounding is the same,
// which is exact: within one binade the sum rounds to s plus the board width
// rounded to that binade's unit, unless that rounding is a tie.
struct strip_starts {
    std::int64_t full;
    double last;
};

strip_starts count_strips(double S, double bw, drawn_count how);
