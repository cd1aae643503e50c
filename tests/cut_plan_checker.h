// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// An independent check of any cutting plan, knowing only the rules: rows fill
// the floor's outline less the gap, run by run between its walls, every board
// holds its pieces with a kerf between them, the board numbers are sound, and
// (for the saving layout) every rule holds; and of a home's plans, board by
// board across its rooms. It reads only the plans' public fields, never a
// layout's internals.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cutting/cut_plan.h"

namespace cut_plan_check {

inline std::string at_row(std::size_t r) {
    return " (row " + std::to_string(r + 1) + ")";
}

// Joint positions of a row from its start.
inline std::vector<double> joints(const cut_row& row) {
    std::vector<double> at;
    double x = 0;
    for (std::size_t i = 0; i + 1 < row.pieces.size(); ++i) {
        x += row.pieces[i].length_mm;
        at.push_back(x);
    }
    return at;
}

// For each joint of a, the distance to the nearest joint of b (both sorted).
inline std::vector<double> nearest(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> d;
    std::size_t k = 0;
    for (const double x : a) {
        while (k + 1 < b.size() && b[k + 1] <= x) {
            ++k;
        }
        double best = INFINITY;
        for (std::size_t i = k; i < std::min(b.size(), k + 2); ++i) {
            best = std::min(best, std::abs(b[i] - x));
        }
        d.push_back(best);
    }
    return d;
}

inline bool kept(const cut_plan& plan, const char* key) {
    return std::find(plan.unkept_rules.begin(), plan.unkept_rules.end(), key) ==
           plan.unkept_rules.end();
}

// The pieces and joints that break the rules, counted the way the drawn
// layout documents it.
inline std::int64_t rule_breaks(const cut_plan& plan) {
    const fitter_rules& r = plan.rules;
    const double tol = 1e-3;
    std::int64_t breaks = 0;
    std::vector<std::vector<double>> j;
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const cut_row& row = plan.rows[i];
        for (const cut_piece& p : row.pieces) {
            if (p.length_mm < plan.board_length_mm - tol && p.length_mm < r.min_piece_mm - tol) {
                ++breaks;
            }
        }
        j.push_back(joints(row));
        if (i >= 1) {
            for (const double d : nearest(j[i], j[i - 1])) {
                breaks += d < r.min_offset_mm - tol;
            }
        }
        if (i >= 2 && r.h_joint_mm > 0) {
            for (const double d : nearest(j[i], j[i - 2])) {
                breaks += d < r.h_joint_mm - tol;
            }
        }
        if ((i == 0 || i + 1 == plan.rows.size()) && row.width_mm < r.min_rip_mm - tol) {
            ++breaks;
        }
    }
    return breaks;
}

struct stretch {
    double from;
    double to;
};

// Where the line across = at crosses the inside of the outline, a corner
// list of a right-angled floor: the stretches along between its walls.
inline std::vector<stretch> inside_along(const std::vector<point_mm>& outline, double at) {
    std::vector<double> walls;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const point_mm& p = outline[i];
        const point_mm& q = outline[(i + 1) % outline.size()];
        if (p.along == q.along && std::min(p.across, q.across) < at &&
            at < std::max(p.across, q.across)) {
            walls.push_back(p.along);
        }
    }
    std::sort(walls.begin(), walls.end());
    std::vector<stretch> inside;
    for (std::size_t i = 0; i + 1 < walls.size(); i += 2) {
        inside.push_back({walls[i], walls[i + 1]});
    }
    return inside;
}

// How a plan numbers its boards: 1..boards, or (a room of a home) any
// numbers, boards counting the distinct ones.
enum class numbering { from_one, shared };

struct placed {
    double at, side, length, width;
};

// "" when the pieces fit on one board, a kerf apart, else what is wrong.
inline std::string fits_on_board(std::vector<placed> on, double bl, double bw, double kerf,
                                 double tol) {
    std::sort(on.begin(), on.end(), [](const placed& a, const placed& b) { return a.at < b.at; });
    for (std::size_t a = 0; a < on.size(); ++a) {
        const placed& p = on[a];
        if (p.at < -tol || p.at + p.length > bl + tol || p.side < -tol ||
            p.side + p.width > bw + tol) {
            return "piece off board";
        }
        for (std::size_t b = a + 1; b < on.size() && on[b].at < p.at + p.length + kerf - tol; ++b) {
            const placed& q = on[b];
            const bool apart_across =
                q.side >= p.side + p.width + kerf - tol || p.side >= q.side + q.width + kerf - tol;
            if (!apart_across) {
                return "pieces overlap on board";
            }
        }
    }
    return {};
}

inline std::map<std::int64_t, std::vector<placed>> pieces_by_board(const cut_plan& plan) {
    std::map<std::int64_t, std::vector<placed>> boards;
    for (const cut_row& row : plan.rows) {
        for (const cut_piece& p : row.pieces) {
            boards[p.board].push_back({p.board_at_mm, p.board_side_mm, p.length_mm, p.width_mm});
        }
    }
    return boards;
}

inline bool is_rectangle(const cut_plan& plan, double along_room, double across_room) {
    const std::vector<point_mm> room{
        {0, 0}, {along_room, 0}, {along_room, across_room}, {0, across_room}};
    return plan.outline_mm == room;
}

// "" when the plan holds, else what is wrong first. For the saving layout
// every rule not named in unkept_rules must hold.
inline std::string problem(const cut_plan& plan, numbering numbers = numbering::from_one) {
    if (!plan.listed) {
        return "not listed";
    }
    const bool saving = plan.layout == layout_kind::saving;
    const fitter_rules& r = plan.rules;
    const double bl = plan.board_length_mm;
    const double bw = plan.board_width_mm;
    const double kerf = saving ? r.kerf_mm : 0;
    const double tol = 1e-6 * (plan.along_mm + plan.across_mm + bl) + 1e-3;
    if (plan.kerf_mm != kerf) {
        return "kerf";
    }
    if (plan.unkept_reasons.size() != plan.unkept_rules.size()) {
        return "a reason for every rule given up";
    }
    for (const rule_reason& reason : plan.unkept_reasons) {
        if (reason.english.empty() || reason.chinese.empty()) {
            return "an empty reason";
        }
    }

    // The laid area: a rectangle's is the room less the gap.
    const double along_room = plan.direction == 1 ? plan.room_length_mm : plan.room_width_mm;
    const double across_room = plan.direction == 1 ? plan.room_width_mm : plan.room_length_mm;
    const double gap = saving && kept(plan, "gap") ? r.gap_mm : 0;
    const bool rectangle = is_rectangle(plan, along_room, across_room);
    if (rectangle && (std::abs(plan.along_mm - (along_room - 2 * gap)) > tol ||
                      std::abs(plan.across_mm - (across_room - 2 * gap)) > tol)) {
        return "laid area";
    }
    if (plan.outline_mm.size() < 4) {
        return "outline";
    }
    double across = 0;
    std::int64_t pieces = 0;
    // Each row's joints, along the floor.
    std::vector<std::vector<double>> joints_along(plan.rows.size());
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const cut_row& row = plan.rows[i];
        if (!(row.width_mm > 0 && row.width_mm <= bw + tol)) {
            return "row width" + at_row(i);
        }
        // Rows side by side from the gap.
        if (std::abs(row.across_mm - (gap + across)) > tol) {
            return "row placed across" + at_row(i);
        }
        across += row.width_mm;
        // The runs: the floor along the row's middle, less the gap at the walls.
        std::vector<stretch> runs = inside_along(plan.outline_mm, row.across_mm + row.width_mm / 2);
        for (stretch& run : runs) {
            run.from += gap;
            run.to -= gap;
        }
        std::size_t next = 0; // the next piece
        for (const stretch& run : runs) {
            double along = run.from;
            const std::size_t first = next;
            // The run's pieces start before its end, slivers too.
            while (next < row.pieces.size() &&
                   row.pieces[next].along_mm < run.to - 1e-9 * (std::abs(run.to) + 1)) {
                const cut_piece& p = row.pieces[next];
                if (!(p.length_mm > 0 && p.length_mm <= bl + tol)) {
                    return "piece length" + at_row(i);
                }
                if (std::abs(p.along_mm - along) > tol ||
                    std::abs(p.across_mm - row.across_mm) > tol ||
                    std::abs(p.width_mm - row.width_mm) > tol || p.notch) {
                    return "piece placed" + at_row(i);
                }
                along += p.length_mm;
                if (along < run.to - tol) {
                    joints_along[i].push_back(along);
                }
                ++next;
            }
            if (std::abs(along - run.to) > tol) {
                return "pieces do not fill the row" + at_row(i);
            }
            // The minimum piece, except one piece filling a shorter run.
            if (saving && kept(plan, "min_piece")) {
                const bool one_short = next - first == 1 && run.to - run.from < r.min_piece_mm;
                for (std::size_t k = first; k < next && !one_short; ++k) {
                    const double length = row.pieces[k].length_mm;
                    if (length < bl - tol && length < r.min_piece_mm - tol) {
                        return "short piece" + at_row(i);
                    }
                }
            }
        }
        if (next != row.pieces.size()) {
            return "pieces past the floor" + at_row(i);
        }
        for (const cut_piece& p : row.pieces) {
            if (p.board < 1 || (numbers == numbering::from_one && p.board > plan.boards)) {
                return "board number " + std::to_string(p.board) + at_row(i);
            }
            ++pieces;
        }
    }
    if (std::abs(across - plan.across_mm) > tol) {
        return "rows do not fill the room across";
    }
    if (pieces != plan.pieces) {
        return "piece count";
    }
    const auto boards = pieces_by_board(plan);
    if (static_cast<std::int64_t>(boards.size()) != plan.boards) {
        return "board count: " + std::to_string(boards.size()) + " used of " +
               std::to_string(plan.boards);
    }

    // Each board holds its pieces, a kerf apart.
    for (const auto& [number, on] : boards) {
        if (const std::string wrong = fits_on_board(on, bl, bw, kerf, tol); !wrong.empty()) {
            return wrong + " " + std::to_string(number);
        }
    }

    if (!saving) {
        return {};
    }
    // The rules.
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const cut_row& row = plan.rows[i];
        if ((i == 0 || i + 1 == plan.rows.size()) && kept(plan, "min_rip") &&
            row.width_mm < r.min_rip_mm - tol) {
            return "narrow edge row" + at_row(i);
        }
        if (i + 1 < plan.rows.size() - 1 && i > 0 && row.width_mm < bw - tol) {
            return "ripped middle row" + at_row(i);
        }
    }
    for (std::size_t i = 1; i < plan.rows.size(); ++i) {
        const auto& here = joints_along[i];
        if (kept(plan, "min_offset")) {
            for (const double d : nearest(here, joints_along[i - 1])) {
                if (d < r.min_offset_mm - tol) {
                    return "joint offset" + at_row(i);
                }
            }
        }
        if (i >= 2 && r.h_joint_mm > 0 && kept(plan, "h_joint")) {
            for (const double d : nearest(here, joints_along[i - 2])) {
                if (d < r.h_joint_mm - tol) {
                    return "H-joint" + at_row(i);
                }
            }
        }
    }
    if (plan.rule_breaks != 0) {
        return "rule breaks in a saving plan";
    }
    return {};
}

// "" when every room's plan holds with board numbers shared across the home,
// every board holds the pieces all rooms cut from it, and the home's boards
// are those the rooms' plans use, else what is wrong first.
inline std::string home_problem(std::span<const cut_plan* const> rooms, std::int64_t boards) {
    std::map<std::int64_t, std::vector<placed>> all;
    std::map<std::int64_t, std::pair<double, double>> sizes; // length, width
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const cut_plan& plan = *rooms[i];
        if (const std::string wrong = problem(plan, numbering::shared); !wrong.empty()) {
            return "room " + std::to_string(i + 1) + ": " + wrong;
        }
        for (const auto& [number, on] : pieces_by_board(plan)) {
            auto& pieces = all[number];
            pieces.insert(pieces.end(), on.begin(), on.end());
            const auto [size, fresh] =
                sizes.try_emplace(number, plan.board_length_mm, plan.board_width_mm);
            if (!fresh && size->second != std::pair{plan.board_length_mm, plan.board_width_mm}) {
                return "board " + std::to_string(number) + " of two sizes";
            }
        }
    }
    if (static_cast<std::int64_t>(all.size()) != boards) {
        return "home boards: " + std::to_string(all.size()) + " used of " + std::to_string(boards);
    }
    for (const auto& [number, on] : all) {
        const auto [length, width] = sizes[number];
        const double kerf = rooms.empty() ? 0 : rooms.front()->kerf_mm;
        if (const std::string wrong = fits_on_board(on, length, width, kerf, 1e-3);
            !wrong.empty()) {
            return wrong + " " + std::to_string(number) + " across rooms";
        }
    }
    return {};
}

} // namespace cut_plan_check
