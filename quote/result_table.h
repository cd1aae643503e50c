// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The four patterns as a table of texts, and the forms it leaves the program
// in: tab-separated and HTML for the clipboard, aligned text, CSV and JSON for
// the command line. The page lays out the same cells itself.
#pragma once

#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/pattern_table.h"

struct result_table {
    QStringList header;
    std::vector<QStringList> rows; // in the window's order: 1/2, 1/3, 1/4, random
    int current_row = 0;           // the row of the pattern chosen in the window
};

// Columns: the mark of the chosen pattern, the pattern, the five texts of the
// result grid, then packs and boards left over when sold in packs, and the
// cost when priced.
result_table result_table_of(const pattern_table& table, const quote_terms& terms);

QString tab_separated(const result_table& table);
QString aligned_text(const result_table& table);
QString csv(const result_table& table);
QString html(const result_table& table);
// Patterns by their key in the order of pattern_keys, random first: kept as it
// was for programs that already read it; each names its pattern.
QByteArray json(const pattern_table& table);
