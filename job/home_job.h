// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A whole-home job: its name, the shop's terms and an ordered list of rooms,
// every value kept as the text typed, and how a room becomes the window's
// inputs. Plain C++; files, windows and the home's totals are elsewhere.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/job_state.h"
#include "core/outline.h"
#include "core/plain_inputs.h"
#include "core/typed_inputs.h"
#include "pricing/typed_terms.h"

// A room's name is at most this many Unicode characters.
inline constexpr std::size_t max_room_name_characters = 100;
// A job holds at most this many rooms.
inline constexpr std::size_t max_job_rooms = 1000;

// Which layout the quote of a room details: the plan as drawn or the one
// that saves boards.
enum class room_layout { drawn, saving };
inline constexpr std::string_view layout_keys[] = {"drawn", "saving"};

// Texts are UTF-8.
struct job_room {
    std::string name;
    std::string room_length;
    std::string room_width;
    std::string doors;
    std::string board_width;
    std::string board_length;
    bool horizontal = false;
    int pattern = 1; // 1 random stagger, 2 to 4 a fixed shift
    room_layout layout = room_layout::drawn;
    // The corners of a room that is no rectangle, as typed (see core/outline.h);
    // empty for a rectangle. An outline room's length and width are its
    // outline's overall size, kept for readers that know only rectangles.
    std::string outline;
    friend bool operator==(const job_room&, const job_room&) = default;
};

struct home_job {
    std::string name; // customer or site; may be empty
    typed_terms terms;
    std::vector<job_room> rooms;
    friend bool operator==(const home_job&, const home_job&) = default;
};

// A room with the window's opening inputs and the given name.
job_room opening_room(std::string name);
// A room holding what the window's controls hold.
job_room room_of(std::string name, const input_snapshot& inputs);

typed_inputs typed_inputs_of(const job_room& room);
// What a room's figures depend on: everything but its name, so that the
// rooms a block of flats repeats are worked out once.
inline auto figures_key(const job_room& r) {
    return std::make_tuple(r.room_length, r.room_width, r.doors, r.board_width, r.board_length,
                           r.horizontal, r.pattern, r.layout, r.outline);
}
using room_figures_key = decltype(figures_key(job_room{}));

// The outline of an outline room, read; nullopt for a rectangle.
std::optional<outline> outline_of(const job_room& room);
// The room laid over an outline: its text as typed, read as shape, and the
// room's length and width its overall size as metres_text writes them.
void set_outline(job_room& room, std::string text, const outline& shape);
input_snapshot inputs_of(const job_room& room);

// The narrowest width and the shortest length of the rooms' boards as read,
// with their rooms' names; the opening board's without rooms. A rule within
// them suits every room.
board_bounds smallest_board(const home_job& job);

// The job's terms and rules as every room is quoted by them: a refused text
// counts as none or as the rule's default, and is listed.
terms_read terms_of(const home_job& job);

// A typed value of a room that the window would not take as it stands (it
// reads 6 from "6,7", 1 from "abc"): kept as typed, and said, never taken
// in silence. One line each, naming the value, what it takes and what the
// window makes of it.
struct room_fault {
    room_value value;
    std::string english; // "room_length takes metres from 1 to 1000000 as a plain number, not
                         // '6,7'; quoted as the window reads it: 6"
    std::string chinese;
};
std::vector<room_fault> faults_of(const job_room& room);

// Unicode characters in valid UTF-8; nullopt when the text is not valid UTF-8.
std::optional<std::size_t> utf8_characters(std::string_view text);
bool fits_room_name(std::string_view name);

// The words of the command line and the job file: "vertical"/"horizontal",
// "random", "1/2", "1/3", "1/4", "drawn"/"saving"; nullopt for any other text.
std::optional<bool> horizontal_of_word(std::string_view word);
std::optional<int> pattern_of_word(std::string_view word);
std::optional<room_layout> layout_of_word(std::string_view word);
std::string_view direction_word(const job_room& room);
std::string_view pattern_word(const job_room& room);
std::string_view layout_word(const job_room& room);
