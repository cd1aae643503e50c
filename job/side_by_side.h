// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Rooms worked out side by side, one thread for each core the machine has:
// a home's rooms are independent of each other until they are added up, and
// a block of flats repeats its rooms, so each different one is worked out
// once. What each one's work is, and adding up, are the caller's.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "job/home_job.h"

// work(i) for every i below count, each once, on as many threads as there
// are cores, each taking the next i as it is free; none is started once
// going() answers false. Returns when all started have finished.
void side_by_side(std::size_t count, const std::function<void(std::size_t)>& work,
                  const std::function<bool()>& going = {});

// One result for each room of the job, in order: make(i) for the first room
// i of each kind of figures_key, side by side, the rooms alike sharing it.
// going, when given, is told the rooms done so far (a room done standing for
// all alike, told from any thread) and may stop the work by answering false;
// nullopt then.
template <class Result>
std::optional<std::vector<Result>>
for_each_different_room(const home_job& job, const std::function<Result(std::size_t)>& make,
                        const std::function<bool(std::size_t)>& going) {
    std::map<room_figures_key, std::size_t> kinds;
    std::vector<std::size_t> first;   // the first room of each kind
    std::vector<std::size_t> kind_of; // each room's kind
    for (std::size_t i = 0; i < job.rooms.size(); ++i) {
        const auto [at, fresh] = kinds.try_emplace(figures_key(job.rooms[i]), first.size());
        if (fresh) {
            first.push_back(i);
        }
        kind_of.push_back(at->second);
    }
    std::vector<std::size_t> alike(first.size(), 0);
    for (const std::size_t k : kind_of) {
        ++alike[k];
    }
    std::vector<Result> made(first.size());
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stopped{false};
    side_by_side(
        first.size(),
        [&](std::size_t k) {
            made[k] = make(first[k]);
            done += alike[k];
        },
        [&] {
            if (going && !going(done)) {
                stopped = true;
            }
            return !stopped;
        });
    if (stopped) {
        return std::nullopt;
    }
    std::vector<Result> results;
    results.reserve(job.rooms.size());
    for (const std::size_t k : kind_of) {
        results.push_back(made[k]);
    }
    return results;
}
