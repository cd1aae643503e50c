// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The job window with a home of 1000 rooms, offscreen: opening the job file
// into it until it has painted, and selecting a room until the main window
// has typed it in and repainted. Each should take well under 100 ms. And the
// heap its undo history holds when full.
#include <malloc.h>

#include <algorithm>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "job/job_file.h"
#include "side_windows/job_actions.h"
#include "side_windows/job_window.h"
#include "tests/widgets_application.h"
#include "window/main_window.h"

#include "large_job.h"

namespace {

QString saved_large_job(const QTemporaryDir& folder) {
    const home_job job = large_job();
    const QString path = folder.filePath("large.ostrivane");
    if (save_job_file(path, job)) {
        return {};
    }
    return path;
}

void opening_1000_rooms(benchmark::State& state) {
    const QTemporaryDir folder;
    const QString path = saved_large_job(folder);
    main_window window;
    window.show();
    job_window& jobs = window.jobs().window();
    for (auto _ : state) {
        jobs.open_file(path);
        benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(&jobs));
        QCoreApplication::processEvents(); // the queued paints
        state.PauseTiming();
        jobs.close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (jobs.job().rooms.size() != 0) {
        state.SkipWithError("the job did not close");
    }
}
BENCHMARK(opening_1000_rooms)->Unit(benchmark::kMillisecond);

void selecting_a_room_of_1000(benchmark::State& state) {
    const QTemporaryDir folder;
    const QString path = saved_large_job(folder);
    main_window window;
    window.show();
    job_window& jobs = window.jobs().window();
    jobs.open_file(path);
    QCoreApplication::processEvents();
    int row = 0;
    for (auto _ : state) {
        row = (row + 371) % static_cast<int>(max_job_rooms);
        jobs.select_room(row);
        QCoreApplication::processEvents(); // the repaint of both windows
    }
    if (jobs.selected_room() != row || jobs.is_modified()) {
        state.SkipWithError("the room was not selected, or selecting changed the job");
    }
}
BENCHMARK(selecting_a_room_of_1000)->Unit(benchmark::kMillisecond);

// The bytes malloc has handed out and not had back.
double heap_in_use() {
    return static_cast<double>(mallinfo2().uordblks);
}

// The job window's limit of steps.
constexpr int history_steps = 1000;

// Each step an edit typed into the main window for another room than the
// last, so that none merge and each holds the room before and after: the
// most a step holds but for an import, whose rooms the job's limit bounds.
// Past the limit the oldest steps go, and the heap held stays the same.
void undo_history_of_1000_rooms(benchmark::State& state) {
    const QTemporaryDir folder;
    const QString path = saved_large_job(folder);
    main_window window;
    window.show();
    job_window& jobs = window.jobs().window();
    auto* length = window.findChild<QLineEdit*>("Text_L");
    const auto steps = static_cast<int>(state.range(0));
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        jobs.open_file(path); // with no history
        QCoreApplication::processEvents();
        const double before = heap_in_use();
        state.ResumeTiming();
        for (int i = 0; i < steps; ++i) {
            jobs.select_room(i % static_cast<int>(max_job_rooms));
            length->setText(QString("7.%1").arg(i));
        }
        state.PauseTiming();
        QCoreApplication::processEvents();
        held = heap_in_use() - before;
        state.ResumeTiming();
    }
    state.counters["history_MB"] = held / 1e6;
    state.counters["bytes_per_step"] = held / std::min(steps, history_steps);
}
BENCHMARK(undo_history_of_1000_rooms)
    ->Arg(history_steps)
    ->Arg(3 * history_steps)
    ->Iterations(1) // once: the next would ask about the unsaved job
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return with_widgets(argc, argv, [&] {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
