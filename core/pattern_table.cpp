// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "core/pattern_table.h"

#include "core/estimate.h"
#include "core/result_texts.h"

// Each row starts from its own copy of the inputs, read once, so no pattern's estimate carries
// into another. Rows are kept in pattern order 1 to 4, not in window_row_order.
pattern_table tabulate(const input_snapshot& in, const quote_terms& terms) {
    pattern_table table{};
    readdata(table.inputs, in);
    for (int n = 1; n <= 4; ++n) {
        pattern_estimate& row = table.rows[static_cast<std::size_t>(n - 1)];
        row.pattern = n;
        row.job = table.inputs;
        row.job.pattern = static_cast<std::int16_t>(n);
        ar(row.job, n);
        row.texts = result_texts(row.job);
        row.quote = quote(row.job, terms);
    }
    return table;
}
