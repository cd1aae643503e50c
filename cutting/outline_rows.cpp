// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/outline_rows.h"

#include <algorithm>
#include <cmath>

namespace {

// Copies plan points into the corner type that region_of and region_tolerance take, with along as
// x and across as y.
std::vector<corner> corners_of(std::span<const point_mm> points) {
    std::vector<corner> corners;
    for (const point_mm& p : points) {
        corners.push_back({p.along, p.across});
    }
    return corners;
}

// What of each column lies in the band: columns along with their intervals
// clipped to it, neighbours alike merged.
std::vector<floor_column> slices_in_band(const floor_region& floor, double lo, double hi,
                                         double tol) {
    // Each column's covered intervals are clipped to [lo, hi], and any no wider than tol are
    // dropped. Columns left with nothing are skipped, so a break in the floor along shows as a
    // distance between slices.
    std::vector<floor_column> slices;
    for (const floor_column& c : floor.columns) {
        floor_column slice{c.from, c.to, {}};
        for (const interval& i : c.covered) {
            const interval clipped{std::max(i.from, lo), std::min(i.to, hi)};
            if (clipped.to - clipped.from > tol) {
                slice.covered.push_back(clipped);
            }
        }
        if (slice.covered.empty()) {
            continue;
        }
        // Columns are merged only where they touch within tol and their clipped intervals are
        // exactly equal. A wall that changes outside the band therefore does not split a run
        // inside it.
        if (!slices.empty() && slice.from - slices.back().to <= tol &&
            slices.back().covered == slice.covered) {
            slices.back().to = slice.to;
        } else {
            slices.push_back(std::move(slice));
        }
    }
    return slices;
}

// Negative when the intervals are apart, so callers test the result against tol.
double overlap(const interval& a, const interval& b) {
    return std::min(a.to, b.to) - std::max(a.from, b.from);
}

// A run goes on through the next slice where one interval there overlaps
// its last one and nothing else overlaps either.
struct open_run {
    // Index into row.runs, and the interval across that the run covered in the slice before.
    std::size_t run;
    interval across;
};

} // namespace

// Converts metres to mm measured from the bounding box's corner; any direction other than 1 swaps
// the axes. Example: corner (2.5, 1.2) with the box at (0.5, 0.2) gives (2000, 1000) for direction
// 1, else (1000, 2000).
std::vector<point_mm> plan_outline(const outline& shape, int direction) {
    const box_m box = bounding_box(shape);
    std::vector<point_mm> points;
    for (const corner& c : shape.corners) {
        const double x = (c.x - box.x0) * 1000;
        const double y = (c.y - box.y0) * 1000;
        points.push_back(direction == 1 ? point_mm{x, y} : point_mm{y, x});
    }
    return points;
}

floor_region plan_floor(std::span<const point_mm> corners) {
    return region_of(corners_of(corners));
}

double plan_tolerance(std::span<const point_mm> corners) {
    return region_tolerance(corners_of(corners));
}

floor_row row_in_band(const floor_region& floor, const band& place, double tol) {
    floor_row row{place, {}};
    std::vector<open_run> open;
    double open_end = 0;
    for (const floor_column& slice :
         slices_in_band(floor, place.across_mm, place.across_mm + place.width_mm, tol)) {
        // The floor breaks along the band, so no open run may go on into this slice.
        if (slice.from - open_end > tol) {
            open.clear(); // floor stops along the band
        }
        std::vector<open_run> next;
        for (const interval& i : slice.covered) {
            const auto overlapping = [&](const interval& a) { return overlap(a, i) > tol; };
            // A run goes on only when exactly one open run overlaps i and that run overlaps
            // exactly one interval here. Forks and merges therefore start new runs. The before ==
            // 1 test comes first, so found is dereferenced only when it points at a run.
            const auto before = std::count_if(
                open.begin(), open.end(), [&](const open_run& o) { return overlapping(o.across); });
            const auto found = std::find_if(
                open.begin(), open.end(), [&](const open_run& o) { return overlapping(o.across); });
            const bool goes_on =
                before == 1 &&
                std::count_if(slice.covered.begin(), slice.covered.end(), [&](const interval& j) {
                    return overlap(found->across, j) > tol;
                }) == 1;
            const run_part part{slice.from, slice.to, i.from, i.to - i.from};
            if (!goes_on) {
                row.runs.push_back({{part}, {}});
                next.push_back({row.runs.size() - 1, i});
                continue;
            }
            floor_run& run = row.runs[found->run];
            run_part& last = run.parts.back();
            // Exact equality means the width is unchanged, so the last part just grows along.
            if (found->across == i) {
                last.end_mm = slice.to; // another wall changed in the band, not this one
            } else {
                // The parts share a side when their low edges or their high edges match within
                // tol. Example: [0, 200] then [0, 150] is an inner corner; [0, 200] then [20, 150]
                // is both_sides.
                const bool shared = std::abs(last.across_mm - part.across_mm) <= tol ||
                                    std::abs(last.across_mm + last.width_mm - part.across_mm -
                                             part.width_mm) <= tol;
                run.changes.push_back(shared ? width_change::inner_corner
                                             : width_change::both_sides);
                run.parts.push_back(part);
            }
            next.push_back({found->run, i});
        }
        open = std::move(next);
        open_end = slice.to;
    }
    // Runs are created slice by slice, so they are sorted here to keep floor_row's order of start
    // along, then across.
    std::sort(row.runs.begin(), row.runs.end(), [](const floor_run& a, const floor_run& b) {
        return std::pair{a.parts.front().start_mm, a.parts.front().across_mm} <
               std::pair{b.parts.front().start_mm, b.parts.front().across_mm};
    });
    return row;
}

edge_bands bands_across(double from, double to, double board_width_mm, double min_rip_mm,
                        double tol) {
    edge_bands out;
    const double C = to - from;
    // An empty or negative span gives no bands, and min_rip_kept stays true.
    if (!(C > tol && board_width_mm > 0)) {
        return out;
    }
    // Example with C = 1000 and board 180: full = 5, rest = 100. With a minimum rip of 50, the
    // bands are 5×180 then 100. With a minimum rip of 120, (180 + 100) / 2 = 140 qualifies, giving
    // 140, 4×180, 140.
    auto full = static_cast<std::int64_t>(std::floor(C / board_width_mm));
    double rest = C - static_cast<double>(full) * board_width_mm;
    // A rest within tol of a board width is counted as one more full board rather than left as a
    // rounding sliver.
    if (rest >= board_width_mm - tol) {
        ++full;
        rest = 0;
    }
    double first = 0;
    double last = 0;
    if (rest > tol) {
        if (rest >= min_rip_mm - tol) {
            last = rest;
        } else if (full >= 1 && (board_width_mm + rest) / 2 >= min_rip_mm - tol) {
            --full;
            first = last = (board_width_mm + rest) / 2;
        } else {
            out.min_rip_kept = false;
            last = rest;
        }
    }
    double s = from;
    const auto add = [&](double width) {
        out.bands.push_back({s, width});
        s += width;
    };
    if (first > 0) {
        add(first);
    }
    for (std::int64_t k = 0; k < full; ++k) {
        add(board_width_mm);
    }
    if (last > 0) {
        add(last);
    }
    return out;
}

rows_of_runs outline_rows(std::span<const point_mm> corners, double gap_mm, double board_width_mm,
                          double min_rip_mm) {
    // The extent across is taken from each column's first and last covered interval. A floor with
    // no columns leaves from at +∞ and to at −∞, so bands_across returns no rows.
    const double tol = plan_tolerance(corners);
    const floor_region floor = inset(plan_floor(corners), gap_mm, tol);
    double from = INFINITY;
    double to = -INFINITY;
    for (const floor_column& c : floor.columns) {
        from = std::min(from, c.covered.front().from);
        to = std::max(to, c.covered.back().to);
    }
    rows_of_runs out;
    const edge_bands across = bands_across(from, to, board_width_mm, min_rip_mm, tol);
    out.min_rip_kept = across.min_rip_kept;
    for (const band& b : across.bands) {
        out.rows.push_back(row_in_band(floor, b, tol));
    }
    return out;
}

double board_lengths(const floor_row& row, double board_width_mm, double board_length_mm,
                     double kerf_mm) {
    double lengths = 0;
    for (const floor_run& run : row.runs) {
        for (const run_part& part : run.parts) {
            // This is how many rips of the part's width, each with its kerf, fit in one board.
            // Example: board 200, kerf 3, part 98.5 gives 203 / 101.5 = 2, so each length counts
            // half. A part wider than the board counts as 1, not less.
            const double strips = std::max(
                1.0, std::floor((board_width_mm + kerf_mm) / (part.width_mm + kerf_mm) + 1e-9));
            lengths += (part.end_mm - part.start_mm) / board_length_mm / strips;
        }
    }
    return lengths;
}

std::int64_t rows_lower_bound(std::span<const floor_row> rows, double board_width_mm,
                              double board_length_mm, double kerf_mm) {
    double lengths = 0;
    for (const floor_row& row : rows) {
        lengths += board_lengths(row, board_width_mm, board_length_mm, kerf_mm);
    }
    // Subtracting 1e-9 before the ceiling keeps a total that is a rounding hair above a whole
    // number from adding a board.
    return static_cast<std::int64_t>(std::ceil(lengths - 1e-9));
}
