// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The fewest boards any plan of a rectangular floor could buy while keeping
// the rules in force: every piece is given a value such that no board's
// pieces are worth more than one board (dual-feasible values, kerf counted),
// and every row is counted at the least a row keeping the rules is worth.
// Laying a plan is the layouts' part; this only bounds it from below.
#pragma once

#include <cstdint>
#include <span>

#include "cutting/cut_plan.h"
#include "cutting/row_search.h"

// Rows of along_mm in the bands' order; the first and the last row have one
// neighbour, the others two. A row narrower than the board counts as its
// share of a board: one of as many strips of its width as a board gives.
std::int64_t saving_lower_bound(double along_mm, std::span<const row_band> bands,
                                const board_stock& stock, const rules_in_force& rules);
