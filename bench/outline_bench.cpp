// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Rooms with an outline: the drawn layout's time and boards in each pattern
// against its bound and the outline's bound for the saving layout (its rows
// less the gap, rip losses counted); the saving layout's time and boards
// against that bound; and the same floor quoted as separate rectangles the
// way a clerk splits it, each laid on its own.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <variant>

#include "../tests/outline_table.h"
#include "cutting/drawn_layout.h"
#include "cutting/outline_layout.h"
#include "cutting/outline_rows.h"
#include "cutting/outline_saving.h"
#include "cutting/saving_layout.h"

namespace {

// The window's boards.
constexpr double board_w = 95;
constexpr double board_l = 910;

const std::vector<outline_table::named_outline> floors{
    {"flat_l", outline_table::flat_l},
    {"t_room", outline_table::t_room},
    {"u_room", outline_table::u_room},
    {"corridor_two_turns", outline_table::corridor},
    {"hundred_corners", outline_table::hundred_corners()},
};

outline outline_of(std::size_t k) {
    return std::get<outline>(read_outline(floors[k].text));
}

job_state job_of(int pattern) {
    job_state job{};
    job.board_width_mm = board_w;
    job.board_length_mm = board_l;
    job.pattern = static_cast<std::int16_t>(pattern);
    job.direction = 1;
    return job;
}

// The floor split into rectangles across its columns along x or along y,
// whichever gives fewer, as a clerk would split it into rooms.
std::vector<job_state> rectangles_of(const outline& shape, int pattern) {
    outline turned = shape;
    for (corner& c : turned.corners) {
        c = {c.y, c.x};
    }
    const floor_region along_x = region_of(shape.corners);
    const floor_region along_y = region_of(turned.corners);
    const auto count = [](const floor_region& r) {
        std::size_t n = 0;
        for (const floor_column& c : r.columns) {
            n += c.covered.size();
        }
        return n;
    };
    const bool by_x = count(along_x) <= count(along_y);
    std::vector<job_state> rooms;
    for (const floor_column& c : (by_x ? along_x : along_y).columns) {
        for (const interval& i : c.covered) {
            job_state room = job_of(pattern);
            room.room_length_m = by_x ? c.to - c.from : i.to - i.from;
            room.room_width_m = by_x ? i.to - i.from : c.to - c.from;
            rooms.push_back(room);
        }
    }
    return rooms;
}

// Outline (range 0) by pattern (range 1).
void drawn_outline(benchmark::State& state) {
    const outline shape = outline_of(static_cast<std::size_t>(state.range(0)));
    const int pattern = static_cast<int>(state.range(1));
    cut_plan plan;
    for (auto _ : state) {
        plan = drawn_outline_layout(job_of(pattern), shape, {});
        benchmark::DoNotOptimize(plan.boards);
    }
    std::int64_t rectangles = 0;
    for (const job_state& room : rectangles_of(shape, pattern)) {
        rectangles += drawn_layout(room, {}).boards;
    }
    const fitter_rules rules;
    const rows_of_runs rows =
        outline_rows(plan.outline_mm, rules.gap_mm, board_w, rules.min_rip_mm);
    state.counters["area_m2"] = outline_area_m2(shape);
    state.counters["boards"] = static_cast<double>(plan.boards);
    state.counters["bound"] = static_cast<double>(plan.lower_bound);
    state.counters["pct_above_bound"] = percent_above_bound(plan);
    state.counters["saving_bound"] =
        static_cast<double>(rows_lower_bound(rows.rows, board_w, board_l, rules.kerf_mm));
    state.counters["as_rectangles"] = static_cast<double>(rectangles);
    state.counters["fewer_than_rectangles"] = static_cast<double>(rectangles - plan.boards);
    state.SetLabel(floors[static_cast<std::size_t>(state.range(0))].name);
}

// The saving layout over the outline, beside the clerk's rectangles each
// laid by the saving layout on its own.
void saving_outline(benchmark::State& state) {
    const outline shape = outline_of(static_cast<std::size_t>(state.range(0)));
    cut_plan plan;
    for (auto _ : state) {
        plan = saving_outline_layout(job_of(1), shape, {});
        benchmark::DoNotOptimize(plan.boards);
    }
    std::int64_t rectangles = 0;
    for (const job_state& room : rectangles_of(shape, 1)) {
        rectangles += saving_layout(room, {}).boards;
    }
    state.counters["area_m2"] = outline_area_m2(shape);
    state.counters["boards"] = static_cast<double>(plan.boards);
    state.counters["bound"] = static_cast<double>(plan.lower_bound);
    state.counters["pct_above_bound"] = percent_above_bound(plan);
    state.counters["as_rectangles"] = static_cast<double>(rectangles);
    state.counters["fewer_than_rectangles"] = static_cast<double>(rectangles - plan.boards);
    state.counters["unkept_rules"] = static_cast<double>(plan.unkept_rules.size());
    state.SetLabel(floors[static_cast<std::size_t>(state.range(0))].name);
}

// The rectangles' saving layouts, each room on its own: what the clerk's
// split buys with every rule kept.
void saving_as_rectangles(benchmark::State& state) {
    const outline shape = outline_of(static_cast<std::size_t>(state.range(0)));
    std::int64_t boards = 0;
    for (auto _ : state) {
        boards = 0;
        for (const job_state& room : rectangles_of(shape, 1)) {
            boards += saving_layout(room, {}).boards;
        }
        benchmark::DoNotOptimize(boards);
    }
    state.counters["boards"] = static_cast<double>(boards);
    state.counters["rooms"] = static_cast<double>(rectangles_of(shape, 1).size());
    state.SetLabel(floors[static_cast<std::size_t>(state.range(0))].name);
}

// The rows of runs the saving layout starts from.
void rows_of_an_outline(benchmark::State& state) {
    const outline shape = outline_of(static_cast<std::size_t>(state.range(0)));
    const std::vector<point_mm> corners = plan_outline(shape, 1);
    for (auto _ : state) {
        const rows_of_runs rows = outline_rows(corners, 10, board_w, 50);
        benchmark::DoNotOptimize(rows.rows.data());
    }
    state.SetLabel(floors[static_cast<std::size_t>(state.range(0))].name);
}

void each_floor(benchmark::internal::Benchmark* b) {
    for (std::int64_t k = 0; k < static_cast<std::int64_t>(floors.size()); ++k) {
        b->Arg(k);
    }
}

void each_floor_and_pattern(benchmark::internal::Benchmark* b) {
    for (std::int64_t k = 0; k < static_cast<std::int64_t>(floors.size()); ++k) {
        for (std::int64_t pattern = 1; pattern <= 4; ++pattern) {
            b->Args({k, pattern});
        }
    }
}

} // namespace

BENCHMARK(drawn_outline)->Apply(each_floor_and_pattern)->Unit(benchmark::kMillisecond);
BENCHMARK(saving_outline)->Apply(each_floor)->Unit(benchmark::kMillisecond);
BENCHMARK(saving_as_rectangles)->Apply(each_floor)->Unit(benchmark::kMillisecond);
BENCHMARK(rows_of_an_outline)->Apply(each_floor)->Unit(benchmark::kMicrosecond);
