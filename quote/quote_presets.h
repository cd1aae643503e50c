// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The quote's terms and job name as given before the window opens (on the
// command line): each one given takes the place of what the dialog remembers.
#pragma once

#include <optional>

#include <QString>

#include "core/quote.h"
#include "cutting/cut_plan.h"
#include "cutting/fitter_rules.h"

struct quote_presets {
    std::optional<std::int64_t> pack_size;
    std::optional<double> spare_percent;
    std::optional<double> unit_price;
    std::optional<QString> job_name;
    std::array<std::optional<double>, fitter_rule_table.size()> rules; // in the table's order
    std::optional<layout_kind> layout; // which layout the sheet details

    quote_terms terms_over(quote_terms base) const {
        return {pack_size.value_or(base.pack_size), spare_percent.value_or(base.spare_percent),
                unit_price.value_or(base.unit_price)};
    }
    fitter_rules rules_over(fitter_rules base) const {
        for (std::size_t i = 0; i < rules.size(); ++i) {
            if (rules[i]) {
                base.*fitter_rule_table[i].field = *rules[i];
            }
        }
        return base;
    }
};
