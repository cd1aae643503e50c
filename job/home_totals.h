// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// What the whole home needs: every room computed by the single-room code and
// bought by the layout its quote details, the boards pooled per board size
// with the spare and packs counted once for each size, and the sums. Showing
// or printing them is left to the window and the sheet.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/quote.h"
#include "job/home_job.h"
#include "pricing/pattern_table.h"

// One room as the home buys it.
struct room_total {
    job_state estimate; // its own pattern's estimate: board size, trim, sheets
    layout_kind layout; // the layout it is bought by, the one its page details
    double boards = 0;  // what that layout needs: the saving plan's boards, or the
                        // larger of the estimate and the drawn plan's need
    double area_m2 = 0; // those boards' area
    // boards × board area × price: the room's share of the cost before the
    // spare and the packs, where priced (and within max_cost_fen).
    std::optional<std::int64_t> share_fen;
};

// The rooms laid with boards of one size, as readdata read it.
struct board_size_total {
    double board_width_mm = 0;
    double board_length_mm = 0;
    std::vector<std::size_t> rooms; // indexes into the job's rooms, in order
    // Boards whose pieces go to several of its rooms (home_sharing.h), counted
    // in each of their rooms' boards and bought once: how many more than once.
    std::int64_t counted_again = 0;
    // Boards sharing offcuts saved against the rooms laid alone.
    std::int64_t saved_by_sharing = 0;
    quote_line quote; // of the boards its rooms need together
};

struct home_totals {
    std::vector<room_total> rooms;
    std::vector<board_size_total> sizes; // in order of first appearance
    double floor_area = 0;               // the rooms' area_m2 summed
    double trim_length = 0;
    double sheet_count = 0;
    std::optional<double> packs; // over the sizes, when sold in packs
    std::optional<std::int64_t>
        cost_fen;                   // the sizes' costs summed, when priced and within the limit
    bool cost_beyond_limit = false; // priced, but some cost or the sum passes max_cost_fen
};

// Each room's quote as the single-room table gives it for the room's inputs
// and layout with the job's terms and rules, in the rooms' order; a room
// bought by the saving layout has it laid, and with all_saving every room
// has (as the JSON carries it). Identical rooms are worked out once, the
// different ones side by side. going, when given, is told the different
// rooms done so far (from any of the threads) and may stop the work by
// answering false; no tables are given then.
// The rooms bought by a saving layout share their offcuts (home_sharing.h).
std::vector<pattern_table> room_tables(const home_job& job, bool all_saving,
                                       const std::function<bool(std::size_t)>& going = {});

// The rooms' tables, one for each room in order, sharing offcuts as in room_tables.
void share_offcuts_of(const home_job& job, std::vector<pattern_table>& tables,
                      const terms_read& read);

// The tables worked out here and now: for programs that may wait for them.
home_totals totals_of(const home_job& job);
// From the rooms' tables made by room_tables, one for each room in order.
home_totals totals_of(const home_job& job, const std::vector<const pattern_table*>& tables);
home_totals totals_of(const home_job& job, const std::vector<pattern_table>& tables);
