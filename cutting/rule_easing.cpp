// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/rule_easing.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <utility>
#include <vector>

#include "cutting/rule_proofs.h"

namespace {

// The rungs a rule is eased down: its value, then each share of it, 400 giving 400, 300, 200, 100,
// 0. A rule already at 0 has the one rung 0.
std::vector<double> ladder(double value) {
    std::vector<double> values{value};
    for (const double share : easing_shares) {
        if (value > 0) {
            values.push_back(value * share);
        }
    }
    return values;
}

} // namespace

// Key and reason are appended together, so the two lists stay the same length and in step.
void give_up(cut_plan& plan, const char* key, rule_reason reason) {
    plan.unkept_rules.emplace_back(key);
    plan.unkept_reasons.push_back(std::move(reason));
}

bool kept(const cut_plan& plan, const char* key) {
    return std::find(plan.unkept_rules.begin(), plan.unkept_rules.end(), key) ==
           plan.unkept_rules.end();
}

searched_rows search_easing(cut_plan& plan, const floor_to_ease& floor,
                            const search_limits& limits) {
    const board_stock stock{plan.board_width_mm, plan.board_length_mm, plan.kerf_mm};
    const rules_in_force wanted = floor.in;
    const double a = floor.along_mm;
    const double l = plan.board_length_mm;
    // Offset outermost, H-joint innermost: with offset 400, piece 300 and H-joint 200 the trials
    // are piece 300 with H-joint 200 then 0, then piece 225 with H-joint 200 again, and so on. The
    // H-joint rule is given up before the minimum piece is eased, and the offset is eased last.
    // The H-joint rule has no rungs between all and nothing.
    for (const double offset : ladder(wanted.min_offset_mm)) {
        for (const double piece : ladder(wanted.min_piece_mm)) {
            for (const double h : {wanted.h_joint_mm, 0.0}) {
                rules_in_force trying{piece, offset, h};
                if (std::chrono::steady_clock::now() >= limits.stop) {
                    // Past the safety stop each search is greedy and finds
                    // little: the rules are eased at once, not rung by rung.
                    trying = {};
                }
                const search_floor rows = floor.rows(trying);
                searched_rows found = search_rows(std::span(&rows, 1), stock, limits);
                if (!found.found) {
                    continue;
                }
                // Only rules eased below what was wanted are named, each once per plan however
                // many floors ease it.
                if (trying.h_joint_mm < wanted.h_joint_mm && kept(plan, "h_joint")) {
                    give_up(plan, "h_joint", no_rows_found("h_joint", a, l, wanted.h_joint_mm));
                }
                if (trying.min_piece_mm < wanted.min_piece_mm && kept(plan, "min_piece")) {
                    give_up(plan, "min_piece",
                            no_rows_found("min_piece", a, l, wanted.min_piece_mm));
                }
                if (trying.min_offset_mm < wanted.min_offset_mm && kept(plan, "min_offset")) {
                    give_up(plan, "min_offset",
                            no_rows_found("min_offset", a, l, wanted.min_offset_mm));
                }
                // floor.in refers to the caller's rules, which are left eased to what these rows
                // keep.
                floor.in = trying;
                return found;
            }
        }
    }
    return {};
}
