// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The quote of one room: every stagger pattern computed afresh, each beside
// the boards its drawn plan really takes, and, when asked for, the saving
// layout. Each is bought by the larger of the estimate and the plan's need,
// so a quote never asks for fewer boards than the floor takes. The window's
// grid shows the estimate alone; laying the table out is left to its readers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/job_state.h"
#include "core/outline.h"
#include "core/pattern_names.h"
#include "core/quote.h"
#include "cutting/cut_plan.h"
#include "cutting/fitter_rules.h"
#include "cutting/saving_layout.h"
#include "pricing/saving_plans.h"

struct pattern_estimate {
    int pattern;                      // 1 random stagger, 2 to 4 a fixed shift
    job_state job;                    // as ar left it
    std::array<std::string, 5> texts; // as the result grid shows them
    double plan_need = 0;             // boards the drawn plan takes
    std::int64_t rule_breaks = 0;     // pieces and joints of the drawn plan that break a rule
    quote_line quote;                 // of the larger of the estimate and the need
};

// A board of a home whose pieces go to several rooms, and where: "客厅 3 行 /
// 主卧 7 行" (UTF-8).
struct shared_board {
    std::int64_t board;
    std::string uses;
};

struct saving_estimate {
    cut_plan plan;
    // The room's estimate with the plan's boards in place of the estimated
    // count: its area, utilisation, trim and sheets.
    job_state job;
    quote_line quote; // of the plan's boards
    // The rows the layout searched, so that a home's rooms can share offcuts.
    std::shared_ptr<const laid_room> laid;
    // In a home's plan (home_sharing.h): board numbers are the home's, and
    // boards counts every board the room's pieces come from, shared or not.
    bool in_home = false;
    std::int64_t alone_boards = 0;    // the room laid alone
    std::vector<shared_board> shared; // by board number
};

// The saving estimate of a plan, the room's random stagger row giving its
// net floor area.
saving_estimate saving_estimate_of(cut_plan plan, const job_state& random,
                                   const quote_terms& terms);

struct pattern_table {
    job_state inputs;                     // as readdata read them, pattern the chosen one
    std::array<pattern_estimate, 4> rows; // patterns 1 to 4
    std::optional<saving_estimate> saving;
    // The layout the quote details, which is the one it buys by: the chosen
    // pattern as drawn, or the saving layout.
    layout_kind layout = layout_kind::drawn;
    // A room that is no rectangle; its inputs' length and width are then its
    // outline's overall size.
    std::optional<outline> shape;
};

// With the saving layout, its row is laid too; see add_saving_layout. For a
// room of an outline every pattern's figures are its drawn layout's over the
// outline (no area estimate exists for it): the boards it takes, their area,
// the floor less the gap at every wall over that, the trim round the
// outline and the sheets of its floor.
// plans, when given, lays the saving layout once for rooms alike (of a home).
pattern_table tabulate(const input_snapshot& in, const quote_terms& terms,
                       const fitter_rules& rules = {}, layout_kind layout = layout_kind::drawn,
                       const outline* shape = nullptr, saving_plans* plans = nullptr);

// The chosen row: the saving layout's where the quote details it, else the
// chosen pattern's. Its quote is what the room is bought by.
const quote_line& bought(const pattern_table& table);
// Its name for programs: "saving", or the pattern's key.
std::string_view chosen_key(const pattern_table& table);

// Lays the saving layout and adds its row (which tabulate does already where
// it is the layout detailed); it may take up to the search's time limit, so
// callers that must stay responsive run it aside.
void add_saving_layout(pattern_table& table, const quote_terms& terms, const fitter_rules& rules,
                       const saving_options& options = {}, saving_plans* plans = nullptr);
