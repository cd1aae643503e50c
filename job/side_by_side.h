// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Rooms worked out side by side, one thread for each core the machine has:
// a home's rooms are independent of each other until they are added up.
// What each one's work is, and adding up, are the caller's.
#pragma once

#include <cstddef>
#include <functional>

// work(i) for every i below count, each once, on as many threads as there
// are cores, each taking the next i as it is free; none is started once
// going() answers false. Returns when all started have finished.
void side_by_side(std::size_t count, const std::function<void(std::size_t)>& work,
                  const std::function<bool()>& going = {});
