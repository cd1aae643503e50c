// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "job/home_cut_plan.h"

#include <algorithm>
#include <set>

#include "pricing/detailed_plan.h"

namespace {

// The largest board number on any piece of the plan, or 0 when it has no pieces; home_cut_plan
// numbers the drawn rooms' boards after it.
std::int64_t highest_board(const cut_plan& plan) {
    std::int64_t highest = 0;
    for (const cut_row& row : plan.rows) {
        for (const cut_piece& piece : row.pieces) {
            highest = std::max(highest, piece.board);
        }
    }
    return highest;
}

// Each board size's boards, each counted once, and what the rooms laid alone take.
std::vector<home_boards> boards_by_size(const home_plan& home,
                                        const std::vector<std::int64_t>& alone) {
    // Two vectors kept in step at the same index: each size in order of first appearance, and the
    // set of board numbers its listed rooms use, so a board whose pieces go to several rooms
    // counts once. alone holds one entry per room of home.
    std::vector<home_boards> sizes;
    std::vector<std::set<std::int64_t>> numbers;
    for (std::size_t i = 0; i < home.rooms.size(); ++i) {
        const cut_plan& plan = home.rooms[i];
        auto size = std::find_if(sizes.begin(), sizes.end(), [&](const home_boards& b) {
            return b.board_width_mm == plan.board_width_mm &&
                   b.board_length_mm == plan.board_length_mm;
        });
        if (size == sizes.end()) {
            sizes.push_back({plan.board_width_mm, plan.board_length_mm, 0, 0});
            numbers.emplace_back();
            size = sizes.end() - 1;
        }
        const auto s = static_cast<std::size_t>(size - sizes.begin());
        size->alone += alone[i];
        // A plan that lists no pieces has no numbers to pool, so its board count is added as it
        // stands.
        if (!plan.listed) {
            size->boards += plan.boards;
            continue;
        }
        for (const cut_row& row : plan.rows) {
            for (const cut_piece& piece : row.pieces) {
                numbers[s].insert(piece.board);
            }
        }
    }
    // Once the sets are pooled, each distinct board counts once: rooms using boards {1, 2, 3} and
    // {3, 4} add 4, not 5.
    for (std::size_t s = 0; s < sizes.size(); ++s) {
        sizes[s].boards += static_cast<std::int64_t>(numbers[s].size());
    }
    return sizes;
}

} // namespace

// tables holds one non-null pointer per room, in order. A saving room keeps the home-wide plan its
// table carries. Any other room, or a saving room whose table has no saving estimate, gets a drawn
// plan worked out here, and its alone count is its own boards.
home_plan home_cut_plan(const home_job& job, const std::vector<const pattern_table*>& tables) {
    const terms_read read = terms_of(job);
    home_plan home;
    std::vector<std::int64_t> alone;
    std::int64_t numbered = 0;
    std::vector<std::size_t> drawn;
    for (std::size_t i = 0; i < job.rooms.size(); ++i) {
        const pattern_table& table = *tables[i];
        home.names.push_back(job.rooms[i].name);
        if (table.layout == layout_kind::saving && table.saving) {
            home.rooms.push_back(table.saving->plan);
            alone.push_back(table.saving->alone_boards);
            numbered = std::max(numbered, highest_board(table.saving->plan));
        } else {
            const std::optional<outline> shape = outline_of(job.rooms[i]);
            home.rooms.push_back(detailed_plan(inputs_of(job.rooms[i]), read.rules,
                                               layout_kind::drawn, shape ? &*shape : nullptr));
            alone.push_back(home.rooms.back().boards);
            drawn.push_back(i);
        }
    }
    // A drawn room's boards are its own, numbered on after the home's.
    for (const std::size_t i : drawn) {
        // This runs only after every room is seen, so numbered is the home's highest saving board.
        // With saving boards up to 7, a drawn room numbered 1 to 5 becomes 8 to 12, and the next
        // drawn room starts after 12.
        cut_plan& plan = home.rooms[i];
        for (cut_row& row : plan.rows) {
            for (cut_piece& piece : row.pieces) {
                piece.board += numbered;
            }
        }
        numbered += plan.boards;
    }
    // This pooling comes after the renumbering; done before it, a drawn room's board 1 and a
    // saving room's board 1 of the same size would count as one.
    home.by_board = boards_by_size(home, alone);
    return home;
}
