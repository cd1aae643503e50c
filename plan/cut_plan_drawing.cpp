// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "plan/cut_plan_drawing.h"

#include <array>
#include <vector>

namespace {

// Along and across in the plan's frame, to the canvas's x and y: the room's
// width across, its length down.
struct plan_frame {
    // 1 puts along on the canvas's y and across on its x; any other value puts along on x.
    int direction;

    void box(plan_canvas& canvas, double t1, double s1, double t2, double s2,
             colour outline) const {
        // The canvas takes floats; the sums before this call are made in double.
        const auto [a1, a2, b1, b2] = std::array{static_cast<float>(t1), static_cast<float>(t2),
                                                 static_cast<float>(s1), static_cast<float>(s2)};
        if (direction == 1) {
            canvas.box(b1, a1, b2, a2, outline);
        } else {
            canvas.box(a1, b1, a2, b2, outline);
        }
    }
};

struct segment {
    double t1, s1, t2, s2;
};

struct area {
    double t1, s1, t2, s2;
};

// The piece's rectangle less the notch: the parts before and after the
// notch along, and beside it.
std::vector<area> parts_of(const cut_piece& p, const notch_mm& n) {
    const area box{p.along_mm, p.across_mm, p.along_mm + p.length_mm, p.across_mm + p.width_mm};
    std::vector<area> parts;
    // Before the notch, after it, and beside it on the low and high side across, the last two only
    // within the notch's span along. For a piece 0–1200 along and 0–200 across, with a notch
    // 1000–1200 along and 0–50 across, only 0–1000 by 0–200 and 1000–1200 by 50–200 keep an area.
    for (const area a :
         {area{box.t1, box.s1, n.along, box.s2}, area{n.along + n.length, box.s1, box.t2, box.s2},
          area{n.along, box.s1, n.along + n.length, n.across},
          area{n.along, n.across + n.width, n.along + n.length, box.s2}}) {
        // Parts of no area, where the notch meets the piece's side, are dropped.
        if (a.t2 > a.t1 && a.s2 > a.s1) {
            parts.push_back(a);
        }
    }
    return parts;
}

// The edge round the piece: the rectangle's sides less where the notch
// opens them, and the notch's sides inside the rectangle.
std::vector<segment> edges_of(const cut_piece& p, const notch_mm& n) {
    const double t1 = p.along_mm;
    const double t2 = p.along_mm + p.length_mm;
    const double s1 = p.across_mm;
    const double s2 = p.across_mm + p.width_mm;
    const double u1 = n.along;
    const double u2 = n.along + n.length;
    const double v1 = n.across;
    const double v2 = n.across + n.width;
    std::vector<segment> edges;
    // A side the notch reaches is split into the stretches before and after the notch's span; a
    // stretch of no length is dropped.
    const auto side = [&](segment whole, bool opened, segment before, segment after) {
        if (!opened) {
            edges.push_back(whole);
            return;
        }
        for (const segment& e : {before, after}) {
            if (e.t2 - e.t1 + e.s2 - e.s1 > 0) {
                edges.push_back(e);
            }
        }
    };
    side({t1, s1, t2, s1}, v1 <= s1, {t1, s1, u1, s1}, {u2, s1, t2, s1});
    side({t1, s2, t2, s2}, v2 >= s2, {t1, s2, u1, s2}, {u2, s2, t2, s2});
    side({t1, s1, t1, s2}, u1 <= t1, {t1, s1, t1, v1}, {t1, v2, t1, s2});
    side({t2, s1, t2, s2}, u2 >= t2, {t2, s1, t2, v1}, {t2, v2, t2, s2});
    // A notch side is drawn only where it lies strictly inside the rectangle; in the example
    // above, those at 50 across and 1000 along are drawn.
    for (const auto& [inside, e] :
         {std::pair{v1 > s1, segment{u1, v1, u2, v1}}, std::pair{v2 < s2, segment{u1, v2, u2, v2}},
          std::pair{u1 > t1, segment{u1, v1, u1, v2}},
          std::pair{u2 < t2, segment{u2, v1, u2, v2}}}) {
        if (inside) {
            edges.push_back(e);
        }
    }
    return edges;
}

void draw_notched(const cut_piece& p, const plan_fills& fills, const plan_frame& frame,
                  plan_canvas& canvas) {
    // The parts are outlined in their own fill, so no seams show between them.
    canvas.set_fill_colour(fills.notched);
    for (const area& a : parts_of(p, *p.notch)) {
        frame.box(canvas, a.t1, a.s1, a.t2, a.s2, fills.notched);
    }
    canvas.set_fill_style(fill_style::transparent);
    for (const segment& e : edges_of(p, *p.notch)) {
        frame.box(canvas, e.t1, e.s1, e.t2, e.s2, fills.edge);
    }
    // draw_cut_plan sets the solid style once, so without this the pieces after a notched one
    // would be drawn unfilled.
    canvas.set_fill_style(fill_style::solid);
}

void draw_walls(const cut_plan& plan, const plan_frame& frame, plan_canvas& canvas) {
    constexpr colour wall{0, 0, 0};
    canvas.set_fill_style(fill_style::transparent);
    // A four-corner outline is drawn as the room's rectangle straight in canvas coordinates, width
    // along x and length along y, without the frame.
    if (plan.outline_mm.size() == 4) {
        canvas.box(0, 0, static_cast<float>(plan.room_width_mm),
                   static_cast<float>(plan.room_length_mm), wall);
        return;
    }
    for (std::size_t k = 0; k < plan.outline_mm.size(); ++k) {
        const point_mm& a = plan.outline_mm[k];
        // The modulo closes the outline: the last corner joins the first.
        const point_mm& b = plan.outline_mm[(k + 1) % plan.outline_mm.size()];
        frame.box(canvas, a.along, a.across, b.along, b.across, wall);
    }
}

} // namespace

plan_fills fills_of(const job_state& job) {
    return {job.whole_fill, job.cut_fill, notched_fill, job.edge_colour};
}

void draw_cut_plan(const cut_plan& plan, const plan_fills& fills, plan_canvas& canvas) {
    const plan_frame frame{plan.direction};
    // A 200 mm margin on every side of the room.
    canvas.set_scale(-200, -200, plan.room_width_mm + 200, plan.room_length_mm + 200);
    canvas.clear();
    canvas.set_fill_style(fill_style::solid);
    for (const cut_row& row : plan.rows) {
        for (const cut_piece& piece : row.pieces) {
            if (piece.notch) {
                draw_notched(piece, fills, frame, canvas);
                continue;
            }
            // Within 0.05 mm counts as whole: for a board 1200 mm long, a piece of 1199.96 mm is
            // whole, one of 1199.9 mm is cut.
            const bool whole = piece.length_mm >= plan.board_length_mm - 0.05 &&
                               piece.width_mm >= plan.board_width_mm - 0.05;
            canvas.set_fill_colour(whole ? fills.whole : fills.cut);
            frame.box(canvas, piece.along_mm, piece.across_mm, piece.along_mm + piece.length_mm,
                      piece.across_mm + piece.width_mm, fills.edge);
        }
    }
    // Walls go last, over the pieces, with a transparent fill.
    draw_walls(plan, frame, canvas);
}
