// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// What a function of the cutting library asks of its caller, checked in every
// build: a broken promise is a fault in the program, so it throws instead of
// laying a plan from nonsense. Handling the throw is left to no one.
#pragma once

#include <stdexcept>

inline void expects(bool holds, const char* what) {
    if (!holds) {
        throw std::logic_error(what);
    }
}
