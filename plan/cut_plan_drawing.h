// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A cutting plan drawn to scale on a plan canvas, rectangle or outline alike,
// in the window plan's frame: every piece at its place, whole, cut and notched
// boards in fills of their own, the gap left bare, the walls. Captions, keys
// and measures are the page's.
#pragma once

#include "core/job_state.h"
#include "cutting/cut_plan.h"
#include "plan/plan_canvas.h"

// A notched board: paler than the cut boards, so that the three fills stay
// apart on screen; on paper the page hatches it crossed.
inline constexpr colour notched_fill{255, 225, 160};

struct plan_fills {
    colour whole;
    colour cut;
    colour notched;
    colour edge;
};

// The job's fills, and notched_fill for notched boards.
plan_fills fills_of(const job_state& job);

// A piece is whole when it is a board's length and width, within 0.05 mm, and
// has no notch. A notched piece is drawn as the parts of its rectangle less
// the notch, without seams, and outlined round its own edge. The walls are
// drawn as the room's rectangle when the outline has four corners, else wall
// by wall.
void draw_cut_plan(const cut_plan& plan, const plan_fills& fills, plan_canvas& canvas);
