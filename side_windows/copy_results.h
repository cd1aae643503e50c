// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The four-pattern table on the clipboard twice over: tab-separated text that
// a spreadsheet pastes as cells, and an HTML table for a word processor.
#pragma once

#include "core/quote.h"
#include "pricing/pattern_table.h"

void copy_results(const pattern_table& patterns, const quote_terms& terms);
