// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// How searched rows are cut from boards: every row's pieces taken through the
// offcut pool in one order, the same when the search weighs a row and when
// the chosen rows are packed for the plan, board by board, the boards
// numbered in the order first cut. Choosing the rows is row_search's.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "cutting/cut_plan.h"
#include "cutting/offcut_pool.h"
#include "cutting/row_search.h"

// The pool's widths (the board's own, then each narrower row width) and the
// shortest offcut worth keeping, for these floors.
pool_setup pool_setup_for(std::span<const search_floor> floors, const board_stock& stock);

// The width class of a row of this width.
int width_class_of(const pool_setup& setup, double width_mm);

// The order a row's pieces are cut in, as indexes into pieces: stretches of
// whole boards first, along the row, then cut pieces longest first.
void cutting_order(std::span<const laid_piece> pieces, std::vector<std::uint32_t>& order);

// Takes a row's pieces (all runs' back to back) through the pool in cutting
// order; places, when the pool is placed, gets each piece's place in the
// order of pieces (count places for a stretch of whole boards).
void cut_pieces(std::span<const laid_piece> pieces, int width, offcut_pool& pool,
                std::vector<board_place>* places);

// The boards laid rows buy, taken through one pool floor after floor.
std::int64_t count_boards(std::span<const search_floor> floors,
                          std::span<const std::vector<laid_row>> laid, const board_stock& stock);

struct packed_rows {
    std::vector<std::vector<cut_row>> floors; // as the floors' rows
    std::int64_t boards;
};

// The rows of every floor with each piece's board and place and where it
// lies on the floor, boards numbered from 1 across all floors in the order
// first cut.
packed_rows pack_rows(std::span<const search_floor> floors,
                      std::span<const std::vector<laid_row>> laid, const board_stock& stock);
