// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The cutting plan a quote details: the window's plan of the chosen pattern as
// drawn, or the saving layout. Printing or writing it out is left to others.
#pragma once

#include "core/job_state.h"
#include "core/outline.h"
#include "cutting/cut_plan.h"
#include "cutting/fitter_rules.h"

// For a room of an outline, that layout over the outline.
cut_plan detailed_plan(const input_snapshot& inputs, const fitter_rules& rules, layout_kind layout,
                       const outline* shape = nullptr);
