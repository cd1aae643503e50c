// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The whole home's quote as one table of texts: a row per room, a row per
// board size with what to buy, and the grand total; and as the command line's
// JSON. The sheet, the clipboard and the terminal take the same table; the
// figures themselves are job/home_totals.h's.
#pragma once

#include <vector>

#include <QByteArray>

#include "job/home_job.h"
#include "job/home_totals.h"
#include "quote/result_table.h"

// Columns: room, its size in metres, the board in millimetres, the layout it
// is bought by (direction and pattern, or the saving layout), the area of
// its boards, its boards (what that layout needs), edge trim, sheets, and
// its share of the cost when priced (boards × board area × price); then the
// boards bought, packs and boards left over when sold in packs, the area
// bought, and the cost when priced, which only the totals fill. Plain
// numbers, the units in the header. The grand total is the current row.
result_table job_summary_table(const home_job& job, const home_totals& totals);

// "竖拼 随机错缝", "横拼 省料铺法": how a room is laid and bought.
QString layout_caption(const room_total& room);

// {"format": 1, "job_name", "terms", "rooms": [{"name", "quote"}], "totals"}:
// each room's quote as json_object gives it for the room's table, the
// totals with the boards bought per board size in order of first appearance.
// tables are the rooms' with their saving layouts, totals made from them.
QByteArray job_json(const home_job& job, const std::vector<const pattern_table*>& tables,
                    const home_totals& totals);
