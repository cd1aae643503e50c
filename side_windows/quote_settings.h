// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The shop's terms the quote dialog remembers between runs, in the program's
// settings; the job name is not kept. A stored value that is not a term the
// dialog would take reads as none, without a word.
#pragma once

#include <QString>

#include "core/quote.h"

// The terms as their fields would show them: "" for none.
struct term_texts {
    QString pack_size;
    QString spare_percent;
    QString unit_price;
};

term_texts remembered_terms();
void remember_pack_size(const QString& text);
void remember_spare_percent(const QString& text);
void remember_unit_price(const QString& text);

// The terms those texts stand for; refused texts count as none.
quote_terms terms_of(const term_texts& texts);
