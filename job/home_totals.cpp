// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "job/home_totals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

home_totals totals_of(const home_job& job) {
    const quote_terms terms = quote_terms_of(job.terms);
    home_totals totals;
    totals.rooms.reserve(job.rooms.size());
    // The boards each size's rooms count, before the spare.
    std::vector<double> boards;
    for (std::size_t i = 0; i < job.rooms.size(); ++i) {
        const job_room& room = job.rooms[i];
        const pattern_table table = tabulate(inputs_of(room), terms);
        const pattern_estimate& row =
            table.rows[static_cast<std::size_t>(table.inputs.pattern - 1)];
        totals.floor_area += row.job.floor_area;
        totals.trim_length += row.job.trim_length;
        totals.sheet_count += row.job.sheet_count;

        const auto same_size = [&](const board_size_total& size) {
            return size.board_width_mm == row.job.board_width_mm &&
                   size.board_length_mm == row.job.board_length_mm;
        };
        auto size = std::find_if(totals.sizes.begin(), totals.sizes.end(), same_size);
        if (size == totals.sizes.end()) {
            board_size_total added;
            added.board_width_mm = row.job.board_width_mm;
            added.board_length_mm = row.job.board_length_mm;
            totals.sizes.push_back(added);
            boards.push_back(0);
            size = totals.sizes.end() - 1;
        }
        size->rooms.push_back(i);
        boards[static_cast<std::size_t>(size - totals.sizes.begin())] += row.quote.boards;
        totals.rooms.push_back(row);
    }

    std::int64_t fen = 0;
    for (std::size_t s = 0; s < totals.sizes.size(); ++s) {
        board_size_total& size = totals.sizes[s];
        // Every room of the size read the same millimetres, so the same metres.
        const pattern_estimate& first = totals.rooms[size.rooms.front()];
        size.quote =
            quote_boards(boards[s], first.job.board_length_m, first.job.board_width_m, terms);
        if (size.quote.packs) {
            totals.packs = totals.packs.value_or(0) + *size.quote.packs;
        }
        if (size.quote.cost) {
            fen += std::llround(*size.quote.cost * 100);
            totals.cost = static_cast<double>(fen) / 100;
        }
    }
    return totals;
}
