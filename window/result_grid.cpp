// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "window/result_grid.h"

#include <QLabel>

#include "core/result_texts.h"
#include "look/look.h"

void output(const job_state& job, int pattern, const result_cells& cells) {
    // Each cell gets its final colour at once: a cell set grey and then green
    // again would be repainted though nothing about it changed.
    for (std::size_t row = 0; row < cells.size(); ++row) {
        const bool current = static_cast<int>(row) + 1 == pattern;
        for (QLabel* cell : cells[row]) {
            set_background(cell, current ? current_row_colour : cell_grey);
        }
    }
    if (pattern < 1 || pattern > 4) {
        return;
    }
    const auto texts = result_texts(job);
    const auto& row = cells[pattern - 1];
    for (std::size_t column = 0; column < row.size(); ++column) {
        const QString text = QString::fromStdString(texts[column]);
        row[column]->setText(text);
        // The whole text, also where the cell is too narrow to show it.
        row[column]->setToolTip(text);
    }
}
