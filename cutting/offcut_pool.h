// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The offcuts kept while rows are laid, by width and length, and the one rule
// that takes each piece from them or from a new board. The search weighs rows
// with it, and the packing lays the chosen rows through it again, board by
// board, so that both count the same boards. Choosing rows is row_search's.
#pragma once

#include <cstdint>
#include <vector>

// A width that rows are laid in, and how many strips of it one board gives
// (ripped side by side, a kerf between). Class 0 is the board's own width.
struct width_class {
    double width_mm;
    std::int64_t lanes;
};

struct pool_setup {
    double board_length_mm = 0;
    double board_width_mm = 0;
    double kerf_mm = 0;
    double tol = 0;
    double keep_from_mm = 0; // shorter offcuts are waste: no piece of any row is as short
    std::vector<width_class> widths;
};

// Where a piece or an offcut lies on its board (see cut_plan.h).
struct board_place {
    std::int64_t board;
    double at_mm;
    double side_mm;
};

class offcut_pool {
  public:
    struct offcut {
        int width;     // class
        double length; // mm
        std::int64_t count;
    };

    // With placed, every offcut remembers where it lies and new boards are
    // numbered from 1 in the order they are first cut.
    offcut_pool(const pool_setup& setup, bool placed);

    // Count pieces of this length for a row of width class width: a board's
    // whole length, or a cut piece (count 1). A cut piece comes from the
    // shortest kept offcut of its width that is long enough, else from the
    // shortest one of the full width ripped into strips, else from a new
    // board (ripped for a narrow row); what is left of the offcut is kept.
    // Whole boards of the full width are always bought. Places, when the pool
    // is placed, gets each piece's place.
    void take(int width, double length, std::int64_t count, std::vector<board_place>* places);

    std::int64_t boards() const { return boards_; }
    const std::vector<offcut>& offcuts() const { return offcuts_; }

    // The same offcuts and boards, for a kept partial plan.
    void assign(const offcut_pool& other);

  private:
    std::size_t first_from(int width, double length) const;
    void keep(int width, double length, std::int64_t count, const board_place* where);
    // Takes one offcut at index, giving its place when placed.
    board_place use(std::size_t at);
    board_place new_board();

    const pool_setup* setup_;
    bool placed_;
    std::int64_t boards_ = 0;
    std::vector<offcut> offcuts_; // by width, then length
    // Where each offcut's pieces lie, parallel to offcuts_ when placed.
    std::vector<std::vector<board_place>> places_;
};
