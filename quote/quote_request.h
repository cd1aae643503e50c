// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Everything a quote is made from: the inputs as the window holds them, the
// shop's terms, and what the customer is told on paper. Gathering it is the
// dialog's or the command line's part.
#pragma once

#include <QDate>
#include <QString>

#include "core/job_state.h"
#include "core/quote.h"
#include "cutting/cut_plan.h"
#include "cutting/fitter_rules.h"

struct quote_request {
    input_snapshot inputs;
    quote_terms terms;
    QString job_name; // customer or site; may be empty
    QDate date;
    fitter_rules rules;
    layout_kind layout = layout_kind::drawn; // which layout the plan and the cut list detail
};
