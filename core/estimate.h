// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The five quantities the user buys by: boards, their area, utilisation,
// edge trim and subfloor sheets, computed from a record readdata has filled.
// Drawing the plan and writing the texts are left to others.
#pragma once

#include "core/job_state.h"

// Nearest whole number, ties to even, kept in double so no count overflows.
double to_whole(double x);

// Fills the quantities of job for pattern n (1 random stagger, 2..4 fixed shift).
void ar(job_state& job, int n);
