// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/home_plan.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "cutting/laid_room.h"
#include "cutting/row_packing.h"
#include "cutting/row_search.h"

namespace {

// A home's rooms share three rooms' default work when none is set, each
// room no more than its own default and no less than a quarter of it: ten
// rooms are laid within a second on one core, with as many boards saved as
// with each room's full work on the homes measured.
constexpr std::int64_t home_work = 3 * default_saving_work;
constexpr std::int64_t least_room_work = default_saving_work / 4;

// The rooms of one board size.
struct size_group {
    double width;
    double length;
    // Indices into the laid rooms, in the order they came.
    std::vector<std::size_t> rooms;
};

// Sizes match only on exact equality of both lengths, and groups come in the order each size first
// appears, which becomes the order of the home's by_board.
std::vector<size_group> groups_of(std::span<const laid_room* const> laid) {
    std::vector<size_group> groups;
    for (std::size_t i = 0; i < laid.size(); ++i) {
        const cut_plan& plan = laid[i]->plan;
        const auto same = [&](const size_group& g) {
            return g.width == plan.board_width_mm && g.length == plan.board_length_mm;
        };
        auto it = std::find_if(groups.begin(), groups.end(), same);
        if (it == groups.end()) {
            it = groups.insert(groups.end(), {plan.board_width_mm, plan.board_length_mm, {}});
        }
        it->rooms.push_back(i);
    }
    return groups;
}

// Distinct board numbers among the pieces, so an empty plan uses none; a board whose pieces go to
// several rooms counts in each of them.
std::int64_t boards_used(const cut_plan& plan) {
    std::set<std::int64_t> boards;
    for (const cut_row& row : plan.rows) {
        for (const cut_piece& p : row.pieces) {
            boards.insert(p.board);
        }
    }
    return static_cast<std::int64_t>(boards.size());
}

// Shifts every piece's board number past the boards numbered before, so one room's or one shared
// group's numbers stay apart from the others'.
void renumber(cut_plan& plan, std::int64_t offset) {
    for (cut_row& row : plan.rows) {
        for (cut_piece& p : row.pieces) {
            p.board += offset;
        }
    }
}

// The shareable rooms' rows packed together: as each was searched alone,
// and searched again together; the better, with its board count.
struct shared_packing {
    packed_rows packed;
    bool found = false;
};

shared_packing pack_together(std::span<const search_floor> floors,
                             std::span<const std::vector<laid_row>> rows, const board_stock& stock,
                             const saving_options& options) {
    // The rooms' own rows packed together are the baseline; a fresh search from the floors
    // replaces them only when it needs strictly fewer boards, so a tie keeps the baseline.
    shared_packing best{pack_rows(floors, rows, stock), true};
    // The limit is clamped to 0 to 1e9 ms before it becomes microseconds, so a negative limit
    // counts as 0.
    const auto stop =
        std::chrono::steady_clock::now() + std::chrono::microseconds(static_cast<std::int64_t>(
                                               std::clamp(options.time_limit_ms, 0.0, 1e9) * 1000));
    const searched_rows found = search_rows(floors, stock, {options.work, stop});
    if (found.found) {
        packed_rows again = pack_rows(floors, found.floors, stock);
        if (again.boards < best.packed.boards) {
            best.packed = std::move(again);
        }
    }
    return best;
}

// The work each room of a home is searched with, where none is set.
std::int64_t room_work(std::size_t rooms) {
    // With ten rooms each gets 3 × default / 10, three tenths of the default; two rooms would get
    // 1.5 × default, cut to the default, and twenty 0.15 ×, raised to the quarter.
    return std::clamp<std::int64_t>(home_work /
                                        std::max<std::int64_t>(1, static_cast<std::int64_t>(rooms)),
                                    least_room_work, default_saving_work);
}

} // namespace

std::int64_t home_plan::saved() const {
    std::int64_t saved = 0;
    for (const home_boards& b : by_board) {
        saved += b.alone - b.boards;
    }
    return saved;
}

home_plan plan_home(std::span<const home_room> rooms, const fitter_rules& rules,
                    const saving_options& options) {
    saving_options each = options;
    // A work of zero or less means none is set; it is then shared among the rooms, so
    // share_offcuts finds it set and keeps it.
    if (each.work <= 0) {
        each.work = room_work(rooms.size());
    }
    std::vector<std::string> names;
    std::vector<laid_room> laid;
    for (const home_room& room : rooms) {
        names.push_back(room.name);
        laid.push_back(lay_room(room.job, rules, each));
    }
    // Pointers are taken only after every room is laid, since a push_back that grew laid would
    // move the rooms they point at.
    std::vector<const laid_room*> pointers;
    for (const laid_room& room : laid) {
        pointers.push_back(&room);
    }
    return share_offcuts(names, pointers, rules, each);
}

home_plan share_offcuts(std::span<const std::string> names, std::span<const laid_room* const> laid,
                        const fitter_rules& rules, const saving_options& options) {
    home_plan home;
    saving_options each = options;
    if (each.work <= 0) {
        each.work = room_work(laid.size());
    }
    home.names.assign(names.begin(), names.end());
    for (const laid_room* room : laid) {
        home.rooms.push_back(room->plan);
    }
    std::int64_t numbered = 0; // boards numbered so far in the home
    for (const size_group& group : groups_of(laid)) {
        std::int64_t alone = 0;
        std::vector<std::size_t> shared;
        std::vector<search_floor> floors;
        std::vector<std::vector<laid_row>> rows;
        for (const std::size_t i : group.rooms) {
            // alone counts every room of the size, shareable or not: what the home would buy
            // without sharing.
            alone += laid[i]->plan.boards;
            if (laid[i]->shareable) {
                shared.push_back(i);
                floors.push_back(laid[i]->floor);
                rows.push_back(laid[i]->rows);
            }
        }
        std::int64_t bought = alone;
        // Sharing needs two shareable rooms of the size; with fewer, or where packing saves
        // nothing, shared is cleared so that every room is numbered alone below.
        if (shared.size() >= 2) {
            const board_stock stock{group.width, group.length, rules.kerf_mm};
            shared_packing together = pack_together(floors, rows, stock, each);
            std::int64_t alone_shared = 0;
            for (const std::size_t i : shared) {
                alone_shared += laid[i]->plan.boards;
            }
            if (together.packed.boards < alone_shared) {
                // together.packed.floors is parallel to shared, so floor k belongs to room
                // shared[k]; its pieces are renumbered past the boards numbered so far, and the
                // room's boards and pieces recounted.
                for (std::size_t k = 0; k < shared.size(); ++k) {
                    cut_plan& plan = home.rooms[shared[k]];
                    plan.rows = std::move(together.packed.floors[k]);
                    renumber(plan, numbered);
                    plan.boards = boards_used(plan);
                    plan.pieces = 0;
                    for (const cut_row& row : plan.rows) {
                        plan.pieces += static_cast<std::int64_t>(row.pieces.size());
                    }
                }
                numbered += together.packed.boards;
                // Rooms not shared still buy their own boards: with rooms of 12, 9 and 7 boards,
                // the first two shared and packed into 19, the size buys 28 - 21 + 19 = 26.
                bought = alone - alone_shared + together.packed.boards;
            } else {
                shared.clear();
            }
        } else {
            shared.clear();
        }
        // The rooms laid alone: each its own boards, numbered on.
        for (const std::size_t i : group.rooms) {
            if (std::find(shared.begin(), shared.end(), i) == shared.end()) {
                renumber(home.rooms[i], numbered);
                numbered += home.rooms[i].boards;
            }
        }
        // saved() sums alone minus bought over these; the strict comparison above keeps each
        // difference at zero or more.
        home.by_board.push_back({group.width, group.length, bought, alone});
    }
    return home;
}

std::vector<board_use> uses_of_board(const home_plan& home, std::int64_t board) {
    std::vector<board_use> uses;
    for (std::size_t room = 0; room < home.rooms.size(); ++room) {
        const cut_plan& plan = home.rooms[room];
        board_use use{room, {}};
        for (std::size_t r = 0; r < plan.rows.size(); ++r) {
            const auto& pieces = plan.rows[r].pieces;
            // A row is listed once however many pieces of the board it takes; a room with no such
            // row is left out.
            if (std::any_of(pieces.begin(), pieces.end(),
                            [&](const cut_piece& p) { return p.board == board; })) {
                use.rows.push_back(static_cast<std::int64_t>(r) + 1);
            }
        }
        if (!use.rows.empty()) {
            uses.push_back(std::move(use));
        }
    }
    return uses;
}
