// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/cut_plan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

cut_plan room_plan(const job_state& job, const fitter_rules& rules, layout_kind layout) {
    cut_plan plan;
    plan.layout = layout;
    const bool drawn = layout == layout_kind::drawn;
    plan.pattern = drawn ? job.pattern : 0;
    plan.direction = job.direction;
    // Metres to millimetres: a 6.7 m room gives 6700 mm.
    plan.room_length_mm = job.room_length_m * 1000;
    plan.room_width_mm = job.room_width_m * 1000;
    plan.board_width_mm = job.board_width_mm;
    plan.board_length_mm = job.board_length_mm;
    plan.rules = rules;
    plan.kerf_mm = drawn ? 0 : rules.kerf_mm;
    // Direction 0 lays boards along the room's width, so the plan's along axis is the width and
    // its across axis the length; direction 1 swaps them.
    const double along = job.direction == 0 ? plan.room_width_mm : plan.room_length_mm;
    const double across = job.direction == 0 ? plan.room_length_mm : plan.room_width_mm;
    plan.outline_mm = {{0, 0}, {along, 0}, {along, across}, {0, across}};
    return plan;
}

void place_rows(cut_plan& plan, double gap_mm) {
    // s runs across the rows and t along a row; neither adds a kerf, since pieces lie against each
    // other on the floor.
    double s = gap_mm;
    for (cut_row& row : plan.rows) {
        // With a gap of 10 and rows 95 and 46 wide, the rows start across at 10 and 105, and the
        // next would start at 151.
        row.across_mm = s;
        double t = gap_mm;
        for (cut_piece& piece : row.pieces) {
            piece.along_mm = t;
            piece.across_mm = s;
            // Every piece takes its row's width here, whatever it held before.
            piece.width_mm = row.width_mm;
            t += piece.length_mm;
        }
        s += row.width_mm;
    }
}

std::int64_t board_lower_bound(double along_mm, std::span<const row_band> bands,
                               double board_width_mm, double board_length_mm, double kerf_mm) {
    double lengths = 0; // in board lengths of full width
    for (const row_band& band : bands) {
        // Rips of the band's width that one board yields with a kerf between each. The last strip
        // needs no cut, hence the kerf added above too. Board 95, kerf 3, band 46: floor(98 / 49)
        // = 2. The 1e-9 keeps an exact fit from flooring one short, and a band as wide as the
        // board or wider counts as one strip.
        const double strips = std::max(
            1.0, std::floor((board_width_mm + kerf_mm) / (band.width_mm + kerf_mm) + 1e-9));
        lengths += static_cast<double>(band.rows) * along_mm / board_length_mm / strips;
    }
    // Rounds up, less 1e-9 so a total that is whole but for rounding is not pushed to the next
    // board; three rows of 6700 mm in 910 mm boards give 22.09, so 23.
    return static_cast<std::int64_t>(std::ceil(lengths - 1e-9));
}

double waste_percent(const cut_plan& plan) {
    const double bought =
        static_cast<double>(plan.boards) * plan.board_width_mm * plan.board_length_mm;
    // No boards or a board of no area gives 0 rather than a division by zero.
    if (bought <= 0) {
        return 0;
    }
    // An outline's laid area where the plan has one, else the rectangle along × across.
    return (bought - plan.laid_area_mm2.value_or(plan.along_mm * plan.across_mm)) / bought * 100;
}

double percent_above_bound(const cut_plan& plan) {
    // A bound of 0 gives 0 rather than a division by zero.
    if (plan.lower_bound <= 0) {
        return 0;
    }
    // 23 boards against a bound of 20 give 15%.
    return static_cast<double>(plan.boards - plan.lower_bound) /
           static_cast<double>(plan.lower_bound) * 100;
}

std::vector<board_cuts> board_by_board(const cut_plan& plan) {
    std::vector<board_cuts> boards;
    if (!plan.listed) {
        return boards;
    }
    // std::map orders the board numbers, so the list comes out by ascending board.
    std::map<std::int64_t, std::vector<board_piece>> by_number;
    for (std::size_t r = 0; r < plan.rows.size(); ++r) {
        const cut_row& row = plan.rows[r];
        if (row.pieces.empty()) {
            continue;
        }
        // Places along from the row's first piece, which starts at the gap
        // (or at a wall of an outline's floor).
        const double start = row.pieces.front().along_mm;
        for (const cut_piece& piece : row.pieces) {
            // A piece of width 0 takes its row's width.
            const double width = piece.width_mm > 0 ? piece.width_mm : row.width_mm;
            by_number[piece.board].push_back({piece.length_mm, width, piece.board_at_mm,
                                              piece.board_side_mm, static_cast<std::int64_t>(r) + 1,
                                              piece.along_mm - start, piece.notch});
        }
    }
    for (auto& [number, pieces] : by_number) {
        // By place along the board, then across, so pieces ripped side by side at one place come
        // in side order.
        std::sort(pieces.begin(), pieces.end(), [](const board_piece& a, const board_piece& b) {
            return std::pair{a.board_at_mm, a.board_side_mm} <
                   std::pair{b.board_at_mm, b.board_side_mm};
        });
        boards.push_back({number, std::move(pieces)});
    }
    return boards;
}

std::string millimetre_text(double mm) {
    // 455.46 mm is 4555 tenths, written "455.5"; 909.96 mm is 9100 tenths, written "910".
    double tenths = std::round(mm * 10);
    if (tenths == 0) {
        // Rounding a small negative such as −0.04 gives −0, which equals 0; storing a plain 0
        // drops its sign.
        tenths = 0; // no "-0"
    }
    // Whole tenths make fmod exact; a multiple of ten is written with no decimals and the rest
    // with one. to_chars uses no locale.
    const bool whole = std::fmod(tenths, 10) == 0;
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, tenths / 10, std::chars_format::fixed,
                                   whole ? 0 : 1)
                         .ptr;
    return {text, end};
}
