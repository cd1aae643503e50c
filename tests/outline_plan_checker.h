// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// An independent check of a plan laid on an outline, knowing only the rules
// and the corners: pieces cover the floor less the gap exactly, boards hold
// their pieces (a notched one its bounding rectangle) a kerf apart, the rules
// hold where they apply. It reads only the plan's public fields.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "core/outline.h"
#include "cutting/cut_plan.h"
#include "cutting/outline_rows.h"

namespace outline_plan_check {

// A rectangle in the plan's frame: x along, y across.
struct rect {
    double x0, y0, x1, y1;
    double area() const { return (x1 - x0) * (y1 - y0); }
};

inline std::string at_row(std::size_t r) {
    return " (row " + std::to_string(r + 1) + ")";
}

// The outline's corners in millimetres from its box, along and across.
inline std::vector<point_mm> expected_corners(const outline& shape, int direction) {
    double x0 = INFINITY;
    double y0 = INFINITY;
    for (const corner& c : shape.corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
    }
    std::vector<point_mm> out;
    for (const corner& c : shape.corners) {
        const double x = (c.x - x0) * 1000;
        const double y = (c.y - y0) * 1000;
        out.push_back(direction == 1 ? point_mm{x, y} : point_mm{y, x});
    }
    return out;
}

class floor_polygon {
  public:
    floor_polygon(std::vector<point_mm> corners, double tol)
        : corners_(std::move(corners)), tol_(tol) {}

    // Inside by the crossings of a ray towards +along.
    bool inside(double x, double y) const {
        bool in = false;
        for (std::size_t i = 0; i < corners_.size(); ++i) {
            const point_mm& a = corners_[i];
            const point_mm& b = corners_[(i + 1) % corners_.size()];
            if (a.along == b.along && a.along > x && (a.across > y) != (b.across > y)) {
                in = !in;
            }
        }
        return in;
    }

    // The rectangle grown by gap each way lies in the floor: no wall passes
    // through its inside, and its middle is inside.
    bool holds(const rect& r, double gap) const {
        const rect g{r.x0 - gap + tol_, r.y0 - gap + tol_, r.x1 + gap - tol_, r.y1 + gap - tol_};
        if (g.x0 >= g.x1 || g.y0 >= g.y1) {
            return inside((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
        }
        for (std::size_t i = 0; i < corners_.size(); ++i) {
            const point_mm& a = corners_[i];
            const point_mm& b = corners_[(i + 1) % corners_.size()];
            const double lo_x = std::min(a.along, b.along);
            const double hi_x = std::max(a.along, b.along);
            const double lo_y = std::min(a.across, b.across);
            const double hi_y = std::max(a.across, b.across);
            if (std::max(lo_x, g.x0) <= std::min(hi_x, g.x1) &&
                std::max(lo_y, g.y0) <= std::min(hi_y, g.y1)) {
                return false;
            }
        }
        return inside((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
    }

    // The floor less gap at every wall, by cells of a grid whose lines are
    // the walls moved either way by the gap: each cell is in or out whole.
    double area_less(double gap) const {
        std::vector<double> xs;
        std::vector<double> ys;
        for (const point_mm& c : corners_) {
            for (const double d : {-gap, 0.0, gap}) {
                xs.push_back(c.along + d);
                ys.push_back(c.across + d);
            }
        }
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        double sum = 0;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            if (xs[i + 1] - xs[i] <= tol_) {
                continue;
            }
            for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
                const rect cell{xs[i], ys[j], xs[i + 1], ys[j + 1]};
                if (ys[j + 1] - ys[j] > tol_ && holds(cell, gap)) {
                    sum += cell.area();
                }
            }
        }
        return sum;
    }

  private:
    std::vector<point_mm> corners_;
    double tol_;
};

// A piece as rectangles: its bounding rectangle less the notch.
inline std::vector<rect> rects_of(const cut_piece& p) {
    const rect box{p.along_mm, p.across_mm, p.along_mm + p.length_mm, p.across_mm + p.width_mm};
    if (!p.notch) {
        return {box};
    }
    const notch_mm& n = *p.notch;
    std::vector<rect> out;
    const auto add = [&](rect r) {
        if (r.x1 > r.x0 && r.y1 > r.y0) {
            out.push_back(r);
        }
    };
    add({box.x0, box.y0, n.along, box.y1});
    add({n.along + n.length, box.y0, box.x1, box.y1});
    add({n.along, box.y0, n.along + n.length, n.across});
    add({n.along, n.across + n.width, n.along + n.length, box.y1});
    return out;
}

// What of a piece's start or end edge is floor.
inline std::vector<std::pair<double, double>> edge(const cut_piece& p, bool end, double tol) {
    const double x = end ? p.along_mm + p.length_mm : p.along_mm;
    std::vector<std::pair<double, double>> spans;
    for (const rect& r : rects_of(p)) {
        if (std::abs((end ? r.x1 : r.x0) - x) <= tol) {
            spans.emplace_back(r.y0, r.y1);
        }
    }
    return spans;
}

inline bool meet(const cut_piece& a, const cut_piece& b, double tol) {
    if (std::abs(a.along_mm + a.length_mm - b.along_mm) > tol) {
        return false;
    }
    for (const auto& [a0, a1] : edge(a, true, tol)) {
        for (const auto& [b0, b1] : edge(b, false, tol)) {
            if (std::min(a1, b1) - std::max(a0, b0) > tol) {
                return true;
            }
        }
    }
    return false;
}

struct row_facts {
    std::vector<double> joints;     // where two pieces of the row meet, sorted
    std::vector<double> floor_runs; // for each piece, the length of the floor it is joined to
};

// Pieces of one strip of floor: as wide, from the same place across.
inline bool same_strip(const cut_piece& a, const cut_piece& b, double tol) {
    return std::abs(a.across_mm - b.across_mm) <= tol && std::abs(a.width_mm - b.width_mm) <= tol;
}

// by_width: the floor a piece is joined to ends where the width of the
// pieces changes, as the saving layout's runs do where it meets a change of
// width with a joint rather than a notched piece; a stretch of one width
// shorter than the minimum piece is then a short run of its own.
inline row_facts facts_of(const cut_row& row, double tol, bool by_width = false) {
    const std::size_t n = row.pieces.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return row.pieces[a].along_mm < row.pieces[b].along_mm;
    });
    std::vector<std::size_t> group(n);
    std::iota(group.begin(), group.end(), 0);
    const auto find = [&](std::size_t i) {
        while (group[i] != i) {
            i = group[i];
        }
        return i;
    };
    row_facts facts;
    for (std::size_t a = 0; a < n; ++a) {
        const double end = row.pieces[a].along_mm + row.pieces[a].length_mm;
        const auto from = std::partition_point(order.begin(), order.end(), [&](std::size_t b) {
            return row.pieces[b].along_mm < end - tol;
        });
        for (auto it = from; it != order.end() && row.pieces[*it].along_mm <= end + tol; ++it) {
            const std::size_t b = *it;
            if (b != a && meet(row.pieces[a], row.pieces[b], tol)) {
                facts.joints.push_back(end);
                if (!by_width || same_strip(row.pieces[a], row.pieces[b], tol)) {
                    group[find(a)] = find(b);
                }
            }
        }
    }
    std::sort(facts.joints.begin(), facts.joints.end());
    std::map<std::size_t, std::pair<double, double>> extent;
    for (std::size_t i = 0; i < n; ++i) {
        const cut_piece& p = row.pieces[i];
        auto [it, fresh] = extent.try_emplace(find(i), p.along_mm, p.along_mm + p.length_mm);
        it->second = {std::min(it->second.first, p.along_mm),
                      std::max(it->second.second, p.along_mm + p.length_mm)};
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto& [from, to] = extent[find(i)];
        facts.floor_runs.push_back(to - from);
    }
    return facts;
}

inline double nearest(const std::vector<double>& sorted, double x) {
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), x);
    double best = INFINITY;
    if (it != sorted.end()) {
        best = *it - x;
    }
    if (it != sorted.begin()) {
        best = std::min(best, x - *(it - 1));
    }
    return best;
}

inline bool kept(const cut_plan& plan, const char* key) {
    return std::find(plan.unkept_rules.begin(), plan.unkept_rules.end(), key) ==
           plan.unkept_rules.end();
}

// The breaks of the rules, each named with its row; empty when every rule
// holds where it applies. A rule the plan names as unkept is not checked.
inline std::vector<std::string> rule_breaks(const cut_plan& plan) {
    const fitter_rules& r = plan.rules;
    const double tol = 1e-3;
    std::vector<std::string> breaks;
    std::vector<row_facts> facts;
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const cut_row& row = plan.rows[i];
        facts.push_back(facts_of(row, tol, plan.layout == layout_kind::saving));
        const double shortest = std::min(r.min_piece_mm, plan.board_length_mm);
        for (std::size_t p = 0; p < row.pieces.size(); ++p) {
            if (kept(plan, "min_piece") && row.pieces[p].length_mm < shortest - tol &&
                facts[i].floor_runs[p] >= shortest - tol) {
                breaks.push_back("short piece" + at_row(i));
            }
        }
        for (const double x : facts[i].joints) {
            if (i >= 1 && kept(plan, "min_offset") &&
                nearest(facts[i - 1].joints, x) < r.min_offset_mm - tol) {
                breaks.push_back("joint offset" + at_row(i));
            }
            if (i >= 2 && r.h_joint_mm > 0 && kept(plan, "h_joint") &&
                nearest(facts[i - 2].joints, x) < r.h_joint_mm - tol) {
                breaks.push_back("H-joint" + at_row(i));
            }
        }
        if ((i == 0 || i + 1 == plan.rows.size()) && kept(plan, "min_rip") &&
            row.width_mm < r.min_rip_mm - tol) {
            breaks.push_back("narrow edge row" + at_row(i));
        }
    }
    return breaks;
}

// "" when the rectangles (each with its row) overlap nowhere and add up to
// the floor's area, else what is wrong.
inline std::string cover_problem(std::vector<std::pair<rect, std::size_t>> all, double floor_area,
                                 double tol, const std::string& what) {
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return a.first.x0 < b.first.x0; });
    double laid = 0;
    for (std::size_t a = 0; a < all.size(); ++a) {
        laid += all[a].first.area();
        for (std::size_t b = a + 1; b < all.size() && all[b].first.x0 < all[a].first.x1 - tol;
             ++b) {
            const rect& p = all[a].first;
            const rect& q = all[b].first;
            if (std::min(p.y1, q.y1) - std::max(p.y0, q.y0) > tol) {
                return what + " overlap" + at_row(all[b].second);
            }
        }
    }
    if (std::abs(laid - floor_area) > 1e-6 * floor_area + 1) {
        return what + " cover " + std::to_string(laid) + " of " + std::to_string(floor_area) +
               " mm²";
    }
    return {};
}

// "" when rows of runs are the floor less the gap: each part inside the
// floor and its row's band, a run's parts end to end, and all of them
// covering the floor exactly.
inline std::string rows_problem(const std::vector<floor_row>& rows, const outline& shape,
                                int direction, double gap) {
    const double tol = 1e-3;
    const floor_polygon floor(expected_corners(shape, direction), tol);
    std::vector<std::pair<rect, std::size_t>> all;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const band& b = rows[i].place;
        for (const floor_run& run : rows[i].runs) {
            if (run.changes.size() + 1 != run.parts.size()) {
                return "changes" + at_row(i);
            }
            for (std::size_t k = 0; k < run.parts.size(); ++k) {
                const run_part& p = run.parts[k];
                const rect r{p.start_mm, p.across_mm, p.end_mm, p.across_mm + p.width_mm};
                if (!(r.x1 > r.x0 && r.y1 > r.y0) || r.y0 < b.across_mm - tol ||
                    r.y1 > b.across_mm + b.width_mm + tol) {
                    return "part outside its band" + at_row(i);
                }
                if (k > 0 && std::abs(run.parts[k - 1].end_mm - p.start_mm) > tol) {
                    return "parts of a run apart" + at_row(i);
                }
                if (!floor.holds(r, gap)) {
                    return "part off the floor" + at_row(i);
                }
                all.emplace_back(r, i);
            }
        }
    }
    return cover_problem(all, floor.area_less(gap), tol, "parts");
}

// The gap the plan leaves at the walls: the rules' for the saving layout
// unless it says it could not keep it, none for the drawn.
inline double gap_of(const cut_plan& plan) {
    return plan.layout == layout_kind::saving && kept(plan, "gap") ? plan.rules.gap_mm : 0;
}

// "" when the pieces lie as the floor wants, else what is wrong first: the
// plan's corners the outline's, rows side by side across, each piece a
// board's size at most, inside its row and on the floor less the gap, a
// notch cut from a side, and all of them covering that floor once. It reads
// only where the pieces lie, which is what the plan's JSON gives.
inline std::string geometry_problem(const cut_plan& plan, const outline& shape) {
    if (!plan.listed) {
        return "not listed";
    }
    const bool saving = plan.layout == layout_kind::saving;
    const double bl = plan.board_length_mm;
    const double bw = plan.board_width_mm;
    const double gap = gap_of(plan);
    const double tol = 1e-3;
    const std::vector<point_mm> corners = expected_corners(shape, plan.direction);
    if (plan.outline_mm.size() != corners.size()) {
        return "outline";
    }
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if (std::abs(plan.outline_mm[i].along - corners[i].along) > tol ||
            std::abs(plan.outline_mm[i].across - corners[i].across) > tol) {
            return "outline corner " + std::to_string(i + 1);
        }
    }
    const floor_polygon floor(corners, tol);

    // Rows one after another across, pieces inside their row, each a board's
    // size at most, a notch cut from a side.
    std::vector<std::pair<rect, std::size_t>> all; // piece rectangles and their rows
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const cut_row& row = plan.rows[i];
        if (!(row.width_mm > 0 && row.width_mm <= bw + tol)) {
            return "row width" + at_row(i);
        }
        if (i > 0) {
            const cut_row& before = plan.rows[i - 1];
            if (std::abs(row.across_mm - (before.across_mm + before.width_mm)) > tol) {
                return "rows not side by side" + at_row(i);
            }
            if (saving && i + 1 < plan.rows.size() && row.width_mm < bw - tol) {
                return "ripped middle row" + at_row(i);
            }
        }
        for (const cut_piece& p : row.pieces) {
            if (!(p.length_mm > 0 && p.length_mm <= bl + tol && p.width_mm > 0 &&
                  p.width_mm <= row.width_mm + tol)) {
                return "piece size" + at_row(i);
            }
            if (p.across_mm < row.across_mm - tol ||
                p.across_mm + p.width_mm > row.across_mm + row.width_mm + tol) {
                return "piece outside its row" + at_row(i);
            }
            if (p.notch) {
                const notch_mm& n = *p.notch;
                const bool within = n.along >= p.along_mm - tol && n.across >= p.across_mm - tol &&
                                    n.along + n.length <= p.along_mm + p.length_mm + tol &&
                                    n.across + n.width <= p.across_mm + p.width_mm + tol;
                const bool from_a_side = n.along <= p.along_mm + tol ||
                                         n.across <= p.across_mm + tol ||
                                         n.along + n.length >= p.along_mm + p.length_mm - tol ||
                                         n.across + n.width >= p.across_mm + p.width_mm - tol;
                const bool leaves_one_piece = n.length > tol && n.width > tol &&
                                              n.length < p.length_mm - tol &&
                                              n.width < p.width_mm - tol;
                if (!within || !from_a_side || !leaves_one_piece) {
                    return "notch" + at_row(i);
                }
            }
            for (const rect& r : rects_of(p)) {
                if (!floor.holds(r, gap)) {
                    return "piece off the floor" + at_row(i);
                }
                all.emplace_back(r, i);
            }
        }
    }

    // No two pieces overlap, and together they are the floor less the gap.
    return cover_problem(all, floor.area_less(gap), tol, "pieces");
}

// "" when the plan holds, else what is wrong first.
inline std::string problem(const cut_plan& plan, const outline& shape) {
    const double kerf = plan.layout == layout_kind::saving ? plan.rules.kerf_mm : 0;
    const double tol = 1e-3;
    if (plan.kerf_mm != kerf) {
        return "kerf";
    }
    if (std::string wrong = geometry_problem(plan, shape); !wrong.empty()) {
        return wrong;
    }
    const double floor_area =
        floor_polygon(expected_corners(shape, plan.direction), tol).area_less(gap_of(plan));
    if (!plan.laid_area_mm2 || std::abs(*plan.laid_area_mm2 - floor_area) > 1e-6 * floor_area + 1) {
        return "laid area";
    }

    // Every piece from a board of the plan's.
    std::map<std::int64_t, std::vector<rect>> boards;
    std::int64_t pieces = 0;
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        for (const cut_piece& p : plan.rows[i].pieces) {
            if (p.board < 1 || p.board > plan.boards) {
                return "board number " + std::to_string(p.board) + at_row(i);
            }
            boards[p.board].push_back({p.board_at_mm, p.board_side_mm, p.board_at_mm + p.length_mm,
                                       p.board_side_mm + p.width_mm});
            ++pieces;
        }
    }
    if (pieces != plan.pieces) {
        return "piece count";
    }
    if (static_cast<std::int64_t>(boards.size()) != plan.boards) {
        return "board count: " + std::to_string(boards.size()) + " used of " +
               std::to_string(plan.boards);
    }

    // Each board holds its pieces' rectangles, a kerf apart.
    const double bl = plan.board_length_mm;
    const double bw = plan.board_width_mm;
    for (auto& [number, on] : boards) {
        std::sort(on.begin(), on.end(), [](const rect& a, const rect& b) { return a.x0 < b.x0; });
        for (std::size_t a = 0; a < on.size(); ++a) {
            const rect& p = on[a];
            if (p.x0 < -tol || p.x1 > bl + tol || p.y0 < -tol || p.y1 > bw + tol) {
                return "piece off board " + std::to_string(number);
            }
            for (std::size_t b = a + 1; b < on.size() && on[b].x0 < p.x1 + kerf - tol; ++b) {
                const rect& q = on[b];
                if (!(q.y0 >= p.y1 + kerf - tol || p.y0 >= q.y1 + kerf - tol)) {
                    return "pieces overlap on board " + std::to_string(number);
                }
            }
        }
    }

    if (plan.layout == layout_kind::saving) {
        const std::vector<std::string> breaks = rule_breaks(plan);
        if (!breaks.empty()) {
            return breaks.front();
        }
    }
    return {};
}

} // namespace outline_plan_check
