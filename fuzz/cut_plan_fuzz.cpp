// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Random rooms up to 1000 km a side, ripped edge rows among them, boards and
// rules as the window reads them: both layouts, every listed plan through the
// tests' independent checker, never fewer boards than the lower bound, the
// drawn plan's rule breaks counted again by it; and homes of up to five
// rooms, checked room by room and board by board across rooms. Rules out of
// range are only range-checked.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

#include "../tests/cut_plan_checker.h"
#include "cutting/drawn_layout.h"
#include "cutting/home_plan.h"
#include "cutting/saving_layout.h"

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// Quick runs: the plans must hold at any budget.
constexpr saving_options quick{2000, 20'000};

// A room side in metres, to the centimetre: mostly up to 30 m, sometimes up
// to 1000 km.
double side_m(FuzzedDataProvider& in) {
    const auto cm = in.ConsumeIntegralInRange<std::int64_t>(100, 3000);
    const auto times = in.ConsumeBool() ? 1 : in.ConsumeIntegralInRange<std::int64_t>(1, 33'334);
    return static_cast<double>(cm * times) / 100.0;
}

job_state room_of(FuzzedDataProvider& in, double board_w, double board_l) {
    job_state job{};
    job.room_length_m = side_m(in);
    job.room_width_m = side_m(in);
    job.board_width_mm = board_w;
    job.board_length_mm = board_l;
    job.direction = in.ConsumeBool() ? 1 : 0;
    job.pattern = static_cast<std::int16_t>(in.ConsumeIntegralInRange(1, 4));
    return job;
}

// Rules in tenths of a millimetre, as they are typed, in range for the board.
fitter_rules rules_of(FuzzedDataProvider& in, double board_w, double board_l) {
    fitter_rules rules;
    for (const rule_info& rule : fitter_rule_table) {
        const double upper = upper_limit(rule, board_w, board_l);
        rules.*rule.field =
            std::floor(in.ConsumeIntegralInRange(0, 1000) / 1000.0 * upper * 10) / 10;
    }
    check(rule_out_of_range(rules, board_w, board_l) == nullptr);
    return rules;
}

void lay_one_room(FuzzedDataProvider& in) {
    const double board_w = in.ConsumeIntegralInRange(51, 400);
    const double board_l = in.ConsumeIntegralInRange(91, 2999);
    const job_state job = room_of(in, board_w, board_l);
    const fitter_rules rules = rules_of(in, board_w, board_l);

    const cut_plan drawn = drawn_layout(job, rules);
    if (drawn.listed) {
        check(cut_plan_check::problem(drawn).empty());
        check(drawn.rule_breaks == cut_plan_check::rule_breaks(drawn));
    }
    const cut_plan saving = saving_layout(job, rules, quick);
    check(saving.boards >= saving.lower_bound);
    check(saving.unkept_reasons.size() == saving.unkept_rules.size());
    if (saving.listed) {
        check(cut_plan_check::problem(saving).empty());
    }
}

// Up to five rooms, of one or two board sizes; the rules in range for the
// smallest board, as a job reads them.
void lay_a_home(FuzzedDataProvider& in) {
    const double sizes[2][2] = {{static_cast<double>(in.ConsumeIntegralInRange(51, 400)),
                                 static_cast<double>(in.ConsumeIntegralInRange(91, 2999))},
                                {static_cast<double>(in.ConsumeIntegralInRange(51, 400)),
                                 static_cast<double>(in.ConsumeIntegralInRange(91, 2999))}};
    std::vector<home_room> rooms(in.ConsumeIntegralInRange(1, 5));
    double least_w = INFINITY;
    double least_l = INFINITY;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const auto& size = sizes[in.ConsumeBool() ? 1 : 0];
        rooms[i] = {"room " + std::to_string(i + 1), room_of(in, size[0], size[1])};
        least_w = std::min(least_w, size[0]);
        least_l = std::min(least_l, size[1]);
    }
    const fitter_rules rules = rules_of(in, least_w, least_l);
    const home_plan home = plan_home(rooms, rules, quick);
    check(home.rooms.size() == rooms.size());
    std::vector<const cut_plan*> listed;
    std::int64_t boards = 0;
    for (const home_boards& size : home.by_board) {
        check(size.boards <= size.alone);
        boards += size.boards;
    }
    for (const cut_plan& plan : home.rooms) {
        check(plan.boards >= plan.lower_bound || !plan.listed);
        if (plan.listed) {
            listed.push_back(&plan);
        } else {
            boards -= plan.boards;
        }
    }
    check(cut_plan_check::home_problem(listed, boards).empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    if (in.ConsumeIntegralInRange(0, 3) == 0) {
        lay_a_home(in);
    } else {
        lay_one_room(in);
    }
    return 0;
}
