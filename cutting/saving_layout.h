// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The saving layout (省料铺法): the program chooses where each row starts so
// that the fewest boards are bought, keeping every fitter's rule, any offcut
// reused anywhere in the room. Reading the rules and showing the plan are
// left to the dialog and the command line.
#pragma once

#include <cstdint>

#include "core/job_state.h"
#include "cutting/cut_plan.h"

// Candidate rows weighed when no work is set: enough for the best counts
// known on the rooms measured (bench/cut_plan_bench), and for a 10 × 6 m
// room of 95 × 910 mm boards well within 200 ms on one core.
inline constexpr std::int64_t default_saving_work = 100'000;

// Ordinary rooms finish in milliseconds; a sanitizer's build runs them
// several times slower, and must still lay the same plans as any other build.
#ifdef OSTRIVANE_SLOW_BUILD
inline constexpr double safety_stop_ms = 20'000;
#else
inline constexpr double safety_stop_ms = 2000;
#endif

struct saving_options {
    // A safety stop for huge rooms: past it the rows left are chosen greedily
    // and the plan says stopped_by_clock. Ordinary rooms finish their work in
    // milliseconds, well within it also on a loaded machine or under a
    // sanitizer, so their plan does not depend on the machine's speed.
    double time_limit_ms = safety_stop_ms;
    // Candidate rows weighed in all; 0 for default_saving_work. The plan
    // depends only on the inputs and this.
    std::int64_t work = 0;
};

// In phases. The bands: rows cover the room less a gap at every wall, full
// rows and ripped edge rows at least the minimum rip wide (where that cannot
// hold, the widest equal pair of edge rows). The rules in force: a rule the
// room's measures prove cannot hold is given up with the proof
// (unkept_reasons), and only that rule, as little as it must be. The search
// (row_search.h): every row any sequence of whole boards and cut pieces,
// each at least the minimum piece, joints clear of the neighbouring rows',
// the fewest boards bought with every offcut reused; where it finds no rows
// keeping a rule it eases the H-joint rule, then the minimum piece, then
// the joint offset. With more than a few thousand rows it lays a block of
// rows that repeats. The packing and numbering (row_packing.h): each piece
// from its board with a kerf between neighbours (see cut_plan.h), boards
// numbered as first cut. The lower bound counts the rules in force
// (saving_bound.h). The search is deterministic.
cut_plan saving_layout(const job_state& job, const fitter_rules& rules,
                       const saving_options& options = {});
