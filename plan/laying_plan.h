// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Draws the laying plan of a job: whole and cut boards strip by strip inside
// the room outline, scaled so the room plus a 200 mm margin fills the canvas.
// One function per direction and stagger kind; the estimate is elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/job_state.h"
#include "plan/plan_canvas.h"

// Random stagger: each strip starts with the previous strip's offcut.
void Puzx(job_state& job, std::int16_t& pattern, plan_canvas& canvas); // boards along x
void Puzy(job_state& job, std::int16_t& pattern, plan_canvas& canvas); // boards along y

// Fixed stagger: every other strip is shifted by 1/pattern of a board. pattern
// changes sign after every strip while drawing and is positive on return.
void Pux(job_state& job, std::int16_t& pattern, plan_canvas& canvas);
void Puy(job_state& job, std::int16_t& pattern, plan_canvas& canvas);

// The variant for the job's direction and pattern, chosen by four separate
// tests in the order above; each runs on the record as the previous left it.
void draw_plan(job_state& job, plan_canvas& canvas);

// Plans of up to this many boards are drawn board by board, and so are plans
// of up to max_visible_boards whose boards each cover a pixel or more both
// ways, so that fills can show between the outlines. Finer plans look the
// same drawn by the rows of pixels their strips cover.
inline constexpr double max_exact_boards = 20000;
inline constexpr double max_visible_boards = 40000;

// The detail assumed for a canvas that reports no resolution, and the most
// rows of pixels a fine plan is drawn in.
inline constexpr int nominal_plan_pixels = 1024;
inline constexpr double max_plan_rows = 4096;

// No plan call makes more canvas calls than this: board by board, under seven
// a board (every strip holds at least two), plus the scale, the clear and the
// room outline.
inline constexpr std::size_t max_canvas_calls =
    4 + 7 * static_cast<std::size_t>(max_visible_boards);
