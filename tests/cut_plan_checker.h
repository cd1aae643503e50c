// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// An independent check of any cutting plan, knowing only the rules: rows fill
// the laid area, every board holds its pieces with a kerf between them, the
// board numbers run 1..N, and (for the saving layout) every rule holds. It
// reads only the plan's public fields, never a layout's internals.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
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

// "" when the plan holds, else what is wrong first. For the saving layout
// every rule not named in unkept_rules must hold.
inline std::string problem(const cut_plan& plan) {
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

    // The laid area.
    const double along_room = plan.direction == 1 ? plan.room_length_mm : plan.room_width_mm;
    const double across_room = plan.direction == 1 ? plan.room_width_mm : plan.room_length_mm;
    const double gap = saving && kept(plan, "gap") ? r.gap_mm : 0;
    if (std::abs(plan.along_mm - (along_room - 2 * gap)) > tol ||
        std::abs(plan.across_mm - (across_room - 2 * gap)) > tol) {
        return "laid area";
    }
    double across = 0;
    std::int64_t pieces = 0;
    struct placed {
        double at, side, length, width;
    };
    std::map<std::int64_t, std::vector<placed>> boards;
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const cut_row& row = plan.rows[i];
        if (!(row.width_mm > 0 && row.width_mm <= bw + tol)) {
            return "row width" + at_row(i);
        }
        // Rows side by side from the gap, each piece after the one before.
        if (std::abs(row.across_mm - (gap + across)) > tol) {
            return "row placed across" + at_row(i);
        }
        across += row.width_mm;
        double along = 0;
        for (const cut_piece& p : row.pieces) {
            if (!(p.length_mm > 0 && p.length_mm <= bl + tol)) {
                return "piece length" + at_row(i);
            }
            if (std::abs(p.along_mm - (gap + along)) > tol ||
                std::abs(p.across_mm - row.across_mm) > tol ||
                std::abs(p.width_mm - row.width_mm) > tol || p.notch) {
                return "piece placed" + at_row(i);
            }
            if (p.board < 1 || p.board > plan.boards) {
                return "board number " + std::to_string(p.board) + at_row(i);
            }
            boards[p.board].push_back({p.board_at_mm, p.board_side_mm, p.length_mm, row.width_mm});
            along += p.length_mm;
            ++pieces;
        }
        if (std::abs(along - plan.along_mm) > tol) {
            return "pieces do not fill the row" + at_row(i);
        }
    }
    if (std::abs(across - plan.across_mm) > tol) {
        return "rows do not fill the room across";
    }
    const std::vector<point_mm> room{
        {0, 0}, {along_room, 0}, {along_room, across_room}, {0, across_room}};
    if (plan.outline_mm != room) {
        return "outline";
    }
    if (pieces != plan.pieces) {
        return "piece count";
    }
    if (static_cast<std::int64_t>(boards.size()) != plan.boards) {
        return "board count: " + std::to_string(boards.size()) + " used of " +
               std::to_string(plan.boards);
    }

    // Each board holds its pieces, a kerf apart.
    for (auto& [number, on] : boards) {
        std::sort(on.begin(), on.end(),
                  [](const placed& a, const placed& b) { return a.at < b.at; });
        for (std::size_t a = 0; a < on.size(); ++a) {
            const placed& p = on[a];
            if (p.at < -tol || p.at + p.length > bl + tol || p.side < -tol ||
                p.side + p.width > bw + tol) {
                return "piece off board " + std::to_string(number);
            }
            for (std::size_t b = a + 1; b < on.size() && on[b].at < p.at + p.length + kerf - tol;
                 ++b) {
                const placed& q = on[b];
                const bool apart_across = q.side >= p.side + p.width + kerf - tol ||
                                          p.side >= q.side + q.width + kerf - tol;
                if (!apart_across) {
                    return "pieces overlap on board " + std::to_string(number);
                }
            }
        }
    }

    if (!saving) {
        return {};
    }
    // The rules.
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const cut_row& row = plan.rows[i];
        if (kept(plan, "min_piece")) {
            for (const cut_piece& p : row.pieces) {
                if (p.length_mm < bl - tol && p.length_mm < r.min_piece_mm - tol) {
                    return "short piece" + at_row(i);
                }
            }
        }
        if ((i == 0 || i + 1 == plan.rows.size()) && kept(plan, "min_rip") &&
            row.width_mm < r.min_rip_mm - tol) {
            return "narrow edge row" + at_row(i);
        }
        if (i + 1 < plan.rows.size() - 1 && i > 0 && row.width_mm < bw - tol) {
            return "ripped middle row" + at_row(i);
        }
    }
    for (std::size_t i = 1; i < plan.rows.size(); ++i) {
        const auto here = joints(plan.rows[i]);
        if (kept(plan, "min_offset")) {
            for (const double d : nearest(here, joints(plan.rows[i - 1]))) {
                if (d < r.min_offset_mm - tol) {
                    return "joint offset" + at_row(i);
                }
            }
        }
        if (i >= 2 && r.h_joint_mm > 0 && kept(plan, "h_joint")) {
            for (const double d : nearest(here, joints(plan.rows[i - 2]))) {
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

} // namespace cut_plan_check
