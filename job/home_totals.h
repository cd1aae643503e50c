// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// What the whole home needs: every room computed by the single-room code, the
// boards pooled per board size with the spare and packs counted once for each
// size, and the sums. Showing or printing them is left to the window and sheet.
#pragma once

#include <optional>
#include <vector>

#include "core/quote.h"
#include "job/home_job.h"
#include "pricing/pattern_table.h"

// The rooms laid with boards of one size, as readdata read it.
struct board_size_total {
    double board_width_mm = 0;
    double board_length_mm = 0;
    std::vector<std::size_t> rooms; // indexes into the job's rooms, in order
    quote_line quote;               // of the boards the rooms' own quotes count
};

struct home_totals {
    std::vector<pattern_estimate> rooms; // each room's row of its own pattern
    std::vector<board_size_total> sizes; // in order of first appearance
    double floor_area = 0;
    double trim_length = 0;
    double sheet_count = 0;
    std::optional<double> packs; // over the sizes, when sold in packs
    std::optional<double> cost;  // yuan, the sizes' costs summed in whole fen
};

home_totals totals_of(const home_job& job);
