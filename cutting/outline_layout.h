// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Cutting plans of a room with an outline: the plan's header, and the
// window's stagger pattern laid over the outline as drawn, counted as a
// fitter lays it. Rows of runs for the saving layout are outline_rows.h's;
// drawing a plan is the plan library's.
#pragma once

#include "core/job_state.h"
#include "core/outline.h"
#include "cutting/cut_plan.h"

// room_plan for the outline's bounding box, with the outline's own corners.
cut_plan outline_plan(const job_state& job, const outline& shape, const fitter_rules& rules,
                      layout_kind layout);

// The job's pattern laid as drawn_layout lays the outline's bounding box
// (its strips across and their first boards; no gap, no kerf), every board
// clipped to the floor itself. A board gives one piece for each run of its
// strip's floor it reaches; where a wall runs inside the strip the piece
// beside it is ripped to the width left; a board reaching round an inner
// corner gives one notched piece, its bounding rectangle the material and
// the notch waste. Where the floor's width changes on both sides, or a
// second notch would be needed, the board is cut there. Each row is one
// strip, its pieces by place along.
//
// Pieces are taken as drawn_layout takes a rectangle's: a piece a board long
// takes a new board (ripped where narrower); a shorter one the shortest kept
// offcut of its width that is long enough, else of full width, else a new
// board, and the rest of the length is kept at its width.
//
// rule_breaks counts every piece shorter than the minimum piece (and than a
// board) whose floor along its strip is not itself shorter; every joint
// closer than the minimum offset to a joint of the row before, and closer
// than the H-joint distance to one of the row two before (when that rule is
// on), a joint being where two pieces of a row meet inside the floor (a
// piece's end at a wall is none); and the first and the last row when
// narrower than the minimum rip.
cut_plan drawn_outline_layout(const job_state& job, const outline& shape,
                              const fitter_rules& rules);
