// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Everything a quote is made from: the inputs as the window holds them, the
// shop's terms, and what the customer is told on paper. Gathering it is the
// dialog's or the command line's part.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

#include "core/job_state.h"
#include "core/outline.h"
#include "core/quote.h"
#include "cutting/cut_plan.h"
#include "cutting/fitter_rules.h"

// The shop's own header at the top of the sheet; empty parts are left out.
struct shop_details {
    QString name;
    QString address;
    QString phone;
    friend bool operator==(const shop_details&, const shop_details&) = default;
};

struct quote_request {
    input_snapshot inputs;
    quote_terms terms;
    QString job_name; // customer or site; may be empty
    QDate date;
    shop_details shop{};
    qint64 quote_number = 0; // 0: none printed
    int valid_days = 0;      // days the prices hold from the date; 0: none printed
    fitter_rules rules{};
    layout_kind layout = layout_kind::drawn; // which layout the plan and the cut list detail
    std::optional<outline> shape{};          // a room that is no rectangle
    friend bool operator==(const quote_request&, const quote_request&) = default;
};
