// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "window/typed_inputs.h"

// The snapshot is taken by value: the caller's copy stays untouched and the overwritten one is
// returned.
input_snapshot typed_over(const typed_inputs& typed, input_snapshot inputs) {
    // An absent option leaves the opening text alone, while a given empty string replaces it.
    const auto take = [](const std::optional<QString>& text, std::string& into) {
        if (text) {
            into = text->toStdString();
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
    if (typed.pattern) {
        // Pattern 1 selects random and 2 to 4 select stagger 0 to 2; for example, 3 gives random
        // false and stagger {false, true, false}. Any other value clears all four.
        inputs.random_selected = *typed.pattern == 1;
        for (int k = 0; k < 3; ++k) {
            inputs.stagger_selected[static_cast<std::size_t>(k)] = *typed.pattern == k + 2;
        }
    }
    return inputs;
}
