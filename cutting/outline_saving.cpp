// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/outline_saving.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "cutting/outline_layout.h"
#include "cutting/outline_rows.h"
#include "cutting/row_packing.h"
#include "cutting/row_search.h"
#include "cutting/rule_easing.h"
#include "cutting/rule_proofs.h"

namespace {

// A run of the search over one band: strips of floor side by side, each all
// along it, where the floor forks round a wall inside the band; or parts end
// to end, each changing the width at an inner corner, every two changes a
// board apart or more so that a piece spans at most one.
struct strip_run {
    run_mm along;
    std::vector<run_part> parts; // across when side by side, else along
    bool side_by_side = false;
};

struct band_runs {
    band place;
    std::vector<strip_run> runs; // in order along, apart or touching
    // A strip goes on through a place where a branch beside it starts or
    // ends: its stretch either side is a run, and may take a piece shorter
    // than the minimum piece although its floor is not.
    bool strip_cut_at_fork = false;
};

// Phase 1, the rows: the floor less the gap, or less none where the gap
// leaves no floor, in full rows and ripped edge rows.
rows_of_runs lay_rows(cut_plan& plan, const fitter_rules& rules) {
    rows_of_runs rows =
        outline_rows(plan.outline_mm, rules.gap_mm, plan.board_width_mm, rules.min_rip_mm);
    if (rows.rows.empty() && rules.gap_mm > 0) {
        give_up(plan, "gap", gap_leaves_no_outline_floor(rules.gap_mm));
        rows = outline_rows(plan.outline_mm, 0, plan.board_width_mm, rules.min_rip_mm);
    }
    if (!rows.min_rip_kept) {
        const band& first = rows.rows.front().place;
        const band& last = rows.rows.back().place;
        const double across = last.across_mm + last.width_mm - first.across_mm;
        const double widest = rows.rows.size() == 1 ? across : last.width_mm;
        give_up(plan, "min_rip",
                rip_too_narrow(across, plan.board_width_mm, widest, rules.min_rip_mm));
    }
    return rows;
}

// Phase 2, the runs of a band: its parts cut where any part overlapping them
// along starts or ends, so that along every stretch the floor is the same;
// stretches that meet are runs that touch.
band_runs runs_of(const floor_row& row, double tol) {
    std::vector<run_part> parts;
    for (const floor_run& run : row.runs) {
        parts.insert(parts.end(), run.parts.begin(), run.parts.end());
    }
    std::sort(parts.begin(), parts.end(), [](const run_part& a, const run_part& b) {
        return std::pair{a.start_mm, a.across_mm} < std::pair{b.start_mm, b.across_mm};
    });
    band_runs out{row.place, {}};
    std::size_t from = 0;
    while (from < parts.size()) {
        // Parts overlapping one another along, one after another.
        double end = parts[from].end_mm;
        std::size_t to = from + 1;
        for (; to < parts.size() && parts[to].start_mm < end - tol; ++to) {
            end = std::max(end, parts[to].end_mm);
        }
        std::vector<double> cuts;
        for (std::size_t k = from; k < to; ++k) {
            cuts.push_back(parts[k].start_mm);
            cuts.push_back(parts[k].end_mm);
        }
        std::sort(cuts.begin(), cuts.end());
        for (const double c : cuts) {
            for (std::size_t k = from; k < to; ++k) {
                out.strip_cut_at_fork = out.strip_cut_at_fork ||
                                        (parts[k].start_mm < c - tol && parts[k].end_mm > c + tol);
            }
        }
        for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
            const double a = cuts[c];
            const double b = cuts[c + 1];
            if (b - a <= tol) {
                continue;
            }
            strip_run run{{a, b}, {}};
            for (std::size_t k = from; k < to; ++k) {
                if (parts[k].start_mm <= a + tol && parts[k].end_mm >= b - tol) {
                    run.parts.push_back({a, b, parts[k].across_mm, parts[k].width_mm});
                }
            }
            std::sort(run.parts.begin(), run.parts.end(), [](const run_part& x, const run_part& y) {
                return x.across_mm < y.across_mm;
            });
            run.side_by_side = run.parts.size() > 1;
            out.runs.push_back(std::move(run));
        }
        from = to;
    }
    return out;
}

// Whether two stretches that touch meet at an inner corner: their floor
// shares a side, so one notched piece can span the change.
bool inner_corner(const strip_run& run, const strip_run& next, double tol) {
    if (run.side_by_side || next.side_by_side) {
        return false;
    }
    const run_part& a = run.parts.back();
    const run_part& b = next.parts.front();
    return std::abs(a.across_mm - b.across_mm) <= tol ||
           std::abs(a.across_mm + a.width_mm - b.across_mm - b.width_mm) <= tol;
}

// Phase 2 goes on: stretches joined into one run at inner corners a board
// or more from every other place where stretches touch. No piece then spans
// two changes, and a piece that ends where runs touch is never notched, so
// the pieces meeting there differ in width or place across.
void join_at_inner_corners(band_runs& b, double board, double tol) {
    const std::vector<strip_run>& runs = b.runs;
    const auto touches = [&](std::size_t i) {
        return i >= 1 && i < runs.size() && runs[i].along.start <= runs[i - 1].along.end + tol;
    };
    const auto far_from = [&](std::size_t i, std::size_t j) {
        return !touches(j) || std::abs(runs[i].along.start - runs[j].along.start) >= board + tol;
    };
    std::vector<strip_run> joined;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (touches(i) && inner_corner(runs[i - 1], runs[i], tol) && far_from(i, i - 1) &&
            far_from(i, i + 1)) {
            joined.back().along.end = runs[i].along.end;
            joined.back().parts.push_back(runs[i].parts.front());
        } else {
            joined.push_back(runs[i]);
        }
    }
    b.runs = std::move(joined);
}

// The rows the search lays: every band with floor, in order across. A band
// without floor (where the gap closes a narrow part) is left out, its
// neighbours then kept apart as neighbours.
search_floor rows_to_search(const std::vector<band_runs>& bands, const rules_in_force& in) {
    search_floor floor{in, {}, false};
    for (const band_runs& b : bands) {
        if (b.runs.empty()) {
            continue;
        }
        search_row row{b.place.width_mm, b.place.across_mm, {}};
        for (const strip_run& run : b.runs) {
            row.runs.push_back(run.along);
        }
        floor.rows.push_back(std::move(row));
    }
    return floor;
}

double longest_run(const std::vector<band_runs>& bands) {
    double longest = 0;
    for (const band_runs& b : bands) {
        if (!b.runs.empty()) {
            longest = std::max(longest, b.runs.back().along.end - b.runs.front().along.start);
        }
    }
    return longest;
}

// Whether a run's strips fit side by side, a kerf apart, in a strip of the
// row's width: else each strip past the first takes a board of its own.
bool strips_fit(const strip_run& run, double row_width, double kerf, double tol) {
    double used = -kerf;
    for (const run_part& s : run.parts) {
        used += s.width_mm + kerf;
    }
    return !run.side_by_side || used <= row_width + tol;
}

// The pieces a searched piece gives on the floor: one on each strip side by
// side; else one over the parts it reaches, notched where it spans a change
// of width.
std::size_t pieces_per_piece(const strip_run& run) {
    return run.side_by_side ? run.parts.size() : 1;
}

// The length from x that reaches to exactly, rounding aside: a notch that
// reaches a piece's side ends at it, not a hair short.
double reaching(double x, double to) {
    double d = to - x;
    while (x + d < to) {
        d = std::nextafter(d, INFINITY);
    }
    return d;
}

// The searched piece p, lying over a run of parts end to end, as it lies on
// the floor: over one part that part's strip; over two their bounding strip
// less the narrower's missing side.
void shape_over_parts(cut_piece& p, const strip_run& run, double tol) {
    const double a = p.along_mm;
    const double b = p.along_mm + p.length_mm;
    std::size_t k = 0;
    while (k + 1 < run.parts.size() && run.parts[k].end_mm <= a + tol) {
        ++k;
    }
    const run_part& first = run.parts[k];
    p.across_mm = first.across_mm;
    p.width_mm = first.width_mm;
    if (first.end_mm >= b - tol || k + 1 == run.parts.size()) {
        return;
    }
    const run_part& second = run.parts[k + 1];
    const double low = std::min(first.across_mm, second.across_mm);
    const double high =
        std::max(first.across_mm + first.width_mm, second.across_mm + second.width_mm);
    const bool first_narrower = first.width_mm < second.width_mm;
    const run_part& narrow = first_narrower ? first : second;
    const double from = first_narrower ? a : first.end_mm;
    const double to = first_narrower ? first.end_mm : b;
    const bool below = narrow.across_mm > low + tol;
    p.across_mm = low;
    p.width_mm = high - low;
    const double gone_from = below ? low : narrow.across_mm + narrow.width_mm;
    const double gone_to = below ? narrow.across_mm : p.across_mm + p.width_mm;
    if (gone_to - gone_from > tol) { // else one strip, parted by rounding alone
        const double end = first_narrower ? to : p.along_mm + p.length_mm;
        p.notch = notch_mm{from, gone_from, reaching(from, end), reaching(gone_from, gone_to)};
    }
}

// Phase 4, the pieces on the floor: each searched piece once on every strip
// of its run, cut side by side from its place on the board.
void place_pieces(cut_plan& plan, const std::vector<band_runs>& bands,
                  const std::vector<cut_row>& packed, double tol) {
    std::size_t searched = 0;
    for (const band_runs& b : bands) {
        cut_row row{b.place.width_mm, {}, b.place.across_mm};
        if (!b.runs.empty()) {
            const cut_row& from = packed[searched++];
            std::size_t j = 0;
            for (const cut_piece& p : from.pieces) {
                while (p.along_mm >= b.runs[j].along.end - tol) {
                    ++j;
                }
                const strip_run& run = b.runs[j];
                if (!run.side_by_side) {
                    cut_piece piece = p;
                    shape_over_parts(piece, run, tol);
                    row.pieces.push_back(piece);
                    continue;
                }
                const bool fit = strips_fit(run, row.width_mm, plan.kerf_mm, tol);
                double side = p.board_side_mm;
                for (std::size_t s = 0; s < run.parts.size(); ++s) {
                    cut_piece piece = p;
                    piece.across_mm = run.parts[s].across_mm;
                    piece.width_mm = run.parts[s].width_mm;
                    if (s > 0 && !fit) {
                        piece.board = ++plan.boards;
                        piece.board_at_mm = 0;
                        piece.board_side_mm = 0;
                    } else {
                        piece.board_side_mm = side;
                        side += piece.width_mm + plan.kerf_mm;
                    }
                    row.pieces.push_back(piece);
                }
            }
        }
        plan.pieces += static_cast<std::int64_t>(row.pieces.size());
        plan.rows.push_back(std::move(row));
    }
}

// Each searched run's pieces with its band: bands without runs were not searched.
template <class Take>
void for_each_laid_run(const std::vector<band_runs>& bands, const std::vector<laid_row>& laid,
                       Take take) {
    std::size_t searched = 0;
    for (const band_runs& b : bands) {
        if (b.runs.empty()) {
            continue;
        }
        const laid_row& row = laid[searched++];
        for (std::size_t j = 0; j < b.runs.size(); ++j) {
            take(b, b.runs[j], row[j]);
        }
    }
}

// The boards of strips that do not fit beside their run's first, for a plan
// counted only.
std::int64_t boards_apart(const std::vector<band_runs>& bands, const std::vector<laid_row>& laid,
                          double kerf, double tol) {
    std::int64_t boards = 0;
    for_each_laid_run(
        bands, laid,
        [&](const band_runs& b, const strip_run& run, const std::vector<laid_piece>& pieces) {
            if (strips_fit(run, b.place.width_mm, kerf, tol)) {
                return;
            }
            for (const laid_piece& p : pieces) {
                boards += p.count * static_cast<std::int64_t>(run.parts.size() - 1);
            }
        });
    return boards;
}

std::int64_t pieces_of(const std::vector<band_runs>& bands, const std::vector<laid_row>& laid) {
    std::int64_t pieces = 0;
    for_each_laid_run(
        bands, laid,
        [&](const band_runs&, const strip_run& run, const std::vector<laid_piece>& laid_pieces) {
            for (const laid_piece& p : laid_pieces) {
                pieces += p.count * static_cast<std::int64_t>(pieces_per_piece(run));
            }
        });
    return pieces;
}

// The rows' fewest boards (outline_rows.h), each narrow part counted as its
// own strips of a board; but where strips of a fork share a board's width
// side by side they take less than that, and only the floor's area bounds.
std::int64_t lower_bound_of(const cut_plan& plan, const rows_of_runs& rows,
                            const std::vector<band_runs>& bands, double tol) {
    const bool shared = std::any_of(bands.begin(), bands.end(), [&](const band_runs& b) {
        return std::any_of(b.runs.begin(), b.runs.end(), [&](const strip_run& run) {
            return run.side_by_side && strips_fit(run, b.place.width_mm, plan.kerf_mm, tol);
        });
    });
    if (!shared) {
        return rows_lower_bound(rows.rows, plan.board_width_mm, plan.board_length_mm, plan.kerf_mm);
    }
    const double boards = *plan.laid_area_mm2 / (plan.board_width_mm * plan.board_length_mm);
    return static_cast<std::int64_t>(std::ceil(boards - 1e-9));
}

void set_bands(cut_plan& plan, const std::vector<band_runs>& bands) {
    for (const band_runs& b : bands) {
        if (plan.bands.empty() || plan.bands.back().width_mm != b.place.width_mm) {
            plan.bands.push_back({b.place.width_mm, 0});
        }
        ++plan.bands.back().rows;
    }
}

} // namespace

cut_plan saving_outline_layout(const job_state& job, const outline& shape,
                               const fitter_rules& rules, const saving_options& options) {
    using clock = std::chrono::steady_clock;
    const auto stop = clock::now() + std::chrono::microseconds(static_cast<std::int64_t>(
                                         std::clamp(options.time_limit_ms, 0.0, 1e9) * 1000));
    cut_plan plan = outline_plan(job, shape, rules, layout_kind::saving);
    const double tol = plan_tolerance(plan.outline_mm);
    const rows_of_runs rows = lay_rows(plan, rules);
    const double gap = kept(plan, "gap") ? rules.gap_mm : 0;
    plan.laid_area_mm2 = area(inset(plan_floor(plan.outline_mm), gap, tol));
    const bool along_width = plan.direction == 0;
    plan.along_mm = (along_width ? plan.room_width_mm : plan.room_length_mm) - 2 * gap;
    plan.across_mm = (along_width ? plan.room_length_mm : plan.room_width_mm) - 2 * gap;
    if (rows.rows.empty() || !(plan.board_width_mm > 0 && plan.board_length_mm > 0)) {
        return plan;
    }

    std::vector<band_runs> bands;
    for (const floor_row& row : rows.rows) {
        bands.push_back(runs_of(row, tol));
        join_at_inner_corners(bands.back(), plan.board_length_mm, tol);
    }
    set_bands(plan, bands);
    const bool cut_at_fork = std::any_of(bands.begin(), bands.end(),
                                         [](const band_runs& b) { return b.strip_cut_at_fork; });
    if (cut_at_fork && rules.min_piece_mm > 0) {
        give_up(plan, "min_piece", fork_cuts_a_strip(rules.min_piece_mm));
    }

    // Phase 3, the search, the rules eased where no rows keep them.
    rules_in_force in{rules.min_piece_mm, rules.min_offset_mm, rules.h_joint_mm};
    const floor_to_ease to_ease{
        [&](const rules_in_force& trying) { return rows_to_search(bands, trying); }, in,
        longest_run(bands)};
    const search_limits limits{options.work > 0 ? options.work : default_saving_work, stop};
    searched_rows found = search_easing(plan, to_ease, limits);
    if (!found.found) {
        return plan;
    }
    plan.stopped_by_clock = found.stopped_by_clock;
    const board_stock stock{plan.board_width_mm, plan.board_length_mm, plan.kerf_mm};
    plan.lower_bound = lower_bound_of(plan, rows, bands, tol);

    // Phase 4 and 5, packing and numbering, as a rectangle's; a plan too
    // large to list is counted only.
    const search_floor floor = rows_to_search(bands, in);
    const std::vector<laid_row>& laid = found.floors[0];
    plan.listed = pieces_of(bands, laid) <= max_listed_pieces;
    if (!plan.listed) {
        plan.pieces = pieces_of(bands, laid);
        plan.boards = count_boards(std::span(&floor, 1), std::span(&laid, 1), stock) +
                      boards_apart(bands, laid, plan.kerf_mm, tol);
        return plan;
    }
    packed_rows packed = pack_rows(std::span(&floor, 1), std::span(&laid, 1), stock);
    plan.boards = packed.boards;
    place_pieces(plan, bands, packed.floors[0], tol);
    return plan;
}
