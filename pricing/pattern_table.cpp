// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "pricing/pattern_table.h"

#include <algorithm>

#include "core/estimate.h"
#include "core/result_texts.h"
#include "cutting/drawn_layout.h"
#include "cutting/outline_layout.h"
#include "cutting/outline_saving.h"

namespace {

// An outline room's row of pattern n: its drawn need, as the estimate too.
void tabulate_outline_row(pattern_estimate& row, const outline& shape, const fitter_rules& rules,
                          const quote_terms& terms) {
    const int n = row.pattern;
    // The figures below are in metres, so the board sizes are converted from mm first.
    row.job.board_width_m = row.job.board_width_mm / 1000;
    row.job.board_length_m = row.job.board_length_mm / 1000;
    const cut_plan drawn = drawn_outline_layout(row.job, shape, rules);
    const outline_figures figures = figures_of(shape, rules.gap_mm / 1000, row.job.door_count, n);
    row.job.board_count = static_cast<double>(drawn.boards);
    // The floor area is the area of the boards bought, and utilisation is the outline's net floor
    // over that.
    row.job.floor_area = row.job.board_count * row.job.board_length_m * row.job.board_width_m;
    row.job.utilisation = figures.floor_area_m2 / row.job.floor_area;
    row.job.trim_length = figures.trim_m;
    row.job.sheet_count = figures.sheets;
    row.texts = result_texts(row.job);
    // Here the need is the estimate itself, so the quote buys exactly the drawn count.
    row.plan_need = row.job.board_count;
    row.rule_breaks = drawn.rule_breaks;
    row.quote = quote_boards(row.plan_need, row.job.board_length_m, row.job.board_width_m, terms);
}

} // namespace

pattern_table tabulate(const input_snapshot& in, const quote_terms& terms,
                       const fitter_rules& rules, layout_kind layout, const outline* shape,
                       saving_plans* plans) {
    pattern_table table{};
    table.layout = layout;
    readdata(table.inputs, in);
    // For an outline, the inputs' length and width become the extents of its bounding box along x
    // and y.
    if (shape) {
        table.shape = *shape;
        const box_m box = bounding_box(*shape);
        table.inputs.room_length_m = box.x1 - box.x0;
        table.inputs.room_width_m = box.y1 - box.y0;
    }
    for (int n = 1; n <= 4; ++n) {
        pattern_estimate& row = table.rows[static_cast<std::size_t>(n - 1)];
        row.pattern = n;
        // Each row starts from a fresh copy of the inputs with its own pattern, so the rows do not
        // affect one another.
        row.job = table.inputs;
        row.job.pattern = static_cast<std::int16_t>(n);
        if (shape) {
            tabulate_outline_row(row, *shape, rules, terms);
            continue;
        }
        ar(row.job, n);
        row.texts = result_texts(row.job);
        // The drawn layout reads the job as ar() has left it.
        const cut_plan drawn = drawn_layout(row.job, rules);
        row.plan_need = static_cast<double>(drawn.boards);
        row.rule_breaks = drawn.rule_breaks;
        // The quote buys the larger count: an estimate of 41.3 boards against a plan of 43 buys
        // 43.
        row.quote = quote_boards(std::max(row.job.board_count, row.plan_need),
                                 row.job.board_length_m, row.job.board_width_m, terms);
    }
    // The saving row is laid here only when saving is the layout being detailed.
    if (layout == layout_kind::saving) {
        add_saving_layout(table, terms, rules, {}, plans);
    }
    return table;
}

// Falls back to the chosen pattern's row when saving is not detailed or has not been laid;
// inputs.pattern must be 1 to 4 to index the rows.
const quote_line& bought(const pattern_table& table) {
    if (table.layout == layout_kind::saving && table.saving) {
        return table.saving->quote;
    }
    return table.rows[static_cast<std::size_t>(table.inputs.pattern - 1)].quote;
}

std::string_view chosen_key(const pattern_table& table) {
    if (table.layout == layout_kind::saving && table.saving) {
        return "saving";
    }
    return pattern_keys[static_cast<std::size_t>(table.inputs.pattern - 1)];
}

void add_saving_layout(pattern_table& table, const quote_terms& terms, const fitter_rules& rules,
                       const saving_options& options, saving_plans* plans) {
    const outline* shape = table.shape ? &*table.shape : nullptr;
    const auto lay = [&] {
        // Given plans, the laid room comes from them; otherwise it is laid afresh, over the
        // outline through laid_alone() or as a rectangle through lay_room().
        if (plans) {
            return plans->laid(table.inputs, shape);
        }
        return std::make_shared<const laid_room>(
            shape ? laid_alone(saving_outline_layout(table.inputs, *shape, rules, options))
                  : lay_room(table.inputs, rules, options));
    };
    std::shared_ptr<const laid_room> laid = lay();
    // Row 0 is the random-stagger row whose job supplies the net floor area; laid is stored after
    // the estimate is built because the estimate does not fill it.
    table.saving = saving_estimate_of(laid->plan, table.rows[0].job, terms);
    table.saving->laid = std::move(laid);
}

saving_estimate saving_estimate_of(cut_plan plan, const job_state& random,
                                   const quote_terms& terms) {
    saving_estimate saving;
    saving.plan = std::move(plan);
    saving.job = random;
    job_state& job = saving.job;
    job.board_count = static_cast<double>(saving.plan.boards);
    job.floor_area = job.board_count * job.board_length_m * job.board_width_m;
    // The random row's utilisation is of the net floor area.
    job.utilisation = random.utilisation * random.floor_area / job.floor_area;
    saving.quote = quote_boards(job.board_count, job.board_length_m, job.board_width_m, terms);
    // Starts as the plan's own count; share_home_offcuts() later overwrites it with the count from
    // before sharing.
    saving.alone_boards = saving.plan.boards;
    return saving;
}
