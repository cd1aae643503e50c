// Draws the laying plan of a job: whole and cut boards strip by strip inside
// the room outline, scaled so the room plus a 200 mm margin fills the canvas.
// One function per direction and stagger kind; the estimate is elsewhere.
#pragma once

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

// Plans of up to this many boards are drawn board by board; larger ones, whose
// boards are too small to see, are drawn by the pixel rows they cover.
inline constexpr double max_exact_boards = 20000;
