// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "core/typed_inputs.h"

// A function-local static, built on the first call and shared by reference with every later
// caller; its texts are read with the same rules as typed ones.
const input_snapshot& opening_inputs() {
    static const input_snapshot opening{"95", "910", "6.7", "4.6",
                                        "1",  false, true,  {false, false, false}};
    return opening;
}

input_snapshot typed_over(const typed_inputs& typed, input_snapshot inputs) {
    // Copies only a text that was given, so an absent one leaves what the snapshot held.
    const auto take = [](const std::optional<std::string>& text, std::string& into) {
        if (text) {
            into = *text;
        }
    };
    take(typed.board_width, inputs.board_width_text);
    take(typed.board_length, inputs.board_length_text);
    take(typed.room_length, inputs.room_length_text);
    take(typed.room_width, inputs.room_width_text);
    take(typed.doors, inputs.door_count_text);
    if (typed.horizontal) {
        inputs.horizontal_selected = *typed.horizontal;
    }
    // Pattern 1 selects random and clears the three staggers; 2 to 4 select stagger index pattern
    // − 2 (3 sets index 1) and clear random; any other value clears all four.
    if (typed.pattern) {
        inputs.random_selected = *typed.pattern == 1;
        for (int k = 0; k < 3; ++k) {
            inputs.stagger_selected[static_cast<std::size_t>(k)] = *typed.pattern == k + 2;
        }
    }
    return inputs;
}
