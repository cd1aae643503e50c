// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A home of 1000 rooms, as large as a job may be: its file's text written,
// read from memory and saved to disk, and the home's totals computed.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "job/home_job.h"
#include "job/home_totals.h"
#include "job/job_file.h"
#include "job/job_text.h"

namespace {

// Rooms of different sizes, three board sizes, every pattern and direction.
home_job large_job() {
    home_job job;
    job.name = "某小区 · 全部户型";
    job.terms.pack_size = "20";
    job.terms.spare_percent = "5";
    job.terms.unit_price = "120";
    for (std::size_t i = 0; i < max_job_rooms; ++i) {
        job_room room = opening_room("房间 " + std::to_string(i + 1));
        room.room_length = std::to_string(3 + i % 7) + "." + std::to_string(i % 10);
        room.room_width = std::to_string(2 + i % 5) + ".5";
        room.board_width = i % 3 == 0 ? "125" : "95";
        room.horizontal = i % 2 == 0;
        room.pattern = static_cast<int>(i % 4) + 1;
        job.rooms.push_back(room);
    }
    return job;
}

const home_job job = large_job();

void write_text(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(job_file_text(job));
    }
}
BENCHMARK(write_text)->Unit(benchmark::kMillisecond);

void read_from_memory(benchmark::State& state) {
    const std::string text = job_file_text(job);
    for (auto _ : state) {
        auto read = job_from_bytes(text, "large.ostrivane");
        if (!std::holds_alternative<home_job>(read)) {
            state.SkipWithError("the job was refused");
            break;
        }
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(read_from_memory)->Unit(benchmark::kMillisecond);

// Through the file system, as the window saves and opens it.
void save_and_open(benchmark::State& state) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("large.ostrivane");
    for (auto _ : state) {
        if (save_job_file(path, job)) {
            state.SkipWithError("the job could not be saved");
            break;
        }
        benchmark::DoNotOptimize(open_job_or_rooms(path));
    }
}
BENCHMARK(save_and_open)->Unit(benchmark::kMillisecond);

void totals(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(totals_of(job));
    }
}
BENCHMARK(totals)->Unit(benchmark::kMillisecond);

} // namespace
