// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// doit, the one routine behind every visible change: reread the inputs,
// redraw the plan, recompute the quantities and republish the current row.
// Nothing is kept between calls; which events call it is the window's part.
#pragma once

#include "core/job_state.h"
#include "plan/plan_canvas.h"
#include "window/result_grid.h"

void doit(job_state& job, const input_snapshot& inputs, plan_canvas& canvas,
          const result_cells& cells);
