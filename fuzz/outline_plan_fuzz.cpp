// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Random right-angled outlines (columns side by side, each from its own
// bottom to its own top, neighbours overlapping), boards and rules: the
// outline is taken, its drawn layout goes through the tests' independent
// checker with its rule breaks counted again, its rows of runs are the
// floor less the gap, and its saving layout goes through the checker too,
// every rule kept or named with its reason.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <variant>

#include "../tests/outline_plan_checker.h"
#include "cutting/outline_layout.h"
#include "cutting/outline_rows.h"
#include "cutting/outline_saving.h"

namespace {

// The saving layout's work and clock here: a fraction of the window's, so
// that an input is laid in well under the fuzzer's timeout under the
// sanitizers; the plan must hold whatever work it was given.
constexpr saving_options fuzz_saving{1000, 10'000};

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

struct column {
    int width, bottom, top; // in 10 mm
};

// Columns at most 3 m wide and 8 m high; the walls between neighbours
// either line up or step by 50 mm at least, and neighbours overlap by 10 mm
// at least, so that no two walls meet but at a corner.
std::vector<column> columns_of(FuzzedDataProvider& in) {
    std::vector<column> columns;
    const int count = in.ConsumeIntegralInRange(1, 24);
    for (int i = 0; i < count; ++i) {
        column c{in.ConsumeIntegralInRange(5, 300), in.ConsumeIntegralInRange(0, 795), 0};
        c.top = in.ConsumeIntegralInRange(c.bottom + 5, 800);
        if (!columns.empty()) {
            const column& before = columns.back();
            const auto settle = [](int& edge, int other) {
                if (std::abs(edge - other) < 5) {
                    edge = other;
                }
            };
            settle(c.bottom, before.bottom);
            settle(c.top, before.top);
            if (c.top - c.bottom < 5 ||
                std::min(c.top, before.top) - std::max(c.bottom, before.bottom) < 1) {
                continue;
            }
            if (c.bottom == before.bottom && c.top == before.top) {
                columns.back().width += c.width;
                continue;
            }
        }
        columns.push_back(c);
    }
    return columns;
}

// Up the first column's left side, along the tops to the right, down the
// last column's right side and back along the bottoms; a corner wherever a
// top or a bottom steps.
outline outline_of(const std::vector<column>& columns) {
    outline shape;
    const auto at = [&](int x, int y) { shape.corners.push_back({x / 100.0, y / 100.0}); };
    const std::size_t n = columns.size();
    int x = 0;
    at(0, columns[0].bottom);
    at(0, columns[0].top);
    for (std::size_t i = 0; i < n; ++i) {
        x += columns[i].width;
        if (i + 1 < n && columns[i + 1].top == columns[i].top) {
            continue;
        }
        at(x, columns[i].top);
        if (i + 1 < n) {
            at(x, columns[i + 1].top);
        }
    }
    at(x, columns[n - 1].bottom);
    for (std::size_t i = n; i-- > 0;) {
        x -= columns[i].width;
        if (i > 0 && columns[i - 1].bottom == columns[i].bottom) {
            continue;
        }
        at(x, columns[i].bottom);
        if (i > 0) {
            at(x, columns[i - 1].bottom);
        }
    }
    shape.corners.pop_back(); // the first corner again
    return shape;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::vector<column> columns = columns_of(in);
    if (columns.empty()) {
        return 0;
    }
    const outline shape = outline_of(columns);
    if (shape.corners.size() > max_outline_corners) {
        return 0;
    }
    // Built to be a good outline: the reader must take its text.
    const auto read = read_outline(outline_text(shape));
    check(std::holds_alternative<outline>(read));

    job_state job{};
    job.board_width_mm = in.ConsumeIntegralInRange(51, 400);
    job.board_length_mm = in.ConsumeIntegralInRange(91, 2999);
    job.direction = in.ConsumeBool() ? 1 : 0;
    job.pattern = static_cast<std::int16_t>(in.ConsumeIntegralInRange(1, 4));
    fitter_rules rules;
    for (const rule_info& rule : fitter_rule_table) {
        const double upper = upper_limit(rule, job.board_width_mm, job.board_length_mm);
        rules.*rule.field =
            std::floor(in.ConsumeIntegralInRange(0, 1000) / 1000.0 * upper * 10) / 10;
    }

    const cut_plan drawn = drawn_outline_layout(job, shape, rules);
    check(drawn.boards >= drawn.lower_bound);
    if (drawn.listed) {
        check(outline_plan_check::problem(drawn, shape).empty());
        check(drawn.rule_breaks ==
              static_cast<std::int64_t>(outline_plan_check::rule_breaks(drawn).size()));
    }
    const rows_of_runs rows = outline_rows(plan_outline(shape, job.direction), rules.gap_mm,
                                           job.board_width_mm, rules.min_rip_mm);
    check(outline_plan_check::rows_problem(rows.rows, shape, job.direction, rules.gap_mm).empty());

    const cut_plan saving = saving_outline_layout(job, shape, rules, fuzz_saving);
    check(saving.boards >= saving.lower_bound);
    check(saving.unkept_rules.size() == saving.unkept_reasons.size());
    if (saving.listed) {
        check(outline_plan_check::problem(saving, shape).empty());
    }
    return 0;
}
