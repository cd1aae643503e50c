// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "plan/laying_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Where strips are stacked along y (boards run along x) a point (t, s) is
// drawn at x = t, y = s; otherwise at x = s, y = t.
struct strip_frame {
    bool stacked_along_y;
    double S; // extent of the strip axis, mm
    double T; // extent of the board axis, mm

    void box(plan_canvas& canvas, double t1, double s1, double t2, double s2, colour edge) const {
        if (stacked_along_y) {
            canvas.box(static_cast<float>(t1), static_cast<float>(s1), static_cast<float>(t2),
                       static_cast<float>(s2), edge);
        } else {
            canvas.box(static_cast<float>(s1), static_cast<float>(t1), static_cast<float>(s2),
                       static_cast<float>(t2), edge);
        }
    }

    // Device pixels per millimetre on each axis.
    double strip_axis_pixels(pixel_size px) const {
        return (stacked_along_y ? px.height : px.width) / (S + 400);
    }
    double board_axis_pixels(pixel_size px) const {
        return (stacked_along_y ? px.width : px.height) / (T + 400);
    }
};

enum class start_rule { leftover, alternating };

// Board by board, as a fitter lays them. The loops run by repeated addition so
// that each strip ends where the laying rule puts it.
void lay_boards(const job_state& job, std::int16_t& pattern, plan_canvas& canvas,
                const strip_frame& f, start_rule rule) {
    const double bw = job.board_width_mm;
    const double bl = job.board_length_mm;
    double o = 0;
    for (double s = 0; s <= f.S; s += bw) {
        canvas.set_fill_style(fill_style::solid);
        double u = 0;
        if (rule == start_rule::leftover) {
            u = o;
        } else if (pattern < 0) {
            u = bl / pattern;
        }
        double t = u;
        for (; t <= f.T; t += bl) {
            if (t >= 0 && t + bl <= f.T && s + bw <= f.S) {
                canvas.set_fill_colour(job.whole_fill);
                f.box(canvas, t, s, t + bl, s + bw, job.edge_colour);
            } else if (t < f.T) {
                // Only the last strip is clipped to the room on the strip axis;
                // a board starting at or before 0 is never clipped at T.
                canvas.set_fill_colour(job.cut_fill);
                f.box(canvas, t < 0 ? 0 : t, s, t > 0 ? f.T : t + bl, s > f.S - bw ? f.S : s + bw,
                      job.edge_colour);
            }
        }
        if (rule == start_rule::leftover) {
            o = (t - f.T) - bl; // the next strip starts with this strip's offcut
        } else {
            pattern = static_cast<std::int16_t>(-pattern);
        }
    }
}

// Where the boards are finer than the picture's pixels every pixel they cover
// shows board outline, so each pixel row of strips is drawn as one box in the
// outline colour, as far along as its furthest board reaches.
void lay_rows(const job_state& job, std::int16_t pattern, plan_canvas& canvas, const strip_frame& f,
              start_rule rule, pixel_size px) {
    const double bw = job.board_width_mm;
    const double bl = job.board_length_mm;
    const double strips = std::floor(f.S / bw) + 1;
    const double rows =
        std::min({strips, max_plan_rows, std::max(1.0, std::ceil(f.S * f.strip_axis_pixels(px)))});
    const int n = std::abs(pattern);

    // A strip reaches past T only with boards longer than the room, and then by
    // its first board: from its start u up to u + bl.
    const auto reach = [&](double k) {
        if (bl <= f.T) {
            return f.T;
        }
        double u = 0;
        if (rule == start_rule::leftover) {
            u = -std::fmod(k * f.T, bl);
        } else if (std::fmod(k, 2) == 1) {
            u = -bl / n;
        }
        return std::max(f.T, u + bl);
    };

    canvas.set_fill_style(fill_style::solid);
    canvas.set_fill_colour(job.edge_colour);
    for (double r = 0; r < rows; ++r) {
        const double first = std::floor(r * strips / rows);
        const double end = std::floor((r + 1) * strips / rows);
        double far = f.T;
        constexpr double samples = 16;
        for (double i = 0; i < samples; ++i) {
            far = std::max(far, reach(first + std::floor(i * (end - first) / samples)));
        }
        f.box(canvas, 0, first * bw, far, std::min(end * bw, f.S), job.edge_colour);
    }
}

struct plan_size {
    double strips;
    double boards_per_strip;
};

// Upper estimates of what a board-by-board plan draws.
plan_size size_of(const job_state& job, const strip_frame& f) {
    return {std::floor(f.S / job.board_width_mm) + 1, std::floor(f.T / job.board_length_mm) + 2};
}

pixel_size detail_of(const plan_canvas& canvas) {
    const pixel_size px = canvas.resolution();
    return px.width > 0 && px.height > 0 ? px
                                         : pixel_size{nominal_plan_pixels, nominal_plan_pixels};
}

// Board by board when the plan is small, or when every board covers at least
// a pixel each way, so that fills can show, and the work stays bounded.
bool drawn_board_by_board(const job_state& job, const strip_frame& f, pixel_size px) {
    const plan_size size = size_of(job, f);
    const double boards = size.strips * size.boards_per_strip;
    if (boards <= max_exact_boards) {
        return true;
    }
    return boards <= max_visible_boards && job.board_width_mm * f.strip_axis_pixels(px) >= 1 &&
           job.board_length_mm * f.board_axis_pixels(px) >= 1;
}

void lay(job_state& job, std::int16_t& pattern, plan_canvas& canvas, bool stacked_along_y,
         start_rule rule) {
    const double Lmm = job.room_length_m * 1000;
    const double Wmm = job.room_width_m * 1000;
    canvas.set_scale(-200, -200, Wmm + 200, Lmm + 200);
    canvas.clear();

    const strip_frame f{stacked_along_y, stacked_along_y ? Lmm : Wmm, stacked_along_y ? Wmm : Lmm};
    const pixel_size px = detail_of(canvas);
    if (drawn_board_by_board(job, f, px)) {
        lay_boards(job, pattern, canvas, f, rule);
    } else {
        lay_rows(job, pattern, canvas, f, rule, px);
    }

    canvas.set_fill_style(fill_style::transparent);
    canvas.box(0, 0, static_cast<float>(Wmm), static_cast<float>(Lmm), colour{0, 0, 0});
    if (rule == start_rule::alternating) {
        pattern = static_cast<std::int16_t>(std::abs(pattern));
    }
}

} // namespace

void Puzx(job_state& job, std::int16_t& pattern, plan_canvas& canvas) {
    lay(job, pattern, canvas, true, start_rule::leftover);
}

void Puzy(job_state& job, std::int16_t& pattern, plan_canvas& canvas) {
    lay(job, pattern, canvas, false, start_rule::leftover);
}

void Pux(job_state& job, std::int16_t& pattern, plan_canvas& canvas) {
    lay(job, pattern, canvas, true, start_rule::alternating);
}

void Puy(job_state& job, std::int16_t& pattern, plan_canvas& canvas) {
    lay(job, pattern, canvas, false, start_rule::alternating);
}

void draw_plan(job_state& job, plan_canvas& canvas) {
    // The stagger plans flip pattern while drawing and return it positive, so
    // exactly one of the four runs.
    if (job.direction == 1 && job.pattern == 1) {
        Puzy(job, job.pattern, canvas);
    }
    if (job.direction == 0 && job.pattern == 1) {
        Puzx(job, job.pattern, canvas);
    }
    if (job.direction == 1 && job.pattern > 1) {
        Puy(job, job.pattern, canvas);
    }
    if (job.direction == 0 && job.pattern > 1) {
        Pux(job, job.pattern, canvas);
    }
}
