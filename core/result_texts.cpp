// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "core/result_texts.h"

#include "core/number_text.h"

std::array<std::string, 5> result_texts(const job_state& job) {
    return {
        format_number(job.floor_area, "#.##") + " 平方",
        str_number(job.board_count) + " 块",
        format_number(job.utilisation, "##.##%"),
        str_number(job.trim_length) + " 米",
        str_number(job.sheet_count) + " 张",
    };
}
