// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Inputs given before the window opens (on the command line), to be taken as
// if a person had typed and clicked them: texts as typed, with the same
// reading and fallbacks. The window applies them to its controls; without a
// window they apply to its opening contents.
#pragma once

#include <optional>

#include <QString>

#include "core/job_state.h"

struct typed_inputs {
    std::optional<QString> room_length;
    std::optional<QString> room_width;
    std::optional<QString> doors;
    std::optional<QString> board_width;
    std::optional<QString> board_length;
    std::optional<bool> horizontal;
    std::optional<int> pattern; // 1 random stagger, 2 to 4 a fixed shift
};

// What the window's controls hold when it opens, from the window's own layout.
input_snapshot opening_inputs();

// The inputs with what was given in place of what they held.
input_snapshot typed_over(const typed_inputs& typed, input_snapshot inputs);
