// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The twenty result cells a1 … e4 and output, which writes one estimate into
// the row of its pattern and highlights that row. Rows of other patterns keep
// their texts, so patterns can be compared. Placing the cells is the window's.
#pragma once

#include <array>

#include <QColor>

#include "core/job_state.h"
#include "plan/qt_colour.h"

class QLabel;

// cells[pattern - 1][column], columns a to e.
using result_cells = std::array<std::array<QLabel*, 5>, 4>;

inline const QColor cell_grey = to_qcolor(background_grey);
inline const QColor current_row_colour = to_qcolor(current_row_green);

void output(const job_state& job, int pattern, const result_cells& cells);
