// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The four-pattern table, or a job's summary, on the clipboard twice over:
// tab-separated text that a spreadsheet pastes as cells, and an HTML table
// for a word processor.
#pragma once

#include "core/quote.h"
#include "pricing/pattern_table.h"
#include "quote/result_table.h"

void copy_results(const pattern_table& patterns, const quote_terms& terms);
// Any table in the same two forms: a job's summary (job_figures::summary) as
// its sheet's summary shows it.
void copy_table(const result_table& table);
