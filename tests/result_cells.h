// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The cells of a row of the pattern table as the core computes them, for
// comparing with what the program writes: mark, pattern, the five grid
// quantities, the plan's need, the boards bought, packs and boards left over
// where sold in packs, the area bought and the cost where priced.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <QString>
#include <QStringList>

#include "core/result_texts.h"
#include "pricing/pattern_table.h"

inline QString text_of(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A figure to at most `places` decimals, without trailing zeros.
inline QString figure(double value, int places) {
    QString text = QString::number(value, 'f', places);
    while (text.contains('.') && (text.endsWith('0') || text.endsWith('.'))) {
        text.chop(1);
    }
    return text;
}

// The core's rows (by pattern, random first) as the window's grid lists them
// top to bottom, and the tables of the four patterns with it.
inline constexpr std::array<std::size_t, 4> grid_order{1, 2, 3, 0};

// Row r of the core (pattern r + 1), or with r = 4 the saving layout, as the
// tables print it. Cells are the grid's texts, or plain numbers.
inline QStringList cells_of(const pattern_table& table, std::size_t r, bool numbers = false) {
    const bool saving = r == 4;
    const job_state& job = saving ? table.saving->job : table.rows[r].job;
    const quote_line& quote = saving ? table.saving->quote : table.rows[r].quote;
    const bool saving_chosen = table.layout == layout_kind::saving;
    const bool chosen =
        saving ? saving_chosen : !saving_chosen && table.inputs.pattern == static_cast<int>(r + 1);
    QStringList cells{chosen ? "●" : "",
                      saving ? QString("省料铺法") : text_of(pattern_captions[r])};
    if (numbers) {
        cells << figure(job.floor_area, 4) << figure(job.board_count, 0)
              << figure(job.utilisation, 4) << figure(job.trim_length, 2)
              << figure(job.sheet_count, 0);
    } else {
        for (const std::string& text : result_texts(job)) {
            cells << text_of(tidy_text(text));
        }
    }
    cells << figure(saving ? job.board_count : table.rows[r].plan_need, 0)
          << figure(quote.boards_bought, 0);
    if (quote.packs) {
        cells << figure(*quote.packs, 0) << figure(*quote.left_over, 0);
    }
    cells << figure(quote.bought_area_m2, 4);
    if (quote.cost_fen) {
        cells << text_of(money_text(*quote.cost_fen));
    }
    return cells;
}

inline input_snapshot typed(const char* board_w, const char* board_l, const char* room_l,
                            const char* room_w, const char* doors, bool horizontal = false,
                            int pattern = 1) {
    return {board_w, board_l,    room_l,       room_w,
            doors,   horizontal, pattern == 1, {pattern == 2, pattern == 3, pattern == 4}};
}

inline const input_snapshot opening = typed("95", "910", "6.7", "4.6", "1");
