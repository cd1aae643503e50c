// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "job/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

void side_by_side(std::size_t count, const std::function<void(std::size_t)>& work,
                  const std::function<bool()>& going) {
    // Each next++ hands out a distinct index, so no i is worked twice and the threads need no
    // lock.
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            if (going && !going()) {
                return;
            }
            work(i);
        }
    };
    // hardware_concurrency may answer 0, hence at least one; with count 0 no thread is started and
    // the caller's worker returns at once.
    const std::size_t threads =
        std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> others;
    for (std::size_t t = 1; t < threads; ++t) {
        others.emplace_back(worker);
    }
    // The calling thread works as well, so only threads - 1 are started.
    worker();
    for (std::thread& t : others) {
        t.join();
    }
}
