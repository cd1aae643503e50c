// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "window/recalculation.h"

#include "core/estimate.h"
#include "plan/laying_plan.h"

void doit(job_state& job, const input_snapshot& inputs, plan_canvas& canvas,
          const result_cells& cells) {
    readdata(job, inputs);
    draw_plan(job, canvas);
    // The stagger plans have put pattern back to positive by now.
    ar(job, job.pattern);
    output(job, job.pattern, cells);
}
