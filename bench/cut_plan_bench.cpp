// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Time of the saving layout and of the drawn need over ordinary rooms, with
// the boards, the lower bound and the share above it as counters; and the
// largest room the window accepts, in every pattern, with the peak memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <iterator>

#include "cutting/drawn_layout.h"
#include "cutting/saving_layout.h"

namespace {

struct room {
    double length_m, width_m, board_w, board_l;
};

// small, square, corridor, office (10 × 6 m), large; solid strips and laminate.
constexpr room rooms[] = {
    {2.4, 1.9, 95, 910},  {4, 4, 95, 910},    {12, 1.3, 95, 910},
    {10, 6, 95, 910},     {20, 15, 95, 910},  {4, 4, 190, 1200},
    {12, 1.3, 195, 1285}, {10, 6, 193, 1380}, {1'000'000, 1'000'000, 95, 910},
};

job_state job_of(const room& r) {
    job_state job{};
    job.room_length_m = r.length_m;
    job.room_width_m = r.width_m;
    job.board_width_mm = r.board_w;
    job.board_length_mm = r.board_l;
    job.pattern = 1;
    job.direction = 1;
    return job;
}

void report(benchmark::State& state, const cut_plan& plan) {
    state.counters["boards"] = static_cast<double>(plan.boards);
    state.counters["lower_bound"] = static_cast<double>(plan.lower_bound);
    state.counters["pct_above_bound"] = percent_above_bound(plan);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["max_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void saving(benchmark::State& state) {
    const job_state job = job_of(rooms[state.range(0)]);
    cut_plan plan;
    for (auto _ : state) {
        plan = saving_layout(job, {});
        benchmark::DoNotOptimize(plan.boards);
    }
    report(state, plan);
}

void drawn_need(benchmark::State& state) {
    const job_state job = job_of(rooms[state.range(0)]);
    cut_plan plan;
    for (auto _ : state) {
        plan = drawn_layout(job, {});
        benchmark::DoNotOptimize(plan.boards);
    }
    report(state, plan);
}

// The largest room in each pattern (range 0), with boards of whole
// millimetres or with lengths that round (range 1: 95.3 × 910.3 mm).
void drawn_need_largest(benchmark::State& state) {
    room largest = rooms[std::size(rooms) - 1];
    if (state.range(1) == 1) {
        largest.board_w = 95.3;
        largest.board_l = 910.3;
    }
    job_state job = job_of(largest);
    job.pattern = static_cast<std::int16_t>(state.range(0));
    cut_plan plan;
    for (auto _ : state) {
        plan = drawn_layout(job, {});
        benchmark::DoNotOptimize(plan.boards);
    }
    report(state, plan);
}

} // namespace

BENCHMARK(saving)->DenseRange(0, std::size(rooms) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(drawn_need)->DenseRange(0, std::size(rooms) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(drawn_need_largest)->ArgsProduct({{1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMillisecond);
