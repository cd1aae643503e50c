// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// What the quote dialog remembers between runs, in the program's settings:
// the shop's terms, its header, the next quote number and the validity; the
// job name is not kept. A stored term that the dialog would not take reads as
// none, without a word.
#pragma once

#include <QString>

#include <array>
#include <optional>

#include "core/quote.h"
#include "cutting/cut_plan.h"
#include "cutting/fitter_rules.h"
#include "quote/quote_request.h"

// The terms as their fields would show them: "" for none.
struct term_texts {
    QString pack_size;
    QString spare_percent;
    QString unit_price;
};

// What prints at the top of the sheet and beside its date.
struct sheet_header {
    shop_details shop;
    qint64 next_quote_number = 1;
    int valid_days = 30;
};

// Pack size, spare and price, in the order of term_texts.
enum class term { pack_size, spare_percent, unit_price };

term_texts remembered_terms();
void remember_term(term which, const QString& text);

sheet_header remembered_header();
void remember_header(const sheet_header& header);

// The terms those texts stand for; refused texts count as none.
quote_terms terms_of(const term_texts& texts);

// The fitter's rules as their fields would show them, in the rules' table
// order: "" for one never set here, which stands for its default.
using rule_texts = std::array<QString, fitter_rule_table.size()>;
rule_texts remembered_rules();
void remember_rule(std::size_t index, const QString& text);
// The rule as a text for boards of this size: refused when it is not one.
std::optional<double> rule_value(std::size_t index, const QString& text, double board_width_mm,
                                 double board_length_mm);
// The rules those texts stand for; empty or refused texts take the default.
fitter_rules rules_of(const rule_texts& texts, double board_width_mm, double board_length_mm);

layout_kind remembered_layout();
void remember_layout(layout_kind layout);
