// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The largest job a file may hold, for the job benchmarks: rooms unlike their
// neighbours (sizes, three board sizes, every pattern and direction), so that
// each selection changes the main window and the totals pool several sizes;
// one room in five is bought by the saving layout, as a shop that offers it
// quotes a share of its rooms.
#pragma once

#include <string>

#include "job/home_job.h"
#include "job/job_file.h"

inline home_job large_job() {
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
        room.layout = i % 5 == 0 ? room_layout::saving : room_layout::drawn;
        job.rooms.push_back(room);
    }
    return job;
}
