// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The quote's terms, job name and layout as given before the window opens
// (on the command line): each one given takes the place of what the quote
// dialog remembers. Reading and checking the texts is typed_terms'.
#pragma once

#include <optional>

#include <QString>

#include "cutting/cut_plan.h"
#include "pricing/typed_terms.h"

struct quote_presets {
    typed_terms terms; // the texts given, empty where none was
    std::optional<QString> job_name;
    std::optional<layout_kind> layout; // which layout the sheet details
};
