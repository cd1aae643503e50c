// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A room laid by the saving layout together with the rows it searched, their
// rules in force and the pieces laid in them, so that a home can pack its
// rooms' pieces together (home_plan.h) without laying them again.
#pragma once

#include <utility>
#include <vector>

#include "core/job_state.h"
#include "cutting/cut_plan.h"
#include "cutting/row_search.h"
#include "cutting/saving_layout.h"

struct laid_room {
    cut_plan plan;
    // Its rows and their pieces, when the plan is listed from rows searched
    // one by one (not a block repeated): only then can they share offcuts.
    bool shareable = false;
    search_floor floor;
    std::vector<laid_row> rows;
};

laid_room lay_room(const job_state& job, const fitter_rules& rules, const saving_options& options);

// A plan laid otherwise (an outline's), whose pieces a home shares with none.
inline laid_room laid_alone(cut_plan plan) {
    laid_room room;
    room.plan = std::move(plan);
    return room;
}
