// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/home_plan_json.h"

#include "cutting/cut_plan_json.h"

namespace {

// A room's plan object, its lines after the first indented by indent.
std::string nested(const cut_plan& plan, const std::string& indent) {
    std::string text = cut_plan_json(plan);
    // A trailing newline, if there is one, is dropped so that the room object's closing brace
    // follows the plan's last line directly instead of starting a line of its own.
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    std::string out;
    // Each newline in the plan is followed by indent, so the plan's inner lines sit one level
    // under the room's entry. The first line needs no indent because it follows "plan": on the
    // same line.
    for (const char c : text) {
        out += c;
        if (c == '\n') {
            out += indent;
        }
    }
    return out;
}

} // namespace

std::string home_cut_plan_json(const home_plan& home) {
    std::string j = "{\n  \"format\": 1,\n  \"rooms\": [";
    for (std::size_t i = 0; i < home.rooms.size(); ++i) {
        j += i ? ",\n" : "\n";
        // names is read at each room's index, so it must hold at least as many entries as rooms.
        j += "    {\"name\": " + json_string(home.names[i]) +
             ", \"plan\": " + nested(home.rooms[i], "    ") + "}";
    }
    // An empty list closes on its own line as "[]," and a non-empty one closes with "]" on a fresh
    // line indented two spaces.
    j += home.rooms.empty() ? "],\n" : "\n  ],\n";
    j += "  \"by_board\": [";
    for (std::size_t i = 0; i < home.by_board.size(); ++i) {
        const home_boards& b = home.by_board[i];
        j += i ? ",\n" : "\n";
        j += "    {\"board_mm\": {\"width\": " + millimetre_text(b.board_width_mm) +
             ", \"length\": " + millimetre_text(b.board_length_mm) +
             "}, \"boards\": " + std::to_string(b.boards) + "}";
    }
    j += home.by_board.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return j;
}
