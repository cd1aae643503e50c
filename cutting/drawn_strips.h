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

// Lengths as whole numbers of a decimal unit, where the room's length and
// the board's are: then the random stagger's first-board ends are worked
// out exactly, and come back to a value already met within a board's
// length in units, so that a repeat of the laying is found however long
// the rows (1000 km of 91.3 mm boards). Otherwise none, and the ends are
// worked out in floating point.
struct exact_units {
    double per_mm = 0; // 10^decimals, 0 for none
    std::int64_t along = 0;
    std::int64_t board = 0;
    friend bool operator==(const exact_units&, const exact_units&) = default;
};

exact_units exact_units_of(double along_mm, double board_mm);

// Where strip k's first board ends, from the drawing's laying rules.
class first_board_ends {
  public:
    first_board_ends(const drawn_frame& f, int pattern)
        : f_(f), pattern_(pattern), units_(exact_units_of(f.T, f.bl)), next_(f.bl),
          next_units_(units_.board) {}

    double next();

    friend bool operator==(const first_board_ends&, const first_board_ends&) = default;

  private:
    // The same in whole units, the tolerance as in millimetres.
    std::int64_t next_in_units(std::int64_t end) const;

    drawn_frame f_;
    int pattern_;
    exact_units units_;
    double next_;
    std::int64_t next_units_;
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
