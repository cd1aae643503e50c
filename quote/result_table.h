// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The four patterns as a table of texts, and the forms it leaves the program
// in: tab-separated and HTML for the clipboard, aligned text, CSV and JSON for
// the command line. The page lays out the same cells itself.
#pragma once

#include <vector>

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "pricing/pattern_table.h"

struct result_table {
    QStringList header;
    std::vector<QStringList>
        rows;            // in the window's order (1/2, 1/3, 1/4, random), then the saving layout
    int current_row = 0; // the chosen row: the layout detailed, which the quote buys by
};

// Cells as paper writes them, or plain numbers without units for programs.
enum class table_cells { texts, numbers };
// With what buying takes (boards bought, packs, area and cost), or only what
// each layout needs, as a room's page of a whole home's sheet shows it.
enum class table_columns { buying, needs };

// Columns: the mark (●) of the chosen row, the pattern, the five quantities
// of the result grid (as paper shows them, or plain numbers), the boards the
// drawn plan needs, the boards bought, the packs and boards left over when
// sold in packs, the area bought and the cost when priced. The chosen row is
// the layout the quote details: the saving layout's where it is chosen, else
// the chosen pattern's.
result_table result_table_of(const pattern_table& table, const quote_terms& terms,
                             table_cells cells = table_cells::texts,
                             table_columns columns = table_columns::buying);

QString tab_separated(const result_table& table);
QString aligned_text(const result_table& table);
QString csv(const result_table& table);
QString html(const result_table& table);
// Patterns by their key in the order of pattern_keys, random first: kept as it
// was for programs that already read it; each names its pattern.
QByteArray json(const pattern_table& table);
QJsonObject json_object(const pattern_table& table);

// A cost as a cell: yuan to the fen, "—" when too much to give exactly,
// empty when not priced; and as JSON (null for none).
QString cost_cell(const quote_line& quote);
QJsonValue cost_json(const std::optional<std::int64_t>& fen);

// A figure rounded to what it means, as text without trailing zeros (32.851,
// 21.85, 11) and as a JSON number: areas to 4 places, metres and money to 2.
QString decimals(double value, int places);
double rounded(double value, int places);
