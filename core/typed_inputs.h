// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The inputs as the window opens with them, and inputs given from outside it
// (the command line, a saved room) to be taken as if a person had typed and
// clicked them: texts as typed, read with the same rules and fallbacks.
// Putting them into the controls is the window's part.
#pragma once

#include <optional>
#include <string>

#include "core/job_state.h"

struct typed_inputs {
    std::optional<std::string> room_length; // UTF-8, as typed
    std::optional<std::string> room_width;
    std::optional<std::string> doors;
    std::optional<std::string> board_width;
    std::optional<std::string> board_length;
    std::optional<bool> horizontal;
    std::optional<int> pattern; // 1 random stagger, 2 to 4 a fixed shift
};

// What the window's controls hold when it opens: 6.7 m by 4.6 m, one door,
// the first presets 95 mm by 910 mm, vertical laying and random stagger.
const input_snapshot& opening_inputs();

// The inputs with what was given in place of what they held.
input_snapshot typed_over(const typed_inputs& typed, input_snapshot inputs);
