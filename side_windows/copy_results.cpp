// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/copy_results.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "pricing/pattern_table.h"
#include "quote/result_table.h"

void copy_results(const pattern_table& patterns, const quote_terms& terms) {
    copy_table(result_table_of(patterns, terms));
}

void copy_table(const result_table& table) {
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    auto* data = new QMimeData;
    // Plain text is tab-separated for spreadsheets; HTML keeps the highlight and the spaces.
    data->setText(tab_separated(table));
    data->setHtml(html(table));
    QGuiApplication::clipboard()->setMimeData(data);
}
