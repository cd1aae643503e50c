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
#include <vector>

#include "core/job_state.h"
#include "core/quote.h"
#include "core/typed_inputs.h"
#include "cutting/fitter_rules.h"

// A room's name is at most this many Unicode characters.
inline constexpr std::size_t max_room_name_characters = 100;
// A job holds at most this many rooms.
inline constexpr std::size_t max_job_rooms = 1000;

// Which layout the quote of a room details: the plan as drawn or the one
// that saves boards.
enum class room_layout { drawn, saving };
inline constexpr std::string_view layout_keys[] = {"drawn", "saving"};

// The terms as typed into the quote dialog; an empty text is a term not set.
// The rule texts belong to the cutting plan's fitter and are only kept here.
struct job_terms {
    std::string pack_size;
    std::string spare_percent;
    std::string unit_price;
    std::string gap_mm;
    std::string kerf_mm;
    std::string min_piece_mm;
    std::string min_offset_mm;
    std::string h_joint_mm;
    std::string min_rip_mm;
    friend bool operator==(const job_terms&, const job_terms&) = default;
};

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
    friend bool operator==(const job_room&, const job_room&) = default;
};

struct home_job {
    std::string name; // customer or site; may be empty
    job_terms terms;
    std::vector<job_room> rooms;
    friend bool operator==(const home_job&, const home_job&) = default;
};

// A room with the window's opening inputs and the given name.
job_room opening_room(std::string name);
// A room holding what the window's controls hold.
job_room room_of(std::string name, const input_snapshot& inputs);

typed_inputs typed_inputs_of(const job_room& room);
input_snapshot inputs_of(const job_room& room);

// Refused texts count as none, as in the quote dialog.
quote_terms quote_terms_of(const job_terms& terms);

// Every term by its key in the job file, in the file's order.
struct job_term_key {
    std::string_view key;
    std::string job_terms::*text;
};
inline constexpr std::array<job_term_key, 9> job_term_keys{{
    {"pack_size", &job_terms::pack_size},
    {"spare_percent", &job_terms::spare_percent},
    {"unit_price", &job_terms::unit_price},
    {"gap_mm", &job_terms::gap_mm},
    {"kerf_mm", &job_terms::kerf_mm},
    {"min_piece_mm", &job_terms::min_piece_mm},
    {"min_offset_mm", &job_terms::min_offset_mm},
    {"h_joint_mm", &job_terms::h_joint_mm},
    {"min_rip_mm", &job_terms::min_rip_mm},
}};

// The rule texts in job_terms, in the order of fitter_rule_table.
inline constexpr std::array<std::string job_terms::*, fitter_rule_table.size()> job_rule_texts{
    &job_terms::gap_mm,        &job_terms::kerf_mm,    &job_terms::min_piece_mm,
    &job_terms::min_offset_mm, &job_terms::h_joint_mm, &job_terms::min_rip_mm};

// The narrowest width and the shortest length of the rooms' boards as read;
// the opening board's without rooms. A rule within them suits every room.
struct board_bounds {
    double width_mm = 0;
    double length_mm = 0;
};
board_bounds smallest_board(const home_job& job);

// The rules every room of the job is laid by, the same for all: each text
// read against smallest_board, an empty or refused one taking the default,
// as the quote dialog takes it.
fitter_rules rules_of(const home_job& job);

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
