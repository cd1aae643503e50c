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

// Plans of up to this many boards are drawn board by board, and so are larger
// ones whose boards are at least two pixels each way; the rest, whose boards
// are too fine to see apart, are drawn by the rows of pixels they cover.
inline constexpr double max_exact_boards = 20000;

// The detail assumed for a canvas that reports no resolution.
inline constexpr int nominal_plan_pixels = 1024;

// No plan call on a canvas of this resolution makes more canvas calls.
std::size_t max_canvas_calls(pixel_size px);
