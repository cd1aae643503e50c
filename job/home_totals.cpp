// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "job/home_totals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

std::vector<pattern_table> room_tables(const home_job& job, bool with_saving) {
    const quote_terms terms = quote_terms_of(job.terms);
    const fitter_rules rules = rules_of(job);
    std::vector<pattern_table> tables;
    tables.reserve(job.rooms.size());
    // A block of flats repeats its rooms; the same inputs give the same table.
    using inputs_key =
        std::tuple<std::string, std::string, std::string, std::string, std::string, bool, int>;
    std::map<inputs_key, std::size_t> made;
    for (const job_room& room : job.rooms) {
        const inputs_key key{room.room_length,  room.room_width, room.doors,  room.board_width,
                             room.board_length, room.horizontal, room.pattern};
        if (const auto same = made.find(key); same != made.end()) {
            tables.push_back(tables[same->second]);
            continue;
        }
        made.emplace(key, tables.size());
        tables.push_back(tabulate(inputs_of(room), terms, rules));
        if (with_saving) {
            add_saving_layout(tables.back(), terms, rules);
        }
    }
    return tables;
}

home_totals totals_of(const home_job& job) {
    const std::vector<pattern_table> tables = room_tables(job, false);
    std::vector<const pattern_table*> pointers;
    for (const pattern_table& table : tables) {
        pointers.push_back(&table);
    }
    return totals_of(job, pointers);
}

home_totals totals_of(const home_job& job, const std::vector<const pattern_table*>& tables) {
    const quote_terms terms = quote_terms_of(job.terms);
    home_totals totals;
    totals.rooms.reserve(job.rooms.size());
    // The boards each size's rooms count, before the spare.
    std::vector<double> boards;
    for (std::size_t i = 0; i < job.rooms.size(); ++i) {
        const pattern_table& table = *tables[i];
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
