// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "pricing/home_sharing.h"

#include <map>
#include <vector>

#include "cutting/home_plan.h"

namespace {

// Once a table has been put into a home plan, in_home is set, so a second call leaves it out.
bool shares(const pattern_table& table) {
    return table.layout == layout_kind::saving && table.saving && table.saving->laid &&
           !table.saving->in_home;
}

// Each board's rooms (indexes into the home) and their rows, in order.
using board_rooms = std::map<std::int64_t, std::map<std::size_t, std::vector<std::int64_t>>>;

// Rows are walked in increasing order, so each room's list is ascending, and checking only the
// last entry keeps each row once even when a row holds several pieces of one board; row numbers
// are stored from 1.
board_rooms rooms_of_boards(const home_plan& home) {
    board_rooms boards;
    for (std::size_t room = 0; room < home.rooms.size(); ++room) {
        const std::vector<cut_row>& rows = home.rooms[room].rows;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (const cut_piece& piece : rows[r].pieces) {
                std::vector<std::int64_t>& in = boards[piece.board][room];
                if (in.empty() || in.back() != static_cast<std::int64_t>(r) + 1) {
                    in.push_back(static_cast<std::int64_t>(r) + 1);
                }
            }
        }
    }
    return boards;
}

// "客厅 3 行 / 主卧 7、8 行"
std::string uses_text(const home_plan& home,
                      const std::map<std::size_t, std::vector<std::int64_t>>& rooms) {
    // Rooms come in index order, separated by " / ", and each room's rows are joined by "、".
    std::string text;
    for (const auto& [room, rows] : rooms) {
        text += text.empty() ? "" : " / ";
        text += home.names[room];
        text += ' ';
        for (std::size_t k = 0; k < rows.size(); ++k) {
            text += k == 0 ? "" : "、";
            text += std::to_string(rows[k]);
        }
        text += " 行";
    }
    return text;
}

} // namespace

void share_home_offcuts(std::span<const std::string> names, std::span<pattern_table* const> tables,
                        const quote_terms& terms, const fitter_rules& rules) {
    // The three vectors are parallel: entry k of each, and home.rooms[k] below, all belong to the
    // k-th sharing table.
    std::vector<std::string> home_names;
    std::vector<const laid_room*> laid;
    std::vector<pattern_table*> in_home;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (shares(*tables[i])) {
            home_names.push_back(names[i]);
            laid.push_back(tables[i]->saving->laid.get());
            in_home.push_back(tables[i]);
        }
    }
    if (in_home.empty()) {
        return;
    }
    const home_plan home = share_offcuts(home_names, laid, rules);
    const board_rooms boards = rooms_of_boards(home);
    for (std::size_t k = 0; k < in_home.size(); ++k) {
        pattern_table& table = *in_home[k];
        saving_estimate shared = saving_estimate_of(home.rooms[k], table.rows[0].job, terms);
        shared.laid = table.saving->laid;
        shared.in_home = true;
        // Read before table.saving is replaced, this is the count of the room laid alone.
        shared.alone_boards = table.saving->plan.boards;
        for (const auto& [board, rooms] : boards) {
            // A board is listed only when its pieces go to more than one room and room k is one of
            // them; keys are indexes into the home, not into tables.
            if (rooms.size() > 1 && rooms.contains(k)) {
                shared.shared.push_back({board, uses_text(home, rooms)});
            }
        }
        // The replacement keeps the laid rows and sets in_home, so shares() now rejects this
        // table.
        table.saving = std::move(shared);
    }
}
