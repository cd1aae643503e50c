// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// What the quote dialog remembers between runs, in the program's settings:
// the terms as last typed and taken, its header, the next quote number, the
// validity and the layout; the job name is not kept. A stored text that no
// field would take reads as none. A job's own terms are the job's, never these.
#pragma once

#include <QString>

#include "cutting/cut_plan.h"
#include "pricing/typed_terms.h"
#include "quote/quote_request.h"

// What prints at the top of the sheet and beside its date.
struct sheet_header {
    shop_details shop;
    qint64 next_quote_number = 1;
    int valid_days = 30;
};

typed_terms remembered_terms();
// One field of term_fields, as typed.
void remember_term(std::size_t field, const QString& text);

sheet_header remembered_header();
void remember_header(const sheet_header& header);

layout_kind remembered_layout();
void remember_layout(layout_kind layout);
