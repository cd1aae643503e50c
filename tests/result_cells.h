// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The cells of a row of the four-pattern table as the core computes them, for
// comparing with what the program writes: mark, pattern, the five grid texts,
// then packs and boards left over, and the cost, where the terms set them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <QString>
#include <QStringList>

#include "core/pattern_table.h"

inline QString text_of(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The core's rows (by pattern, random first) as the window's grid lists them
// top to bottom, and the tables of the four patterns with it.
inline constexpr std::array<std::size_t, 4> grid_order{1, 2, 3, 0};

inline QStringList cells_of(const pattern_table& table, std::size_t r) {
    const pattern_estimate& row = table.rows[r];
    QStringList cells{row.pattern == table.inputs.pattern ? "●" : "", text_of(pattern_captions[r])};
    for (const std::string& text : row.texts) {
        cells << text_of(text);
    }
    if (row.quote.packs) {
        cells << QString::number(*row.quote.packs, 'f', 0)
              << QString::number(*row.quote.left_over, 'f', 0);
    }
    if (row.quote.cost) {
        cells << text_of(money_text(*row.quote.cost));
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
