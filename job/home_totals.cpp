// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "job/home_totals.h"

#include <algorithm>
#include <set>
#include <string>

#include "job/side_by_side.h"
#include "pricing/home_sharing.h"

// make works out one room's table and is handed to for_each_different_room, which calls it for the
// different rooms; every call shares the one saving_plans. An empty vector means going stopped the
// work. Offcuts are shared only once all tables exist.
std::vector<pattern_table> room_tables(const home_job& job, bool all_saving,
                                       const std::function<bool(std::size_t)>& going) {
    const terms_read read = terms_of(job);
    saving_plans plans(read.rules);
    const std::function<pattern_table(std::size_t)> make = [&](std::size_t i) {
        const job_room& room = job.rooms[i];
        const layout_kind layout =
            room.layout == room_layout::saving ? layout_kind::saving : layout_kind::drawn;
        const std::optional<outline> shape = outline_of(room);
        pattern_table table = tabulate(inputs_of(room), read.terms, read.rules, layout,
                                       shape ? &*shape : nullptr, &plans);
        // With all_saving, a room bought by the drawn layout gets the saving layout too, laid by
        // the same rules and plans.
        if (all_saving && !table.saving) {
            add_saving_layout(table, read.terms, read.rules, {}, &plans);
        }
        return table;
    };
    std::optional<std::vector<pattern_table>> tables = for_each_different_room(job, make, going);
    if (!tables) {
        return {};
    }
    share_offcuts_of(job, *tables, read);
    return std::move(*tables);
}

// Pairs tables[i] with the name of job.rooms[i]. tables is not resized here, so the pointers stay
// valid through share_home_offcuts.
void share_offcuts_of(const home_job& job, std::vector<pattern_table>& tables,
                      const terms_read& read) {
    std::vector<std::string> names;
    std::vector<pattern_table*> pointers;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        names.push_back(job.rooms[i].name);
        pointers.push_back(&tables[i]);
    }
    share_home_offcuts(names, pointers, read.terms, read.rules);
}

home_totals totals_of(const home_job& job) {
    return totals_of(job, room_tables(job, false));
}

// Only addresses are taken, so tables must stay alive while the overload below runs.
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
    // The boards each size's rooms need, before the spare, and the numbers
    // of the home's boards each size's rooms share.
    std::vector<double> boards;
    std::vector<std::set<std::int64_t>> home_boards;
    for (std::size_t i = 0; i < job.rooms.size(); ++i) {
        const pattern_table& table = *tables[i];
        // Takes the row for the room's own pattern: pattern 1 to 4 selects rows 0 to 3.
        const pattern_estimate& own =
            table.rows[static_cast<std::size_t>(table.inputs.pattern - 1)];
        room_total room{own.job, table.layout, bought(table).boards, 0, std::nullopt};
        // For example, 20 boards of 1.2 m by 0.2 m give 4.8 m².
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
        // Sizes match on millimetres as read. A new size gets a zero in boards and an empty set in
        // home_boards at the same index s.
        auto size = std::find_if(totals.sizes.begin(), totals.sizes.end(), same_size);
        if (size == totals.sizes.end()) {
            board_size_total added;
            added.board_width_mm = own.job.board_width_mm;
            added.board_length_mm = own.job.board_length_mm;
            totals.sizes.push_back(added);
            boards.push_back(0);
            home_boards.emplace_back();
            size = totals.sizes.end() - 1;
        }
        size->rooms.push_back(i);
        const auto s = static_cast<std::size_t>(size - totals.sizes.begin());
        boards[s] += room.boards;
        // Only saving rooms laid within the home with a listed plan share board numbers. added is
        // what this room brings that earlier rooms of the size did not. A 10-board plan with 3
        // numbers already in the set adds 7, so counted_again grows by 3; with 12 boards when laid
        // alone, saved_by_sharing grows by 5.
        if (table.layout == layout_kind::saving && table.saving && table.saving->in_home &&
            table.saving->plan.listed) {
            // A board whose pieces go to several rooms is bought once.
            const saving_estimate& laid = *table.saving;
            const std::size_t before = home_boards[s].size();
            for (const cut_row& row : laid.plan.rows) {
                for (const cut_piece& piece : row.pieces) {
                    home_boards[s].insert(piece.board);
                }
            }
            const auto added = static_cast<std::int64_t>(home_boards[s].size() - before);
            size->counted_again += laid.plan.boards - added;
            size->saved_by_sharing += laid.alone_boards - added;
        }
        totals.rooms.push_back(room);
    }

    // fen starts at 0 and becomes nullopt at the first size without a cost, then stays so. Each
    // size is quoted on its boards less counted_again, so a shared board is paid for once.
    std::optional<std::int64_t> fen = 0;
    for (std::size_t s = 0; s < totals.sizes.size(); ++s) {
        board_size_total& size = totals.sizes[s];
        // Every room of the size read the same millimetres, so the same metres.
        const job_state& first = totals.rooms[size.rooms.front()].estimate;
        // size.rooms is never empty, since a size is only made for a room that is then pushed into
        // it.
        size.quote = quote_boards(boards[s] - static_cast<double>(size.counted_again),
                                  first.board_length_m, first.board_width_m, terms);
        if (size.quote.packs) {
            totals.packs = totals.packs.value_or(0) + *size.quote.packs;
        }
        if (terms.unit_price > 0) {
            fen = fen && size.quote.cost_fen ? fen_sum(*fen, *size.quote.cost_fen) : std::nullopt;
        }
    }
    // When priced, cost_fen is the sum, or nullopt with cost_beyond_limit set. When unpriced, both
    // keep their defaults.
    if (terms.unit_price > 0) {
        totals.cost_fen = fen;
        totals.cost_beyond_limit = !fen;
    }
    return totals;
}
