// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A home's rooms laid by the saving layout with one set of rules, the rooms
// with boards of one size planned together so that an offcut of one room may
// serve another; the home never buys more than its rooms laid alone. Reading
// the job and printing the sheets are the job's and the sheet's part.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/job_state.h"
#include "cutting/cut_plan.h"
#include "cutting/laid_room.h"
#include "cutting/saving_layout.h"

struct home_room {
    std::string name;
    job_state job; // as readdata read it
};

// The boards of one size the home buys, each counted once.
struct home_boards {
    double board_width_mm;
    double board_length_mm;
    std::int64_t boards;
    std::int64_t alone; // what the rooms' own plans buy
};

struct home_plan {
    std::vector<std::string> names;
    // Every room's plan, in the job's order. Board numbers are unique in the
    // whole home: a number in several rooms' plans is one board whose pieces
    // go to each, and a room's boards counts the boards its pieces come from.
    std::vector<cut_plan> rooms;
    std::vector<home_boards> by_board; // in order of first appearance

    // Boards sharing saved against the rooms laid alone.
    std::int64_t saved() const;
};

// Each room laid with these options, where no work is set sharing a home's
// work among the rooms; the rooms of one board size searched together with
// a room's work.
home_plan plan_home(std::span<const home_room> rooms, const fitter_rules& rules,
                    const saving_options& options = {});

// The same for rooms already laid alone by lay_room, names parallel to them:
// only the rooms of one board size are searched together again.
home_plan share_offcuts(std::span<const std::string> names, std::span<const laid_room* const> rooms,
                        const fitter_rules& rules, const saving_options& options = {});

// Where one board's pieces go: each room, in the job's order, with its rows
// (1-based, in laying order) that take a piece of it.
struct board_use {
    std::size_t room;
    std::vector<std::int64_t> rows;
};

std::vector<board_use> uses_of_board(const home_plan& home, std::int64_t board);
