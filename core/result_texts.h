// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The five texts of a result row, in grid order: floor area, board count,
// utilisation, edge trim, plywood sheets. Where they go is the window's part.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/job_state.h"

std::array<std::string, 5> result_texts(const job_state& job);

// The same texts as paper and other programs show them: no space kept for
// a sign and no point left at the end of a number ("20 平方", "95%").
std::string tidy_text(std::string_view grid_text);

// The grid's column headers, in the same order.
inline constexpr std::array<std::string_view, 5> result_headers{
    "地板面积", "地板数量", "地板利用率", "压边条长度", "木工板用量"};
