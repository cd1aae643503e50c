// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The saving layout (省料铺法): the program chooses where each row starts so
// that the fewest boards are bought, keeping every fitter's rule, any offcut
// reused anywhere in the room. Reading the rules and showing the plan are
// left to the dialog and the command line.
#pragma once

#include <cstdint>

#include "core/job_state.h"
#include "cutting/cut_plan.h"

struct saving_options {
    // A safety stop for huge rooms: past it the rows left are chosen greedily
    // and the plan says stopped_by_clock. Ordinary rooms finish their work in
    // milliseconds, well within it also on a loaded machine or under a
    // sanitizer, so their plan does not depend on the machine's speed.
    double time_limit_ms = 2000;
    // Candidate rows weighed in all; 0 scales the search to the room. The
    // plan depends only on the inputs and this.
    std::int64_t work = 0;
};

// Rows cover the room less a gap at every wall: full-width rows, and ripped
// edge rows kept at least the minimum rip wide (when the rest across is
// narrower, both edge rows share it). Each row is a first piece, whole
// boards and a last piece; the search picks every row's first piece on a
// half-millimetre grid or to use up a kept offcut exactly, with a beam over
// the rows that keeps the offcuts of each partial plan; the pieces are then
// packed into boards (a kerf between neighbouring pieces of a board, see
// cut_plan.h), in laying order and largest first, and the better packing
// kept. A narrow row's pieces come from boards ripped into as many strips
// of its width as fit.
//
// Where no plan can keep a rule (the gap leaves no room, the rest across is
// too narrow for two edge rows, no row can avoid a short piece, the joints
// cannot stay apart), the plan keeps all the others and names the rule in
// unkept_rules; tried in that order, the H-joint rule given up before the
// joint offset. The search is deterministic; with more than a few thousand
// rows it finds a repeating block of rows and tiles the room with it.
cut_plan saving_layout(const job_state& job, const fitter_rules& rules,
                       const saving_options& options = {});
