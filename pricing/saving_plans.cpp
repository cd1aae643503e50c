// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "pricing/saving_plans.h"

#include "cutting/outline_saving.h"
#include "cutting/saving_layout.h"

std::shared_ptr<const laid_room> saving_plans::laid(const job_state& job, const outline* shape) {
    // The key holds only the room's box, the boards, the direction and the outline's text, so
    // rooms that differ in anything else share one layout; a rectangle's outline text is empty.
    const key k{job.room_length_m,  job.room_width_m,
                job.board_width_mm, job.board_length_mm,
                job.direction,      shape ? outline_text(*shape) : std::string()};
    std::promise<std::shared_ptr<const laid_room>> mine;
    std::shared_future<std::shared_ptr<const laid_room>> plan;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The lock covers only this lookup. The first caller stores its own future and lays
        // outside the lock, so other keys are laid meanwhile and later callers of this key wait in
        // get().
        const auto [at, fresh] = plans_.try_emplace(k);
        if (fresh) {
            at->second = mine.get_future().share();
        } else {
            plan = at->second;
        }
    }
    if (!plan.valid()) {
        // The first to ask lays it; a map's futures stay where they are.
        mine.set_value(std::make_shared<const laid_room>(
            shape ? laid_alone(saving_outline_layout(job, *shape, rules_))
                  : lay_room(job, rules_, {})));
        const std::lock_guard<std::mutex> lock(mutex_);
        plan = plans_.at(k);
    }
    // This blocks until the first caller has set the value; every caller of a key gets the same
    // layout.
    return plan.get();
}
