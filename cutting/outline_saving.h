// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The saving layout (省料铺法) of a room of any right-angled outline: its
// floor's rows of runs searched and packed as saving_layout.h does a
// rectangle's. Cutting the floor into rows is outline_rows.h's; drawing the
// plan is the plan library's.
#pragma once

#include "core/job_state.h"
#include "core/outline.h"
#include "cutting/cut_plan.h"
#include "cutting/saving_layout.h"

// In phases. The rows: the outline's floor less the gap at every wall in
// full rows and ripped edge rows (outline_rows), the gap given up only where
// it leaves no floor. The runs: each band's floor as runs of the search. A
// change of width at an inner corner a board or more from any other change
// goes on in the same run, a piece over it notched (so no piece needs two
// notches); any other change starts a run that meets the one before in a
// joint (a stretch shorter than the minimum piece is then a run shorter
// than it). Strips side by side where the floor forks round a wall inside
// the band share one run, laid alike and cut from one board's width side by
// side; where one branch goes on past the other's end the minimum piece is
// given up with that reason, as a piece there may be short. The search with
// the rules eased where no rows keep them (rule_easing.h), the packing and
// numbering (row_packing.h), each piece placed on its strip of floor. The
// lower bound is the rows' fewest boards (outline_rows.h), or the floor's
// area in boards where strips of a fork share a board.
cut_plan saving_outline_layout(const job_state& job, const outline& shape,
                               const fitter_rules& rules, const saving_options& options = {});
