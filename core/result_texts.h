// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The five texts of a result row, in grid order: floor area, board count,
// utilisation, edge trim, plywood sheets. Where they go is the window's part.
#pragma once

#include <array>
#include <string>

#include "core/job_state.h"

std::array<std::string, 5> result_texts(const job_state& job);
