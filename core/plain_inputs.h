// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Room and board values given from outside the window (the command line, a
// room list), read strictly: a plain number that the window takes as it
// stands, never one it would replace by a fallback. The window keeps its own
// rule of reading any text; how a refusal is shown is the caller's part.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The five typed values of a room, in the order of the job file's keys.
enum class room_value { room_length, room_width, doors, board_width, board_length };

struct room_value_info {
    room_value value;
    std::string_view key;     // the job file's and the room list's
    std::string_view option;  // the command line's
    std::string_view accepts; // what it takes, in English
    std::string_view chinese; // what it takes, in Chinese
};

inline constexpr std::array<room_value_info, 5> room_values{{
    {room_value::room_length, "room_length", "--room-length",
     "metres from 1 to 1000000 as a plain number", "1 到 1000000 之间的数（米）"},
    {room_value::room_width, "room_width", "--room-width",
     "metres from 1 to 1000000 as a plain number", "1 到 1000000 之间的数（米）"},
    {room_value::doors, "doors", "--doors", "a whole number of doors from 0 to 32767",
     "0 到 32767 之间的整数（个）"},
    {room_value::board_width, "board_width", "--board-width",
     "millimetres from 50 to under 3000 as a plain number", "50 到 3000（不含）之间的数（毫米）"},
    {room_value::board_length, "board_length", "--board-length",
     "millimetres from 90 to under 3000 as a plain number", "90 到 3000（不含）之间的数（毫米）"},
}};

const room_value_info& info_of(room_value value);

// The text as the window reads it when it is a plain number in the value's
// range (blanks around it ignored, full-width digits and point as an input
// method types them, decimal_mark for the point: ',' in a room list
// separated by semicolons); nullopt when the window would take something
// else from it.
std::optional<std::string> plain_value(room_value value, std::string_view text,
                                       char decimal_mark = '.');
