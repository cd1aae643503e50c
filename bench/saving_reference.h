// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A slow reference for the saving layout: simulated annealing for seconds
// over a rectangular room's plan, one row replaced at a time by any row that
// keeps the rules against all four rows around it, the boards counted by the
// packing over the whole room. It starts from the layout's plan, so it shows
// how many boards more time finds. For the benchmarks only.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cutting/cut_plan.h"
#include "cutting/joint_set.h"
#include "cutting/row_candidates.h"
#include "cutting/row_packing.h"
#include "cutting/row_search.h"

namespace saving_reference {

// The plan's rows as the search lays them: whole boards side by side as
// stretches.
inline std::vector<laid_row> laid_rows(const cut_plan& plan) {
    std::vector<laid_row> rows;
    for (const cut_row& row : plan.rows) {
        laid_row laid(1);
        for (const cut_piece& p : row.pieces) {
            const bool whole = p.length_mm == plan.board_length_mm;
            if (whole && !laid[0].empty() && laid[0].back().length_mm == plan.board_length_mm) {
                ++laid[0].back().count;
            } else {
                laid[0].push_back({p.length_mm, 1});
            }
        }
        rows.push_back(std::move(laid));
    }
    return rows;
}

inline double kept_value(const cut_plan& plan, const char* key, double value) {
    for (const std::string& k : plan.unkept_rules) {
        if (k == key) {
            return 0;
        }
    }
    return value;
}

// The rows' floor: the plan's rows, one run each, the rules it keeps.
inline search_floor floor_of(const cut_plan& plan) {
    const fitter_rules& r = plan.rules;
    const double gap = kept_value(plan, "gap", r.gap_mm);
    search_floor floor{{kept_value(plan, "min_piece", r.min_piece_mm),
                        kept_value(plan, "min_offset", r.min_offset_mm),
                        kept_value(plan, "h_joint", r.h_joint_mm)},
                       {},
                       false};
    for (const cut_row& row : plan.rows) {
        floor.rows.push_back({row.width_mm, row.across_mm, {{gap, gap + plan.along_mm}}});
    }
    return floor;
}

inline joint_set joints_of(const search_row& row, const laid_row& laid, double board) {
    joint_set joints;
    double x = row.runs[0].start;
    for (const laid_piece& p : laid[0]) {
        const double to = x + p.length_mm * static_cast<double>(p.count);
        add_joints(joints, x + p.length_mm, to < row.runs[0].end - 1e-6 ? p.count : p.count - 1,
                   board, 1e-6);
        x = to;
    }
    return joints;
}

// The fewest boards found for the plan's room within seconds.
inline std::int64_t fewest_boards(const cut_plan& plan, double seconds) {
    if (!plan.listed || plan.rows.size() < 3) {
        return plan.boards;
    }
    const search_floor floor = floor_of(plan);
    const board_stock stock{plan.board_width_mm, plan.board_length_mm, plan.kerf_mm};
    std::vector<laid_row> rows = laid_rows(plan);
    std::vector<joint_set> joints;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        joints.push_back(joints_of(floor.rows[i], rows[i], stock.length_mm));
    }
    // Lengths a row may use up: every cut piece's and what its board leaves.
    std::vector<double> lengths;
    for (const laid_row& row : rows) {
        for (const laid_piece& p : row[0]) {
            if (p.length_mm < stock.length_mm) {
                lengths.push_back(p.length_mm);
                lengths.push_back(stock.length_mm - p.length_mm - stock.kerf_mm);
            }
        }
    }
    std::sort(lengths.begin(), lengths.end());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());

    const auto count = [&] {
        return count_boards(std::span(&floor, 1), std::span(&rows, 1), stock);
    };
    std::int64_t now = count();
    std::int64_t best = now;
    std::mt19937_64 random(20260101);
    row_maker maker(stock.length_mm, 1e-6);
    candidate_rows candidates;
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (double t = 0; t < seconds; t = elapsed()) {
        // From a board's worth of tolerance down to none.
        const double temperature = 0.6 * (1 - t / seconds) + 0.01;
        for (int step = 0; step < 64; ++step) {
            const std::size_t i = random() % rows.size();
            std::vector<joint_neighbour> around;
            for (const std::ptrdiff_t d : {-2, -1, 1, 2}) {
                const std::ptrdiff_t j = static_cast<std::ptrdiff_t>(i) + d;
                if (j >= 0 && j < static_cast<std::ptrdiff_t>(rows.size())) {
                    const double apart =
                        std::abs(d) == 1 ? floor.rules.min_offset_mm : floor.rules.h_joint_mm;
                    around.push_back({&joints[static_cast<std::size_t>(j)], apart});
                }
            }
            joint_windows windows(around, stock.length_mm, 1e-6);
            candidates.clear();
            const row_terms terms{floor.rows[i].runs, floor.rules.min_piece_mm, lengths};
            maker.make(terms, windows, 96, making::thorough, candidates);
            if (candidates.size() == 0) {
                continue;
            }
            const std::size_t c = random() % candidates.size();
            laid_row was = rows[i];
            rows[i] = candidates.laid(c, 1);
            const std::int64_t then = count();
            const double worse = static_cast<double>(then - now);
            if (worse <= 0 || std::uniform_real_distribution<double>(0, 1)(random) <
                                  std::exp(-worse / temperature)) {
                now = then;
                joints[i] = joints_of(floor.rows[i], rows[i], stock.length_mm);
                best = std::min(best, now);
            } else {
                rows[i] = std::move(was);
            }
        }
    }
    return best;
}

} // namespace saving_reference
