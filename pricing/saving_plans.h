// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The saving layouts of many rooms laid once each: rooms that differ only in
// their pattern or their doors have the same saving layout, and the rooms of
// a home are worked out on several threads at once, so each layout is laid
// by the first thread to ask for it while the others wait for it. What the
// layout is, is saving_layout.h's and outline_saving.h's.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "core/job_state.h"
#include "core/outline.h"
#include "cutting/cut_plan.h"
#include "cutting/fitter_rules.h"
#include "cutting/laid_room.h"

class saving_plans {
  public:
    explicit saving_plans(const fitter_rules& rules) : rules_(rules) {}

    // The saving layout of the job's room, or of the outline when there is
    // one, and boards by the rules, with the rows it searched (for a home
    // sharing offcuts; an outline's shares none).
    std::shared_ptr<const laid_room> laid(const job_state& job, const outline* shape = nullptr);

  private:
    // The room's box, the boards, the direction and the outline's text
    // (empty for a rectangle).
    using key = std::tuple<double, double, double, double, int, std::string>;
    fitter_rules rules_;
    std::mutex mutex_;
    std::map<key, std::shared_future<std::shared_ptr<const laid_room>>> plans_;
};
