// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "job/home_totals.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <tuple>

#include "job/side_by_side.h"

std::vector<pattern_table> room_tables(const home_job& job, bool all_saving,
                                       const std::function<bool(std::size_t)>& going) {
    const terms_read read = terms_of(job);
    // A block of flats repeats its rooms: each different one once, side by side.
    std::map<room_figures_key, std::size_t> made;
    std::vector<std::size_t> first_of; // the room each distinct table is made for
    std::vector<std::size_t> table_of; // for each room, its distinct table
    for (std::size_t i = 0; i < job.rooms.size(); ++i) {
        const auto [at, fresh] = made.try_emplace(figures_key(job.rooms[i]), first_of.size());
        if (fresh) {
            first_of.push_back(i);
        }
        table_of.push_back(at->second);
    }
    std::vector<pattern_table> distinct(first_of.size());
    saving_plans plans(read.rules);
    // Progress in rooms: a distinct room done stands for every one like it.
    std::vector<std::size_t> alike(first_of.size(), 0);
    for (const std::size_t k : table_of) {
        ++alike[k];
    }
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stopped{false};
    side_by_side(
        first_of.size(),
        [&](std::size_t k) {
            const job_room& room = job.rooms[first_of[k]];
            const layout_kind layout =
                room.layout == room_layout::saving ? layout_kind::saving : layout_kind::drawn;
            const std::optional<outline> shape = outline_of(room);
            distinct[k] = tabulate(inputs_of(room), read.terms, read.rules, layout,
                                   shape ? &*shape : nullptr, &plans);
            if (all_saving && !distinct[k].saving) {
                add_saving_layout(distinct[k], read.terms, read.rules, {}, &plans);
            }
            done += alike[k];
        },
        [&] {
            if (going && !going(done)) {
                stopped = true;
            }
            return !stopped;
        });
    if (stopped) {
        return {};
    }
    std::vector<pattern_table> tables;
    tables.reserve(job.rooms.size());
    for (const std::size_t k : table_of) {
        tables.push_back(distinct[k]);
    }
    return tables;
}

home_totals totals_of(const home_job& job) {
    return totals_of(job, room_tables(job, false));
}

home_totals totals_of(const home_job& job, const std::vector<pattern_table>& tables) {
    std::vector<const pattern_table*> pointers;
    for (const pattern_table& table : tables) {
        pointers.push_back(&table);
    }
    return totals_of(job, pointers);
}

home_totals totals_of(const home_job& job, const std::vector<const pattern_table*>& tables) {
    const quote_terms terms = terms_of(job).terms;
    home_totals totals;
    totals.rooms.reserve(job.rooms.size());
    // The boards each size's rooms need, before the spare.
    std::vector<double> boards;
    for (std::size_t i = 0; i < job.rooms.size(); ++i) {
        const pattern_table& table = *tables[i];
        const pattern_estimate& own =
            table.rows[static_cast<std::size_t>(table.inputs.pattern - 1)];
        room_total room{own.job, table.layout, bought(table).boards, 0, std::nullopt};
        room.area_m2 = room.boards * own.job.board_length_m * own.job.board_width_m;
        if (terms.unit_price > 0) {
            room.share_fen = fen_of(room.area_m2 * terms.unit_price);
        }
        totals.floor_area += room.area_m2;
        totals.trim_length += own.job.trim_length;
        totals.sheet_count += own.job.sheet_count;

        const auto same_size = [&](const board_size_total& size) {
            return size.board_width_mm == own.job.board_width_mm &&
                   size.board_length_mm == own.job.board_length_mm;
        };
        auto size = std::find_if(totals.sizes.begin(), totals.sizes.end(), same_size);
        if (size == totals.sizes.end()) {
            board_size_total added;
            added.board_width_mm = own.job.board_width_mm;
            added.board_length_mm = own.job.board_length_mm;
            totals.sizes.push_back(added);
            boards.push_back(0);
            size = totals.sizes.end() - 1;
        }
        size->rooms.push_back(i);
        boards[static_cast<std::size_t>(size - totals.sizes.begin())] += room.boards;
        totals.rooms.push_back(room);
    }

    std::optional<std::int64_t> fen = 0;
    for (std::size_t s = 0; s < totals.sizes.size(); ++s) {
        board_size_total& size = totals.sizes[s];
        // Every room of the size read the same millimetres, so the same metres.
        const job_state& first = totals.rooms[size.rooms.front()].estimate;
        size.quote = quote_boards(boards[s], first.board_length_m, first.board_width_m, terms);
        if (size.quote.packs) {
            totals.packs = totals.packs.value_or(0) + *size.quote.packs;
        }
        if (terms.unit_price > 0) {
            fen = fen && size.quote.cost_fen ? fen_sum(*fen, *size.quote.cost_fen) : std::nullopt;
        }
    }
    if (terms.unit_price > 0) {
        totals.cost_fen = fen;
        totals.cost_beyond_limit = !fen;
    }
    return totals;
}
