// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A record as readdata leaves it, for drawing plans of any room and board.
#pragma once

#include <cstdint>

#include "core/job_state.h"

inline constexpr colour whole{240, 170, 110};
inline constexpr colour cut{255, 190, 130};
inline constexpr colour edge{100, 0, 0};

inline job_state job_of(double length_m, double width_m, double board_w, double board_l,
                        std::int16_t pattern) {
    job_state job{};
    job.room_length_m = length_m;
    job.room_width_m = width_m;
    job.board_width_mm = board_w;
    job.board_length_mm = board_l;
    job.pattern = pattern;
    job.whole_fill = whole;
    job.cut_fill = cut;
    job.edge_colour = edge;
    return job;
}
