// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Random rooms, boards and rules in bounded sizes: both layouts, every plan
// through the tests' independent checker, and the drawn plan's rule breaks
// counted again by it. Rules out of range are only range-checked.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

#include "../tests/cut_plan_checker.h"
#include "cutting/drawn_layout.h"
#include "cutting/saving_layout.h"

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    job_state job{};
    // Rooms up to 30 m a side, to the centimetre; boards as the window reads them.
    job.room_length_m = in.ConsumeIntegralInRange(100, 3000) / 100.0;
    job.room_width_m = in.ConsumeIntegralInRange(100, 3000) / 100.0;
    job.board_width_mm = in.ConsumeIntegralInRange(51, 400);
    job.board_length_mm = in.ConsumeIntegralInRange(91, 2999);
    job.direction = in.ConsumeBool() ? 1 : 0;
    job.pattern = static_cast<std::int16_t>(in.ConsumeIntegralInRange(1, 4));
    fitter_rules rules;
    for (const rule_info& rule : fitter_rule_table) {
        const double upper = upper_limit(rule, job.board_width_mm, job.board_length_mm);
        // In tenths of a millimetre, as the dialog and the command line read them.
        rules.*rule.field =
            std::floor(in.ConsumeIntegralInRange(0, 1000) / 1000.0 * upper * 10) / 10;
    }
    check(rule_out_of_range(rules, job.board_width_mm, job.board_length_mm) == nullptr);

    const cut_plan drawn = drawn_layout(job, rules);
    if (drawn.listed) {
        check(cut_plan_check::problem(drawn).empty());
        check(drawn.rule_breaks == cut_plan_check::rule_breaks(drawn));
    }
    saving_options options;
    options.work = 20'000; // quick runs; the plan must hold at any budget
    const cut_plan saving = saving_layout(job, rules, options);
    check(saving.boards >= saving.lower_bound);
    if (saving.listed) {
        check(cut_plan_check::problem(saving).empty());
    }
    return 0;
}
