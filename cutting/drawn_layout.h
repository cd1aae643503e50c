// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The window's plan for the job's direction and pattern, exactly as drawn
// (full room, the drawn offsets, no gap and no kerf), laid the way a fitter
// lays it on site, and the boards that really takes. Drawing it is the plan
// library's business; choosing better rows is saving_layout.h's.
#pragma once

#include "core/job_state.h"
#include "cutting/cut_plan.h"

// Strips in laying order, pieces from each strip's start, as plan/laying_plan
// places them. A whole board takes a new board. A cut piece is cut from the
// shortest kept offcut that is long enough, else from a new board, and the
// rest of that offcut is kept, however short. A piece of the narrower last
// strip comes from the shortest kept offcut of its own width that is long
// enough, else from the shortest kept full-width offcut or a new board ripped
// to its width: the rest of the width is waste, the rest of the length is
// kept at the narrow width. Lengths within a rounding tolerance count equal.
//
// The rules are not applied; rule_breaks counts what breaks them: every cut
// piece shorter than the minimum piece, every joint closer than the minimum
// offset to a joint of the row before, every joint closer than the H-joint
// distance to one of the row two before (when that rule is on), and the first
// and the last row when narrower than the minimum rip. The gap and the kerf
// are not counted: the drawing's lengths are nominal.
//
// The count exists for every room the window accepts, also where the window
// draws the plan by rows of pixels: whole boards are counted arithmetically
// and only cut pieces go through the offcuts. Where the strips and the kept
// offcuts come back to where they were some strips before, the laying repeats
// to the last strips and whole repeats are counted at once (fast); plain lays
// every strip, for checking that both count the same.
enum class drawn_count { fast, plain };

cut_plan drawn_layout(const job_state& job, const fitter_rules& rules,
                      drawn_count how = drawn_count::fast);
