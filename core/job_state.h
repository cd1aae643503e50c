// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The record of one estimate and the reading of the input controls into it.
// Reading never fails: every unusable text falls back to a fixed default.
// Nothing here knows about windows or drawing; the estimate is in estimate.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct colour {
    std::uint8_t red, green, blue;
    friend bool operator==(const colour&, const colour&) = default;
};

// Behind the plan and in the result cells that are not highlighted.
inline constexpr colour background_grey{224, 224, 224};
// The result row of the pattern computed last, in the window and on paper.
inline constexpr colour current_row_green{200, 255, 100};

struct job_state {
    double board_count = 0;
    double utilisation = 0;
    double sheet_count = 0;
    double floor_area = 0;
    double trim_length = 0;
    double strip_count = 0;
    double group_count = 0;
    double room_length_m = 0;
    double room_width_m = 0;
    double board_width_mm = 0;
    double board_length_mm = 0;
    double board_width_m = 0;
    double board_length_m = 0;
    std::int16_t door_count = 0;
    std::int16_t pattern = 0; // 1 random stagger, 2..4 shift by 1/pattern of a board
    colour whole_fill{};
    colour cut_fill{};
    colour edge_colour{};
    std::uint8_t direction = 0; // 0 boards along the room's width, 1 along its length
};

// The input controls' contents at the moment of reading; texts are UTF-8.
struct input_snapshot {
    std::string board_width_text;
    std::string board_length_text;
    std::string room_length_text;
    std::string room_width_text;
    std::string door_count_text;
    bool horizontal_selected = false;
    bool random_selected = true;
    std::array<bool, 3> stagger_selected{}; // 1/2, 1/3, 1/4
    friend bool operator==(const input_snapshot&, const input_snapshot&) = default;
};

// Largest room side accepted, in metres; larger texts read as this.
inline constexpr double max_room_side_m = 1'000'000;

void readdata(job_state& job, const input_snapshot& in);

// The full-width digits, point, plus and minus that Chinese input methods
// produce, and the ideographic full stop typed for the point, as their ASCII
// forms; the ideographic space as a plain one. Everything else is kept.
std::string halfwidth_number_text(std::string_view text);

// The number at the front of the text, 0 when there is none.
double val_number(std::string_view text);
