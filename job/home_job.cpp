// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "job/home_job.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <utility>

#include "pricing/pattern_table.h"

namespace {

// Gives the position of the first element equal to word, or nullopt. The word readers below turn
// that position into a value, so each key list's order is its meaning.
template <class Words>
std::optional<std::size_t> index_of(std::string_view word, const Words& words) {
    const auto found = std::find(std::begin(words), std::end(words), word);
    if (found == std::end(words)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::distance(std::begin(words), found));
}

} // namespace

job_room opening_room(std::string name) {
    return room_of(std::move(name), opening_inputs());
}

job_room room_of(std::string name, const input_snapshot& inputs) {
    job_room room;
    room.name = std::move(name);
    room.room_length = inputs.room_length_text;
    room.room_width = inputs.room_width_text;
    room.doors = inputs.door_count_text;
    room.board_width = inputs.board_width_text;
    room.board_length = inputs.board_length_text;
    room.horizontal = inputs.horizontal_selected;
    // As readdata takes the radios, so the room reads as the window did.
    room.pattern = 1;
    // pattern stays 1 unless a stagger radio is set. k from 0 to 2 gives 2 to 4, and when several
    // are set the last one wins: {false, true, false} gives 3.
    for (int k = 0; k < 3; ++k) {
        if (inputs.stagger_selected[static_cast<std::size_t>(k)]) {
            room.pattern = k + 2;
        }
    }
    return room;
}

// The values are braced in typed_inputs' member order; a reordered struct would swap values
// between fields.
typed_inputs typed_inputs_of(const job_room& room) {
    return {room.room_length,  room.room_width, room.doors,  room.board_width,
            room.board_length, room.horizontal, room.pattern};
}

// Gives nullopt for an empty text and also for a text read_outline refuses, so this alone cannot
// tell a bad outline from a rectangle.
std::optional<outline> outline_of(const job_room& room) {
    if (room.outline.empty()) {
        return std::nullopt;
    }
    auto read = read_outline(room.outline);
    return std::holds_alternative<outline>(read) ? std::optional(std::get<outline>(read))
                                                 : std::nullopt;
}

void set_outline(job_room& room, std::string text, const outline& shape) {
    const box_m box = bounding_box(shape);
    room.outline = std::move(text);
    room.room_length = metres_text(box.x1 - box.x0);
    room.room_width = metres_text(box.y1 - box.y0);
}

input_snapshot inputs_of(const job_room& room) {
    return typed_over(typed_inputs_of(room), opening_inputs());
}

// Each room is read by readdata, as the window reads it, into one reused job_state. The bounds
// start at infinity so the first room sets both, and the strict less-than keeps the earlier room's
// name on a tie. With no rooms, the opening inputs' board is given and both names stay empty.
board_bounds smallest_board(const home_job& job) {
    job_state read{};
    if (job.rooms.empty()) {
        readdata(read, opening_inputs());
        return {read.board_width_mm, read.board_length_mm, {}, {}};
    }
    board_bounds bounds{
        std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), {}, {}};
    for (const job_room& room : job.rooms) {
        readdata(read, inputs_of(room));
        if (read.board_width_mm < bounds.width_mm) {
            bounds.width_mm = read.board_width_mm;
            bounds.narrowest_room = room.name;
        }
        if (read.board_length_mm < bounds.length_mm) {
            bounds.length_mm = read.board_length_mm;
            bounds.shortest_room = room.name;
        }
    }
    return bounds;
}

terms_read terms_of(const home_job& job) {
    return read_terms(job.terms, smallest_board(job));
}

// Reads the room once as the window would. Each value, in room_values order, that plain_value does
// not accept becomes one fault, quoting the text as typed and term_text of what readdata took.
std::vector<room_fault> faults_of(const job_room& room) {
    job_state read{};
    readdata(read, inputs_of(room));
    // values is indexed by room_value's number, so its five entries must follow that enumeration's
    // order.
    const std::array<std::pair<const std::string*, double>, 5> values{{
        {&room.room_length, read.room_length_m},
        {&room.room_width, read.room_width_m},
        {&room.doors, static_cast<double>(read.door_count)},
        {&room.board_width, read.board_width_mm},
        {&room.board_length, read.board_length_mm},
    }};
    std::vector<room_fault> faults;
    const bool has_outline = !room.outline.empty();
    for (const room_value_info& info : room_values) {
        const auto& [text, taken] = values[static_cast<std::size_t>(info.value)];
        // An outline room's size is its outline's.
        const bool size =
            info.value == room_value::room_length || info.value == room_value::room_width;
        if ((has_outline && size) || plain_value(info.value, *text)) {
            continue;
        }
        const std::string as_read = term_text(taken);
        faults.push_back({info.value,
                          std::string(info.key) + " takes " + std::string(info.accepts) +
                              ", not '" + *text + "'; quoted as the window reads it: " + as_read,
                          std::string(info.key) + " 应为 " + std::string(info.chinese) + "，不是“" +
                              *text + "”；按主窗口的读法计为 " + as_read});
    }
    return faults;
}

// Decodes each sequence in full: the lead byte gives its length and payload bits, and each
// continuation byte adds six more. C0, C1 and F5 to FF never lead. "é" as C3 A9 gives 3 << 6 |
// 0x29 = 0xE9, which is at least 0x80, so it is one character. E0 80 80 decodes to 0, under 0x800,
// and is refused. An empty text gives 0.
std::optional<std::size_t> utf8_characters(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char lead = byte(i);
        std::size_t length = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
            code = lead & 0x1Fu;
            least = 0x80;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            code = lead & 0x0Fu;
            least = 0x800;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4;
            code = lead & 0x07u;
            least = 0x10000;
        } else {
            return std::nullopt;
        }
        // i is below the size inside the loop, so the subtraction cannot wrap. A sequence cut off
        // by the end of the text is refused here, before any byte past the end is read.
        if (text.size() - i < length) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) {
                return std::nullopt;
            }
            code = (code << 6) | (byte(i + k) & 0x3Fu);
        }
        // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
        if (code < least || (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF) {
            return std::nullopt;
        }
        i += length;
    }
    return characters;
}

// Text that is not valid UTF-8 never fits; an empty name fits.
bool fits_room_name(std::string_view name) {
    const auto characters = utf8_characters(name);
    return characters && *characters <= max_room_name_characters;
}

// Position 0 means horizontal, the same position direction_word writes for a horizontal room.
std::optional<bool> horizontal_of_word(std::string_view word) {
    const auto index = index_of(word, direction_keys);
    return index ? std::optional<bool>(*index == 0) : std::nullopt;
}

// The pattern is the position plus one, so the first key reads as 1, random stagger.
std::optional<int> pattern_of_word(std::string_view word) {
    const auto index = index_of(word, pattern_keys);
    return index ? std::optional<int>(static_cast<int>(*index) + 1) : std::nullopt;
}

// Reads by position, so layout_keys must list its words in room_layout's order.
std::optional<room_layout> layout_of_word(std::string_view word) {
    const auto index = index_of(word, layout_keys);
    return index ? std::optional<room_layout>(static_cast<room_layout>(*index)) : std::nullopt;
}

std::string_view direction_word(const job_room& room) {
    return direction_keys[room.horizontal ? 0 : 1];
}

// A pattern of 2 to 4 writes the key at 1 to 3; a pattern of 1, 0 or 7 writes the first key.
std::string_view pattern_word(const job_room& room) {
    // Any other number reads as random stagger, as readdata takes it.
    const bool fixed = room.pattern >= 2 && room.pattern <= 4;
    return pattern_keys[fixed ? static_cast<std::size_t>(room.pattern - 1) : 0];
}

std::string_view layout_word(const job_room& room) {
    return layout_keys[static_cast<std::size_t>(room.layout)];
}
