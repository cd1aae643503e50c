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
#include "cutting/rule_easing.h"
#include "cutting/rule_proofs.h"
#include "cutting/saving_bound.h"

namespace {

// Past this many rows the search lays a block of rows that repeats and the
// room is tiled with it: a hall of thousands of rows gains nothing from
// rows chosen one by one, and the block keeps the work bounded.
constexpr std::int64_t most_searched_rows = 2000;
// Blocks searched for two rows that come again, in turn: most halls repeat
// within a few rows, a tight one whose cuts drift along its rows only after
// dozens. Past them, a block laid to repeat whole.
constexpr std::array<std::int64_t, 2> block_rows{60, 180};

// Rows longer than this many boards are searched folded: shortened by whole
// boards to between fold_to and one board more, which leaves room at both
// ends for every cut the rows need, then unfolded by the whole boards taken
// out, laid where every row has whole boards. A row of a kilometre then
// costs the search what a row of 30 m does; rows of a hundred boards or so
// are searched whole, where a tight room may need cuts all along them.
constexpr double fold_from_boards = 128;
constexpr double fold_to_boards = 32;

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
    std::int64_t block = block_rows[0]; // rows of a hall's block
};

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
        in.min_offset_mm = easing_shares[0] * l / 2;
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
        for (const double share : easing_shares) {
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

// What the search lays: the room's rows, or a block of full rows for a hall,
// or such a block whose last rows also neighbour its first, to repeat.
enum class rows_searched { room, block, cyclic_block };

// The rows searched, in laying order, folded to the length searched or not.
search_floor rows_to_search(const cut_plan& plan, const floor_frame& f, const rules_in_force& in,
                            rows_searched which, bool folded) {
    search_floor floor{in, {}, which == rows_searched::cyclic_block};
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
    if (which != rows_searched::room) {
        for (std::int64_t i = 0; i < f.block; ++i) {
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
// found, with the rules eased (rule_easing.h).
searched_rows search_keeping(cut_plan& plan, const floor_frame& f, rules_in_force& in,
                             rows_searched which, const search_limits& limits) {
    const floor_to_ease floor{
        [&](const rules_in_force& trying) { return rows_to_search(plan, f, trying, which, true); },
        in, f.along};
    return search_easing(plan, floor, limits);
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
    const search_floor floor = rows_to_search(plan, f, in, rows_searched::room, false);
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

// How a hall's rows take a block's: the first lead rows in turn, then the
// period rows after them again and again.
struct tiling {
    std::int64_t lead;
    std::int64_t period;
};

// Where two rows of the block come again in the same order: the rows after
// the first two follow on from the second two as they did, so those between
// repeat. The longest such period, none where no two rows come again.
std::optional<tiling> repeat_in(const std::vector<laid_row>& rows) {
    const auto same = [](const laid_row& a, const laid_row& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
            return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                              [](const laid_piece& p, const laid_piece& q) {
                                  return p.length_mm == q.length_mm && p.count == q.count;
                              });
        });
    };
    const auto n = static_cast<std::int64_t>(rows.size());
    std::optional<tiling> best;
    for (std::int64_t j = n - 1; j >= 2; --j) {
        for (std::int64_t i = 1; i < j; ++i) {
            const auto at = [&](std::int64_t k) { return rows[static_cast<std::size_t>(k)]; };
            if (same(at(i), at(j)) && same(at(i - 1), at(j - 1)) &&
                (!best || j - i > best->period)) {
                best = tiling{i + 1, j - i};
            }
        }
    }
    return best;
}

// The same for a hall of rows tiled from a block's: the lead rows, the
// period's rows again and again, and the rest, each packed on its own, or,
// listed, every row in one go. Only a listed plan's rows are ever held.
void pack_repeated(cut_plan& plan, const floor_frame& f, const rules_in_force& in,
                   const std::vector<laid_row>& block, const tiling& t) {
    const board_stock stock{plan.board_width_mm, plan.board_length_mm, plan.kerf_mm};
    const std::int64_t rows = rows_of(plan);
    const auto block_row = [&](std::int64_t r) -> const laid_row& {
        const std::int64_t at = r < t.lead ? r : t.lead + (r - t.lead) % t.period;
        return block[static_cast<std::size_t>(at)];
    };
    const auto width_of = [&](std::int64_t r) {
        if (r == 0) {
            return plan.bands.front().width_mm;
        }
        return r == rows - 1 ? plan.bands.back().width_mm : plan.board_width_mm;
    };
    const run_mm run{f.gap, f.gap + f.along};
    // Rows first to last one by one, with a pool of their own.
    const auto count = [&](std::int64_t first, std::int64_t last) {
        search_floor floor{in, {}, false};
        std::vector<std::vector<laid_row>> laid(1);
        for (std::int64_t r = first; r < last; ++r) {
            floor.rows.push_back({width_of(r), 0, {run}});
            laid[0].push_back(block_row(r));
        }
        return count_boards(std::span(&floor, 1), laid, stock);
    };
    // The lead, at least the first row; the periods between; the rest, at
    // least the last row.
    const std::int64_t lead = std::min(rows, std::max<std::int64_t>(1, t.lead));
    const std::int64_t periods = rows - lead > 1 ? (rows - lead - 1) / t.period : 0;
    const std::int64_t rest = lead + periods * t.period;
    plan.pieces = 0;
    for (std::int64_t r = 0; r < lead; ++r) {
        plan.pieces += pieces_of(block_row(r));
    }
    for (std::int64_t r = lead; r < lead + (periods > 0 ? t.period : 0); ++r) {
        plan.pieces += periods * pieces_of(block_row(r));
    }
    for (std::int64_t r = rest; r < rows; ++r) {
        plan.pieces += pieces_of(block_row(r));
    }
    plan.listed = plan.pieces <= max_listed_pieces;
    if (plan.listed) {
        const search_floor all = rows_to_search(plan, f, in, rows_searched::room, false);
        std::vector<std::vector<laid_row>> laid(1);
        for (std::int64_t r = 0; r < rows; ++r) {
            laid[0].push_back(block_row(r));
        }
        packed_rows packed = pack_rows(std::span(&all, 1), laid, stock);
        plan.rows = std::move(packed.floors[0]);
        plan.boards = packed.boards;
        return;
    }
    plan.boards = count(0, lead) + (periods > 0 ? periods * count(lead, lead + t.period) : 0) +
                  count(rest, rows);
}

std::int64_t lower_bound_of(const cut_plan& plan, const floor_frame& f, const rules_in_force& in) {
    const board_stock stock{plan.board_width_mm, plan.board_length_mm, plan.kerf_mm};
    return saving_lower_bound(f.along, plan.bands, stock, in);
}

// The search of long rows folded, then unfolded: where the folded rows
// leave no place for the boards to go back, searched again keeping whole
// boards over their middle, and where even that fails, searched whole.
std::vector<laid_row> search_whole_rows(cut_plan& plan, floor_frame& f, rules_in_force& in,
                                        rows_searched which, const search_limits& limits) {
    searched_rows found = search_keeping(plan, f, in, which, limits);
    expects(found.found, "rows with every rule eased are always found");
    const double l = plan.board_length_mm;
    if (f.folded > 0 && !unfold_point(found.floors[0], f.gap, f.searched, l)) {
        f.keep_middle = true;
        found = search_keeping(plan, f, in, which, limits);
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
            found = search_keeping(plan, f, in, which, limits);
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
    std::vector<laid_row> laid =
        search_whole_rows(plan, f, in, block ? rows_searched::block : rows_searched::room, limits);
    if (block) {
        // A block whose rows repeat tiles the hall; else one laid to repeat whole.
        std::optional<tiling> t = repeat_in(laid);
        for (std::size_t b = 1; b < block_rows.size() && !t; ++b) {
            f.block = block_rows[b];
            laid = search_whole_rows(plan, f, in, rows_searched::block, limits);
            t = repeat_in(laid);
        }
        if (!t) {
            f.block = block_rows[0];
            laid = search_whole_rows(plan, f, in, rows_searched::cyclic_block, limits);
            t = tiling{0, static_cast<std::int64_t>(laid.size())};
        }
        plan.lower_bound = lower_bound_of(plan, f, in);
        pack_repeated(plan, f, in, laid, *t);
        return room;
    }
    plan.lower_bound = lower_bound_of(plan, f, in);
    pack(plan, f, in, laid);
    room.shareable = plan.listed;
    room.floor = rows_to_search(plan, f, in, rows_searched::room, false);
    room.rows = std::move(laid);
    return room;
}

cut_plan saving_layout(const job_state& job, const fitter_rules& rules,
                       const saving_options& options) {
    return lay_room(job, rules, options).plan;
}
