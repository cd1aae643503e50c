// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// What the windows beside the main one may do with it: read its inputs as
// they stand, and put a room's inputs into it as a person would type and
// click them. Its controls stay its own; nothing here looks them up by name.
#pragma once

#include <functional>

#include "core/job_state.h"
#include "core/typed_inputs.h"

struct main_window_link {
    std::function<input_snapshot()> inputs;
    std::function<void(const typed_inputs&)> type;
};
