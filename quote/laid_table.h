// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A table laid out once for every device: columns fitted to a width in
// millimetres, every cell's text wrapped into lines inside its column, each
// row as tall as its tallest cell. Measured at one nominal resolution and
// painted line by line, so a printer, a PDF and the preview break the lines
// and the pages alike. For quote_sheet.cpp and job_sheet.cpp only.
#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "quote/sheet_pages.h"

namespace sheet_pages {

struct laid_table {
    std::vector<double> column_mm;
    std::vector<Qt::Alignment> aligns;
    qreal points = 9;
    std::vector<std::vector<QStringList>> cells; // rows, then columns, then lines
    std::vector<double> row_mm;                  // the header's first
    int highlighted_row = -1;                    // among the rows, the header being 0
};

// rows[0] is the header (bold, centred, wrapped onto two lines where that
// spares width). Columns get their widest line where all fit in width_mm;
// else every column but the flexible one (a name, say) gets its widest line
// and the flexible one what is left, as long as that is at least its widest
// word; else each column what it needs at least (its widest word, a
// character of Chinese) and a share of the rest by how much wider it would
// be. A cell wider than its column wraps, between words where it can.
laid_table lay_out_table(const std::vector<QStringList>& rows,
                         const std::vector<Qt::Alignment>& aligns, double width_mm,
                         qreal points = 9, int flexible_column = -1);

// Rows first to last (exclusive) under the header row, at top_mm; the bottom in mm.
double draw_laid_table(const page& p, double top_mm, const laid_table& table, std::size_t first,
                       std::size_t last);

} // namespace sheet_pages
