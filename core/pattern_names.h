// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// What the stagger patterns and the laying directions are called: captions as
// the window shows them, and words for other programs (the command line, JSON
// and job files). Which one is chosen is the job record's business.
#pragma once

#include <array>
#include <string_view>

// Captions by pattern 1 to 4, and by direction 0 and 1.
inline constexpr std::array<std::string_view, 4> pattern_captions{"随机错缝", "1/2 错缝",
                                                                  "1/3 错缝", "1/4 错缝"};
inline constexpr std::array<std::string_view, 2> direction_captions{"横拼", "竖拼"};
// The patterns in the order of the window's grid, top to bottom: the fixed
// staggers, then random. Tables of the four patterns keep it.
inline constexpr std::array<int, 4> window_row_order{2, 3, 4, 1};
inline constexpr std::array<std::string_view, 4> pattern_keys{"random", "1/2", "1/3", "1/4"};
inline constexpr std::array<std::string_view, 2> direction_keys{"horizontal", "vertical"};

// The saving layout's caption, beside the four patterns on paper.
inline constexpr std::string_view saving_caption = "省料铺法";
