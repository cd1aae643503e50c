// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "core/estimate.h"

#include <algorithm>
#include <cmath>

// The program never changes the floating-point rounding mode, so nearbyint
// rounds half to even.
double to_whole(double x) {
    return std::nearbyint(x);
}

void ar(job_state& job, int n) {
    job.board_width_m = job.board_width_mm / 1000;
    job.board_length_m = job.board_length_mm / 1000;

    // The net floor: 10 mm off each way.
    double along = 0;
    double across = 0;
    if (job.direction == 1) {
        along = job.room_length_m - 0.01;
        across = job.room_width_m - 0.01;
    } else {
        along = job.room_width_m - 0.01;
        across = job.room_length_m - 0.01;
    }

    if (n == 1) {
        // The established count adds its 0.49 to the run of boards before
        // dividing by the board length, which undercounts boards over about a
        // metre; it never goes below the count that covers the net floor.
        const double run = (along * across) / job.board_width_m;
        job.board_count = std::max(to_whole((run + 0.49) / job.board_length_m),
                                   to_whole(run / job.board_length_m + 0.49));
        job.floor_area = job.board_count * job.board_length_m * job.board_width_m;
        job.utilisation = (along * across) / job.floor_area;
        job.sheet_count = to_whole((across * along) / 1.22 / 2.44 + 0.49);
    } else {
        job.strip_count = to_whole(across / job.board_width_m + 0.49);
        job.group_count = to_whole((n * along) / job.board_length_m + 0.49);
        job.board_count = to_whole((job.strip_count * job.group_count) / n + 0.49);
        // Sheets round up only past three tenths for the fixed shifts.
        job.sheet_count = to_whole((across * along) / 1.22 / 2.44 + 0.2);
        job.floor_area = job.board_count * job.board_length_m * job.board_width_m;
        job.utilisation = (along * across) / job.floor_area;
    }
    // More doors than perimeter leaves no trim to buy, never a negative length.
    job.trim_length =
        std::max(0.0, 2 * (job.room_length_m + job.room_width_m) - 0.75 * job.door_count);
}
