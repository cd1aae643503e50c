// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "core/result_texts.h"

#include "core/number_text.h"

#include <string>

std::array<std::string, 5> result_texts(const job_state& job) {
    return {
        format_number(job.floor_area, "#.##") + " 平方",
        str_number(job.board_count) + " 块",
        format_number(job.utilisation, "##.##%"),
        str_number(job.trim_length) + " 米",
        str_number(job.sheet_count) + " 张",
    };
}

std::string tidy_text(std::string_view grid_text) {
    std::string text(grid_text);
    if (text.starts_with(' ')) {
        text.erase(0, 1);
    }
    const auto digit = [&](std::size_t i) {
        return i < text.size() && text[i] >= '0' && text[i] <= '9';
    };
    // A point with no digit after it ends the number before it; one with no
    // digit before it gets its zero.
    for (std::size_t i = text.find('.'); i != std::string::npos; i = text.find('.', i)) {
        if (!digit(i + 1)) {
            text.erase(i, 1);
        } else if (i == 0 || !digit(i - 1)) {
            text.insert(i, 1, '0');
            i += 2;
        } else {
            ++i;
        }
    }
    return text;
}
