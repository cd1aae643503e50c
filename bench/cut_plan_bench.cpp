// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The saving layout room by room: its time, and its boards beside the lower
// bound and a slow reference (saving_reference.h); homes that share their
// offcuts; the largest rooms, with the peak memory; and the drawn need.
// saving_against_reference runs the reference for seconds a room, so run it
// on its own: --benchmark_filter=saving_against_reference.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <vector>

#include "cutting/drawn_layout.h"
#include "cutting/home_plan.h"
#include "cutting/saving_layout.h"
#include "saving_reference.h"

namespace {

struct room {
    const char* name;
    double length_m, width_m, board_w, board_l;
    int direction = 1;
};

// Four rooms modelled on a published benchmark's (best known counts 49, 82,
// 77 and 245), then ordinary rooms of 2..10 × 1.5..6 m with the window's
// board sizes.
constexpr room rooms[] = {
    {"benchmark_3x4", 3, 4, 192, 1285},
    {"benchmark_4x5", 4, 5, 192, 1285},
    {"benchmark_5.2x3.6", 5.2, 3.6, 192, 1285},
    {"benchmark_10x6.03", 10, 6.03, 192, 1285},
    {"small_2.4x1.9", 2.4, 1.9, 95, 910},
    {"3.3x2.7_92x900", 3.3, 2.7, 92, 900},
    {"4.2x3.6_125x750", 4.2, 3.6, 125, 750},
    {"readme_5.2x3.8", 5.2, 3.8, 95, 910},
    {"opening_6.7x4.6", 6.7, 4.6, 95, 910},
    {"3.6x3_120x600", 3.6, 3, 120, 600},
    {"4.8x3.3_92x750", 4.8, 3.3, 92, 750},
    {"5.6x4.2_125x910", 5.6, 4.2, 125, 910},
    {"7.2x5.1_120x900", 7.2, 5.1, 120, 900},
    {"9.4x5.8_92x600", 9.4, 5.8, 92, 600},
    {"office_10x6", 10, 6, 95, 910},
    {"2.9x1.6_120x750", 2.9, 1.6, 120, 750},
    {"6.1x2.4_125x600", 6.1, 2.4, 125, 600},
    {"7.7x3.9_95x750", 7.7, 3.9, 95, 750},
    {"3.9x5.5_92x910", 3.9, 5.5, 92, 910},
    {"8.6x4.4_120x910", 8.6, 4.4, 120, 910},
    {"4.4x2.2_95x900", 4.4, 2.2, 95, 900},
    {"5.9x5.9_125x900", 5.9, 5.9, 125, 900},
    {"2.2x1.5_92x600", 2.2, 1.5, 92, 600},
    {"9.1x3.1_125x750", 9.1, 3.1, 125, 750},
    {"6.4x5.2_120x600", 6.4, 5.2, 120, 600},
    {"10x2_92x900", 10, 2, 92, 900},
    {"3.1x4.9_95x600_across", 3.1, 4.9, 95, 600, 0},
    {"8.2x1.7_120x750_across", 8.2, 1.7, 120, 750, 0},
};

// Seconds the reference anneals each room.
constexpr double reference_seconds = 3;

job_state job_of(double length_m, double width_m, double board_w, double board_l, int direction) {
    job_state job{};
    job.room_length_m = length_m;
    job.room_width_m = width_m;
    job.board_width_mm = board_w;
    job.board_length_mm = board_l;
    job.pattern = 1;
    job.direction = static_cast<std::uint8_t>(direction);
    return job;
}

job_state job_of(const room& r) {
    return job_of(r.length_m, r.width_m, r.board_w, r.board_l, r.direction);
}

double peak_memory_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

void report(benchmark::State& state, const cut_plan& plan) {
    state.counters["boards"] = static_cast<double>(plan.boards);
    state.counters["lower_bound"] = static_cast<double>(plan.lower_bound);
    state.counters["pct_above_bound"] = percent_above_bound(plan);
    state.counters["rules_given_up"] = static_cast<double>(plan.unkept_rules.size());
    state.counters["max_rss_mb"] = peak_memory_mb();
}

// The room's saving layout, timed; the plan laid.
cut_plan lay_saving(benchmark::State& state, const room& r) {
    state.SetLabel(r.name);
    const job_state job = job_of(r);
    cut_plan plan;
    for (auto _ : state) {
        plan = saving_layout(job, {});
        benchmark::DoNotOptimize(plan.boards);
    }
    report(state, plan);
    return plan;
}

void saving(benchmark::State& state) {
    lay_saving(state, rooms[state.range(0)]);
}

// Room by room: the layout's boards and time beside the reference's boards
// and the bound.
void saving_against_reference(benchmark::State& state) {
    const room& r = rooms[state.range(0)];
    state.SetLabel(r.name);
    const job_state job = job_of(r);
    cut_plan plan;
    std::int64_t reference = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        plan = saving_layout(job, {});
        state.counters["layout_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        reference = saving_reference::fewest_boards(plan, reference_seconds);
    }
    report(state, plan);
    state.counters["reference"] = static_cast<double>(reference);
}

void drawn_need(benchmark::State& state) {
    const room& r = rooms[state.range(0)];
    state.SetLabel(r.name);
    const job_state job = job_of(r);
    cut_plan plan;
    for (auto _ : state) {
        plan = drawn_layout(job, {});
        benchmark::DoNotOptimize(plan.boards);
    }
    report(state, plan);
}

// Rooms as large as the window takes, counted not listed, with the peak
// memory: a hall of 100 × 50 km; a corridor of 1000 km with ripped edge
// rows and 91 mm boards; a hall 1000 km square.
constexpr room largest[] = {
    {"hall_100km_x_50km", 100'000, 50'000, 95, 910},
    {"corridor_1000km_x_10.015m_95x91", 1'000'000, 10.015, 95, 91},
    {"square_1000km", 1'000'000, 1'000'000, 95, 910},
};

void saving_largest(benchmark::State& state) {
    const cut_plan plan = lay_saving(state, largest[state.range(0)]);
    state.counters["stopped_by_clock"] = plan.stopped_by_clock ? 1 : 0;
}

// The largest room in each pattern (range 0), with boards of whole
// millimetres, with lengths that round (range 1: 95.3 × 910.3 mm), or narrow
// and short (range 2: 50.1 × 91.3 mm).
void drawn_need_largest(benchmark::State& state) {
    constexpr double sizes[][2] = {{95, 910}, {95.3, 910.3}, {50.1, 91.3}};
    const auto size = sizes[state.range(1)];
    job_state job = job_of(1'000'000, 1'000'000, size[0], size[1], 1);
    job.pattern = static_cast<std::int16_t>(state.range(0));
    cut_plan plan;
    for (auto _ : state) {
        plan = drawn_layout(job, {});
        benchmark::DoNotOptimize(plan.boards);
    }
    report(state, plan);
}

// Homes: three rooms of one board; ten rooms of two boards.
struct home {
    const char* name;
    std::vector<room> rooms;
};

const home homes[] = {
    {"three_rooms",
     {{"客厅", 6.7, 4.6, 95, 910}, {"主卧", 4.2, 3.6, 95, 910}, {"次卧", 3, 2.7, 95, 910}}},
    {"ten_rooms",
     {{"客厅", 6.7, 4.6, 95, 910},
      {"餐厅", 4.1, 3.3, 95, 910},
      {"主卧", 4.5, 3.9, 95, 910},
      {"次卧", 3.6, 3.3, 95, 910},
      {"儿童房", 3.3, 2.9, 95, 910},
      {"书房", 3.2, 2.8, 125, 750},
      {"客房", 3.4, 3.1, 125, 750},
      {"走廊", 6.2, 1.3, 95, 910},
      {"衣帽间", 2.4, 1.9, 125, 750},
      {"阳光房", 4.2, 2.6, 125, 750}}},
};

void home_sharing(benchmark::State& state) {
    const home& h = homes[state.range(0)];
    state.SetLabel(h.name);
    std::vector<home_room> rooms;
    for (const room& r : h.rooms) {
        rooms.push_back({r.name, job_of(r)});
    }
    home_plan plan;
    for (auto _ : state) {
        plan = plan_home(rooms, {});
        benchmark::DoNotOptimize(plan.by_board.size());
    }
    std::int64_t boards = 0;
    std::int64_t alone = 0;
    for (const home_boards& b : plan.by_board) {
        boards += b.boards;
        alone += b.alone;
    }
    state.counters["boards"] = static_cast<double>(boards);
    state.counters["rooms_alone"] = static_cast<double>(alone);
    state.counters["saved"] = static_cast<double>(plan.saved());
    state.counters["max_rss_mb"] = peak_memory_mb();
}

} // namespace

BENCHMARK(saving)->DenseRange(0, std::size(rooms) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(saving_against_reference)
    ->DenseRange(0, std::size(rooms) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(saving_largest)->DenseRange(0, std::size(largest) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(home_sharing)->DenseRange(0, std::size(homes) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(drawn_need)->DenseRange(0, std::size(rooms) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(drawn_need_largest)
    ->ArgsProduct({{1, 2, 3, 4}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);
