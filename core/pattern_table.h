// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The estimate of every stagger pattern for one set of inputs, each computed
// afresh, for comparing the patterns on paper. The window's grid instead keeps
// whatever each row last showed. Laying the table out is left to its readers.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/job_state.h"
#include "core/quote.h"

// Captions by pattern 1 to 4, and by direction 0 and 1, as the window shows them.
inline constexpr std::array<std::string_view, 4> pattern_captions{"随机错缝", "1/2 错缝",
                                                                  "1/3 错缝", "1/4 错缝"};
inline constexpr std::array<std::string_view, 2> direction_captions{"横拼", "竖拼"};
// The patterns in the order of the window's grid, top to bottom: the fixed
// staggers, then random. Tables of the four patterns keep it.
inline constexpr std::array<int, 4> window_row_order{2, 3, 4, 1};
// The same as words for other programs, on the command line and in JSON.
inline constexpr std::array<std::string_view, 4> pattern_keys{"random", "1/2", "1/3", "1/4"};
inline constexpr std::array<std::string_view, 2> direction_keys{"horizontal", "vertical"};

struct pattern_estimate {
    int pattern;                      // 1 random stagger, 2 to 4 a fixed shift
    job_state job;                    // as ar left it
    std::array<std::string, 5> texts; // as the result grid shows them
    quote_line quote;
};

struct pattern_table {
    job_state inputs;                     // as readdata read them, pattern the chosen one
    std::array<pattern_estimate, 4> rows; // patterns 1 to 4
};

pattern_table tabulate(const input_snapshot& in, const quote_terms& terms);
