// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "pricing/detailed_plan.h"

#include "cutting/drawn_layout.h"
#include "cutting/outline_layout.h"
#include "cutting/outline_saving.h"
#include "cutting/saving_layout.h"

cut_plan detailed_plan(const input_snapshot& inputs, const fitter_rules& rules, layout_kind layout,
                       const outline* shape) {
    // The job is value-initialised and then filled by readdata(); the shape picks the outline
    // variants and the layout picks saving or drawn.
    job_state job{};
    readdata(job, inputs);
    if (shape) {
        return layout == layout_kind::saving ? saving_outline_layout(job, *shape, rules)
                                             : drawn_outline_layout(job, *shape, rules);
    }
    return layout == layout_kind::saving ? saving_layout(job, rules) : drawn_layout(job, rules);
}
