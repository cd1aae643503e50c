// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/saving_layout.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "cutting/laid_room.h"
#include "cutting/precondition.h"
#include "cutting/row_packing.h"
#include "cutting/row_search.h"
#include "cutting/rule_proofs.h"
#include "cutting/saving_bound.h"

namespace {

// Past this many rows the search lays a block of rows that repeats and the
// room is tiled with it: a hall of thousands of rows gains nothing from
// rows chosen one by one, and the block keeps the work bounded.
constexpr std::int64_t most_searched_rows = 2000;
constexpr std::int64_t block_rows = 60;

// Rows longer than this many boards are searched folded: shortened by whole
// boards to between fold_to and one board more, which leaves room at both
// ends for every cut the rows need, then unfolded by the whole boards taken
// out, laid where every row has whole boards. A row of a kilometre then
// costs the search what a row of 30 m does; rows of a hundred boards or so
// are searched whole, where a tight room may need cuts all along them.
constexpr double fold_from_boards = 128;
constexpr double fold_to_boards = 32;

// A rule no rows were found to keep is eased by these shares of its value
// in turn: the plan keeps as much of it as it can.
constexpr std::array<double, 4> easing{0.75, 0.5, 0.25, 0};

// The floor inside the gap, along and across the boards, and the rows'
// length as searched: along less the whole boards folded out.
struct floor_frame {
    double gap = 0;
    double along = 0;
    double across = 0;
    double tol = 0;
    std::int64_t folded = 0;
    double searched = 0;
    // Folded rows searched again keeping whole boards over their middle,
    // where the first search left no place for the boards to go back.
    bool keep_middle = false;
};

void give_up(cut_plan& plan, const char* key, rule_reason reason) {
    plan.unkept_rules.emplace_back(key);
    plan.unkept_reasons.push_back(std::move(reason));
}

bool kept(const cut_plan& plan, const char* key) {
    return std::find(plan.unkept_rules.begin(), plan.unkept_rules.end(), key) ==
           plan.unkept_rules.end();
}

std::int64_t rows_of(const cut_plan& plan) {
    std::int64_t rows = 0;
    for (const row_band& band : plan.bands) {
        rows += band.rows;
    }
    return rows;
}

// Phase 1, the bands: the floor inside the gap (given up where it leaves
// no floor), full rows across it and ripped edge rows at least the minimum
// rip wide; where the rip cannot hold, the widest equal pair of edge rows.
floor_frame lay_bands(cut_plan& plan, const fitter_rules& rules) {
    const bool along_width = plan.direction == 0;
    const double room_along = along_width ? plan.room_width_mm : plan.room_length_mm;
    const double room_across = along_width ? plan.room_length_mm : plan.room_width_mm;
    floor_frame f;
    f.gap = rules.gap_mm;
    if (auto reason = gap_leaves_no_floor(room_along, room_across, f.gap)) {
        give_up(plan, "gap", std::move(*reason));
        f.gap = 0;
    }
    f.along = room_along - 2 * f.gap;
    f.across = room_across - 2 * f.gap;
    f.tol = (f.along + f.across + plan.board_length_mm) * 1e-12 + 1e-6;
    f.searched = f.along;
    const double l = plan.board_length_mm;
    if (l > 0 && f.along > fold_from_boards * l) {
        f.folded = static_cast<std::int64_t>(std::floor((f.along - fold_to_boards * l) / l));
        f.searched = f.along - static_cast<double>(f.folded) * l;
    }
    plan.along_mm = f.along;
    plan.across_mm = f.across;
    const double w = plan.board_width_mm;
    if (!(f.along > 0 && f.across > 0 && w > 0 && plan.board_length_mm > 0)) {
        return f;
    }
    auto full = static_cast<std::int64_t>(std::floor(f.across / w));
    double rest = f.across - static_cast<double>(full) * w;
    if (rest >= w - f.tol) {
        ++full;
        rest = 0;
    }
    double edge = 0; // the width of each of a pair of edge rows
    double last = 0; // of one ripped last row
    if (rest > f.tol) {
        if (rest >= rules.min_rip_mm - f.tol) {
            last = rest;
        } else if (full >= 1) {
            --full;
            edge = (w + rest) / 2;
        } else {
            last = rest; // one row, narrower than a board, is all
        }
        const double widest = edge > 0 ? edge : last;
        if (widest < rules.min_rip_mm - f.tol) {
            give_up(plan, "min_rip", rip_too_narrow(f.across, w, widest, rules.min_rip_mm));
        }
    }
    if (edge > 0) {
        plan.bands.push_back({edge, 1});
    }
    if (full > 0) {
        plan.bands.push_back({w, full});
    }
    if (edge > 0 || last > 0) {
        plan.bands.push_back({edge > 0 ? edge : last, 1});
    }
    return f;
}

// Phase 2, the rules in force: each rule the room's measures prove cannot
// hold is given up, with the proof, and eased as far as the proof needs;
// the offsets are kept before the minimum piece, so that joints stay
// staggered where the rows' lengths would bunch them.
rules_in_force rules_in_force_of(cut_plan& plan, const floor_frame& f, const fitter_rules& rules) {
    const double a = f.along;
    const double l = plan.board_length_mm;
    const std::int64_t rows = rows_of(plan);
    rules_in_force in{rules.min_piece_mm, rules.min_offset_mm, rules.h_joint_mm};
    if (auto reason = pieces_cannot_fill(a, l, in.min_piece_mm)) {
        give_up(plan, "min_piece", std::move(*reason));
        in.min_piece_mm = a / std::ceil(a / l - f.tol / l); // the longest pieces that fill
    }
    if (auto reason = apart_longer_than_half_a_board(a, l, in.min_offset_mm, rows, false)) {
        give_up(plan, "min_offset", std::move(*reason));
        in.min_offset_mm = easing[0] * l / 2;
    }
    if (auto reason = apart_longer_than_half_a_board(a, l, in.h_joint_mm, rows, true)) {
        give_up(plan, "h_joint", std::move(*reason));
        in.h_joint_mm = 0;
    }
    if (auto reason = two_apart_share_joints(a, l, in.min_offset_mm, in.h_joint_mm, rows)) {
        give_up(plan, "h_joint", std::move(*reason));
        in.h_joint_mm = 0;
    }
    if (auto reason = joints_in_one_stretch(a, l, in.min_piece_mm, in.min_offset_mm, rows, false)) {
        if (kept(plan, "min_piece")) {
            give_up(plan, "min_piece", std::move(*reason));
        }
        const double from = in.min_piece_mm;
        for (const double share : easing) {
            in.min_piece_mm = from * share;
            if (!joints_in_one_stretch(a, l, in.min_piece_mm, in.min_offset_mm, rows, false)) {
                break;
            }
        }
    }
    if (auto reason = joints_in_one_stretch(a, l, in.min_piece_mm, in.h_joint_mm, rows, true)) {
        if (kept(plan, "h_joint")) {
            give_up(plan, "h_joint", std::move(*reason));
        }
        in.h_joint_mm = 0;
    }
    return in;
}

// The rows of the floor in laying order, or a block of full rows repeated;
// folded to the length searched, or not.
search_floor rows_to_search(const cut_plan& plan, const floor_frame& f, const rules_in_force& in,
                            bool block, bool folded) {
    search_floor floor{in, {}, block};
    const run_mm run{f.gap, f.gap + (folded ? f.searched : f.along)};
    // Folded rows that must keep whole boards a board either side of their
    // middle, where the boards folded out go back.
    std::optional<run_mm> whole_only;
    if (folded && f.folded > 0 && f.keep_middle) {
        const double middle = f.gap + f.searched / 2;
        whole_only = run_mm{middle - plan.board_length_mm, middle + plan.board_length_mm};
    }
    const auto add = [&](double width, double across) {
        floor.rows.push_back({width, across, {run}, whole_only});
    };
    if (block) {
        for (std::int64_t i = 0; i < block_rows; ++i) {
            add(plan.board_width_mm, 0);
        }
        return floor;
    }
    double across = f.gap;
    for (const row_band& band : plan.bands) {
        for (std::int64_t i = 0; i < band.rows; ++i) {
            add(band.width_mm, across);
            across += band.width_mm;
        }
    }
    return floor;
}

// Phase 3, the search: with the rules in force, then, where no rows are
// found, with the H-joint rule, the minimum piece and the joint offset
// eased in that order, each given up only as far as it must.
searched_rows search_keeping(cut_plan& plan, const floor_frame& f, rules_in_force& in, bool block,
                             const search_limits& limits) {
    const board_stock stock{plan.board_width_mm, plan.board_length_mm, plan.kerf_mm};
    const auto ladder = [](double value) {
        std::vector<double> values{value};
        for (const double share : easing) {
            if (value > 0) {
                values.push_back(value * share);
            }
        }
        return values;
    };
    const rules_in_force wanted = in;
    for (const double offset : ladder(wanted.min_offset_mm)) {
        for (const double piece : ladder(wanted.min_piece_mm)) {
            for (const double h : {wanted.h_joint_mm, 0.0}) {
                const rules_in_force trying{piece, offset, h};
                const search_floor floor = rows_to_search(plan, f, trying, block, true);
                searched_rows found = search_rows(std::span(&floor, 1), stock, limits);
                if (!found.found) {
                    continue;
                }
                const double a = f.along;
                const double l = plan.board_length_mm;
                if (h < wanted.h_joint_mm && kept(plan, "h_joint")) {
                    give_up(plan, "h_joint", no_rows_found("h_joint", a, l, wanted.h_joint_mm));
                }
                if (piece < wanted.min_piece_mm && kept(plan, "min_piece")) {
                    give_up(plan, "min_piece",
                            no_rows_found("min_piece", a, l, wanted.min_piece_mm));
                }
                if (offset < wanted.min_offset_mm && kept(plan, "min_offset")) {
                    give_up(plan, "min_offset",
                            no_rows_found("min_offset", a, l, wanted.min_offset_mm));
                }
                in = trying;
                return found;
            }
        }
    }
    return {};
}

// Where a folded floor's rows all have whole boards a board either side,
// the point the boards folded out go back in; none when a row has a cut
// there everywhere.
std::optional<double> unfold_point(const std::vector<laid_row>& rows, double start, double searched,
                                   double board) {
    const auto whole_around = [&](const laid_row& row, double x) {
        double at = start;
        for (const laid_piece& p : row[0]) {
            const double to = at + p.length_mm * static_cast<double>(p.count);
            if (to > x - board && at < x + board && p.length_mm < board) {
                return false;
            }
            at = to;
        }
        return true;
    };
    for (double x = start + searched / 2; x < start + searched - board; x += board) {
        if (std::all_of(rows.begin(), rows.end(),
                        [&](const laid_row& row) { return whole_around(row, x); })) {
            return x;
        }
    }
    return std::nullopt;
}

// The row with boards whole boards more in the stretch of whole boards
// that lies over x.
laid_row unfolded(const laid_row& row, double start, double x, std::int64_t boards, double board) {
    laid_row out = row;
    double at = start;
    for (laid_piece& p : out[0]) {
        const double to = at + p.length_mm * static_cast<double>(p.count);
        if (at <= x && x < to) {
            expects(p.length_mm == board, "whole boards where the folded boards go back");
            p.count += boards;
            return out;
        }
        at = to;
    }
    expects(false, "a stretch of whole boards over the point");
    return out;
}

std::int64_t pieces_of(const laid_row& row) {
    std::int64_t pieces = 0;
    for (const auto& run : row) {
        for (const laid_piece& p : run) {
            pieces += p.count;
        }
    }
    return pieces;
}

// Phase 4 and 5, packing and numbering: the rows' pieces taken from the
// boards in laying order, numbered as first cut, and placed on the floor;
// a plan too large to list is counted only.
void pack(cut_plan& plan, const floor_frame& f, const rules_in_force& in,
          const std::vector<laid_row>& laid) {
    const board_stock stock{plan.board_width_mm, plan.board_length_mm, plan.kerf_mm};
    const search_floor floor = rows_to_search(plan, f, in, false, false);
    for (const laid_row& row : laid) {
        plan.pieces += pieces_of(row);
    }
    plan.listed = plan.pieces <= max_listed_pieces;
    const std::span<const std::vector<laid_row>> rows(&laid, 1);
    if (!plan.listed) {
        plan.boards = count_boards(std::span(&floor, 1), rows, stock);
        return;
    }
    packed_rows packed = pack_rows(std::span(&floor, 1), rows, stock);
    plan.rows = std::move(packed.floors[0]);
    plan.boards = packed.boards;
}

// The same for a block of rows repeated across a hall: the full rows run
// through the block from its start, a ripped first row takes the block's
// last row before them; each whole block, the part of one and the edge rows
// are packed on their own, or, listed, every row in one go. Only a listed
// plan's rows are ever held.
void pack_repeated(cut_plan& plan, const floor_frame& f, const rules_in_force& in,
                   const std::vector<laid_row>& block, std::int64_t block_boards) {
    const board_stock stock{plan.board_width_mm, plan.board_length_mm, plan.kerf_mm};
    const auto k = static_cast<std::int64_t>(block.size());
    const std::int64_t rows = rows_of(plan);
    const auto ripped = [&](const row_band& band) {
        return band.width_mm < plan.board_width_mm - f.tol;
    };
    const bool ripped_first = ripped(plan.bands.front());
    const bool ripped_last = plan.bands.size() > 1 && ripped(plan.bands.back());
    const std::int64_t shift = ripped_first ? k - 1 : 0;
    const auto block_row = [&](std::int64_t i) -> const laid_row& {
        return block[static_cast<std::size_t>((i + shift) % k)];
    };
    std::vector<std::int64_t> block_pieces;
    for (const laid_row& row : block) {
        block_pieces.push_back(pieces_of(row));
    }
    const std::int64_t per_block =
        std::accumulate(block_pieces.begin(), block_pieces.end(), std::int64_t{0});
    const std::int64_t times = rows / k;
    plan.pieces = times * per_block;
    for (std::int64_t i = times * k; i < rows; ++i) {
        plan.pieces += block_pieces[static_cast<std::size_t>((i + shift) % k)];
    }
    plan.listed = plan.pieces <= max_listed_pieces;
    if (plan.listed) {
        const search_floor all = rows_to_search(plan, f, in, false, false);
        std::vector<std::vector<laid_row>> laid(1);
        for (std::int64_t i = 0; i < rows; ++i) {
            laid[0].push_back(block_row(i));
        }
        packed_rows packed = pack_rows(std::span(&all, 1), laid, stock);
        plan.rows = std::move(packed.floors[0]);
        plan.boards = packed.boards;
        return;
    }
    // Full rows, block after block, then the edge rows.
    const run_mm run{f.gap, f.gap + f.along};
    const std::int64_t full_rows = rows - (ripped_first ? 1 : 0) - (ripped_last ? 1 : 0);
    search_floor part{in, {}, false};
    search_floor edges{in, {}, false};
    std::vector<std::vector<laid_row>> part_rows(1), edge_rows(1);
    for (std::int64_t i = 0; i < full_rows % k; ++i) {
        part.rows.push_back({plan.board_width_mm, 0, {run}});
        part_rows[0].push_back(block[static_cast<std::size_t>(i)]);
    }
    if (ripped_first) {
        edges.rows.push_back({plan.bands.front().width_mm, 0, {run}});
        edge_rows[0].push_back(block_row(0));
    }
    if (ripped_last) {
        edges.rows.push_back({plan.bands.back().width_mm, 0, {run}});
        edge_rows[0].push_back(block_row(rows - 1));
    }
    plan.boards = full_rows / k * block_boards +
                  count_boards(std::span(&part, 1), part_rows, stock) +
                  count_boards(std::span(&edges, 1), edge_rows, stock);
}

// The search of long rows folded, then unfolded: where the folded rows
// leave no place for the boards to go back, searched again keeping whole
// boards over their middle, and where even that fails, searched whole.
std::vector<laid_row> search_whole_rows(cut_plan& plan, floor_frame& f, rules_in_force& in,
                                        bool block, const search_limits& limits) {
    searched_rows found = search_keeping(plan, f, in, block, limits);
    expects(found.found, "rows with every rule eased are always found");
    const double l = plan.board_length_mm;
    if (f.folded > 0 && !unfold_point(found.floors[0], f.gap, f.searched, l)) {
        f.keep_middle = true;
        found = search_keeping(plan, f, in, block, limits);
    }
    std::vector<laid_row> laid = std::move(found.floors[0]);
    if (f.folded > 0) {
        if (const std::optional<double> x = unfold_point(laid, f.gap, f.searched, l)) {
            for (laid_row& row : laid) {
                row = unfolded(row, f.gap, *x, f.folded, l);
            }
        } else {
            f.folded = 0;
            f.searched = f.along;
            found = search_keeping(plan, f, in, block, limits);
            laid = std::move(found.floors[0]);
        }
    }
    plan.stopped_by_clock = found.stopped_by_clock;
    return laid;
}

} // namespace

laid_room lay_room(const job_state& job, const fitter_rules& rules, const saving_options& options) {
    using clock = std::chrono::steady_clock;
    const auto stop = clock::now() + std::chrono::microseconds(static_cast<std::int64_t>(
                                         std::clamp(options.time_limit_ms, 0.0, 1e9) * 1000));
    laid_room room;
    cut_plan& plan = room.plan;
    plan = room_plan(job, rules, layout_kind::saving);
    floor_frame f = lay_bands(plan, rules);
    if (plan.bands.empty()) {
        return room;
    }
    rules_in_force in = rules_in_force_of(plan, f, rules);
    const bool block = rows_of(plan) > most_searched_rows;
    const search_limits limits{options.work > 0 ? options.work : default_saving_work, stop};
    std::vector<laid_row> laid = search_whole_rows(plan, f, in, block, limits);
    const board_stock stock{plan.board_width_mm, plan.board_length_mm, plan.kerf_mm};
    plan.lower_bound = saving_lower_bound(f.along, plan.bands, stock, in);
    if (block) {
        const search_floor one = rows_to_search(plan, f, in, true, false);
        pack_repeated(plan, f, in, laid,
                      count_boards(std::span(&one, 1), std::span(&laid, 1), stock));
        return room;
    }
    pack(plan, f, in, laid);
    room.shareable = plan.listed;
    room.floor = rows_to_search(plan, f, in, false, false);
    room.rows = std::move(laid);
    return room;
}

cut_plan saving_layout(const job_state& job, const fitter_rules& rules,
                       const saving_options& options) {
    return lay_room(job, rules, options).plan;
}
