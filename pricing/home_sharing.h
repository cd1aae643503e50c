// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A home's rooms bought by the saving layout share their offcuts: each such
// room's table is given its plan in the home's plan, so that its page, its
// cut list and the job's totals all read the plan the fitter lays. Adding the
// home up is home_totals.h's.
#pragma once

#include <span>
#include <string>

#include "cutting/fitter_rules.h"
#include "pricing/pattern_table.h"

// The tables, names parallel, of the rooms of one home; those bought by a
// saving layout laid here (not yet in a home) are planned together.
void share_home_offcuts(std::span<const std::string> names, std::span<pattern_table* const> tables,
                        const quote_terms& terms, const fitter_rules& rules);
