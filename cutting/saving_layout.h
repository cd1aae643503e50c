// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// placeholder
#pragma once
#include "core/job_state.h"
#include "cutting/cut_plan.h"
cut_plan saving_layout(const job_state& job, const fitter_rules& rules);
