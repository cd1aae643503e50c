// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "plan/cut_list.h"

#include <algorithm>
#include <cmath>

#include "plan/laying_plan.h"

namespace {

// One board as drawn: its extent along the strip and across it, in mm.
struct drawn_board {
    double t1, t2, s1, s2;
};

// Collects the board boxes of one plan, strip by strip: every strip begins by
// setting the solid fill, and only board boxes are filled with a board colour.
class board_recorder final : public plan_canvas {
  public:
    board_recorder(const job_state& job, pixel_size detail)
        : job_(job), detail_(detail), along_x_(job.direction == 0) {}

    void set_scale(double, double, double, double) override {}
    void clear() override {}
    void set_fill_style(fill_style style) override {
        solid_ = style == fill_style::solid;
        if (solid_) {
            strips.emplace_back();
        }
    }
    void set_fill_colour(colour fill) override { fill_ = fill; }
    void box(float x1, float y1, float x2, float y2, colour) override {
        if (!solid_) {
            return; // the room outline
        }
        if (fill_ != job_.whole_fill && fill_ != job_.cut_fill) {
            by_board = false; // rows of pixels, not boards
            return;
        }
        const auto [t1, t2] = std::minmax({along_x_ ? x1 : y1, along_x_ ? x2 : y2});
        const auto [s1, s2] = std::minmax({along_x_ ? y1 : x1, along_x_ ? y2 : x2});
        strips.back().push_back({t1, t2, s1, s2});
    }
    pixel_size resolution() const override { return detail_; }

    std::vector<std::vector<drawn_board>> strips;
    bool by_board = true;

  private:
    const job_state& job_;
    pixel_size detail_;
    bool along_x_; // boards run along x when laid horizontally
    bool solid_ = false;
    colour fill_{};
};

// Each board paints over the one before it, so a board shows up to where the
// next begins; only what lies inside the room is laid.
cut_strip strip_of(const std::vector<drawn_board>& boards, double T, double bl, double precision) {
    std::vector<double> pieces;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const double end =
            i + 1 < boards.size() ? std::min(boards[i].t2, boards[i + 1].t1) : boards[i].t2;
        const double length = std::min(end, T) - std::max(boards[i].t1, 0.0);
        if (length > 0) {
            pieces.push_back(length);
        }
    }
    const auto cut = [&](double length) { return length < bl - precision; };

    cut_strip strip{boards.front().s2 - boards.front().s1, {}, 0, {}};
    std::size_t first = 0;
    std::size_t last = pieces.size();
    if (!pieces.empty() && cut(pieces.front())) {
        strip.start_mm = pieces.front();
        first = 1;
    }
    if (last > first && cut(pieces.back())) {
        strip.end_mm = pieces.back();
        --last;
    }
    strip.whole_boards = static_cast<std::int64_t>(last - first);
    return strip;
}

} // namespace

cut_list cut_list_of(const job_state& job, pixel_size detail) {
    job_state drawn = job; // the stagger plans flip the pattern while drawing
    board_recorder recorder(drawn, detail);
    draw_plan(drawn, recorder);

    cut_list list;
    list.board_length_mm = job.board_length_mm;
    list.strip_length_mm = (job.direction == 0 ? job.room_width_m : job.room_length_m) * 1000;
    // Four steps of a float at the far end of the strip.
    list.precision_mm = (list.strip_length_mm + list.board_length_mm) * 0x1p-21 + 1e-3;
    list.by_board = recorder.by_board;
    if (!list.by_board) {
        return list;
    }
    for (const auto& boards : recorder.strips) {
        // A room a whole number of boards wide ends in a strip of no width.
        if (!boards.empty() && boards.front().s2 > boards.front().s1) {
            list.strips.push_back(
                strip_of(boards, list.strip_length_mm, job.board_length_mm, list.precision_mm));
        }
    }
    return list;
}
