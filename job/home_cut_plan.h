// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A whole home's cutting plan as a fitter takes it: every room's plan, the
// one its page details, with board numbers unique in the home. Writing it
// out is home_plan_json.h's.
#pragma once

#include <vector>

#include "cutting/home_plan.h"
#include "job/home_job.h"
#include "pricing/pattern_table.h"

// From the rooms' tables made by room_tables (the saving rooms' plans already
// the home's), one for each room in order; the drawn rooms' boards numbered
// after the home's.
home_plan home_cut_plan(const home_job& job, const std::vector<const pattern_table*>& tables);
