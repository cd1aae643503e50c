// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The fitter's cut list of a plan: every strip in laying order with its width,
// the cut pieces that start and end it and the whole boards between them. It
// is read off the boxes the plan itself draws, so it follows the laying rules
// by construction. Printing it is left to others.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/job_state.h"
#include "plan/plan_canvas.h"

struct cut_strip {
    double width_mm;                // less than a board's width where the last strip is ripped
    std::optional<double> start_mm; // absent when the strip starts with a whole board
    std::int64_t whole_boards;
    std::optional<double> end_mm; // absent when the strip ends with a whole board
};

struct cut_list {
    // False when the plan is too fine to be drawn board by board; then there
    // are no strips.
    bool by_board = true;
    double strip_length_mm = 0; // the room along the boards
    double board_length_mm = 0;
    // The plan hands its coordinates on in single precision, so lengths are
    // good to this; a piece within it of a board's length counts as whole.
    double precision_mm = 0;
    std::vector<cut_strip> strips;
};

// The strips of the plan of job's direction and pattern as drawn on a canvas
// of the given detail (as plan_canvas::resolution), in millimetres.
cut_list cut_list_of(const job_state& job, pixel_size detail);
