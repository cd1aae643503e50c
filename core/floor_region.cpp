// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "core/floor_region.h"

#include <algorithm>
#include <cmath>

namespace {

// Sorted, with values within tol of the one before left out.
std::vector<double> distinct(std::vector<double> values, double tol) {
    std::sort(values.begin(), values.end());
    std::vector<double> kept;
    for (const double v : values) {
        // Compared with the last kept value, not the last seen, so chains cannot drift: with tol
        // 1, values 0, 0.8, 1.6 keep 0 and 1.6.
        if (kept.empty() || v - kept.back() > tol) {
            kept.push_back(v);
        }
    }
    return kept;
}

bool same_cover(const std::vector<interval>& a, const std::vector<interval>& b, double tol) {
    // Intervals are matched pair by pair in order, which holds because covered is kept sorted; a
    // different count never matches.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::abs(a[i].from - b[i].from) > tol || std::abs(a[i].to - b[i].to) > tol) {
            return false;
        }
    }
    return true;
}

// Neighbours that cover the same merged, empty columns left out.
floor_region simplified(const floor_region& region, double tol) {
    floor_region out;
    for (const floor_column& c : region.columns) {
        // Columns covering nothing or no wider than tol are dropped, so a simplified region has no
        // empty columns.
        if (c.covered.empty() || c.to - c.from <= tol) {
            continue;
        }
        if (!out.columns.empty()) {
            floor_column& last = out.columns.back();
            // Touching within tol and covering the same intervals: the kept column stretches to
            // c.to and its intervals stay as they were.
            if (c.from - last.to <= tol && same_cover(last.covered, c.covered, tol)) {
                last.to = c.to;
                continue;
            }
        }
        out.columns.push_back(c);
    }
    return out;
}

// Every interval shrunk by gap at both ends; those left too short dropped.
floor_region eroded(const floor_region& region, double gap, double tol) {
    floor_region out;
    for (const floor_column& c : region.columns) {
        floor_column shrunk{c.from, c.to, {}};
        for (const interval& i : c.covered) {
            // An interval survives only if longer than twice the gap by more than tol; with gap
            // 0.5, 0..1 vanishes and 0..3 becomes 0.5..2.5.
            if (i.to - i.from - 2 * gap > tol) {
                shrunk.covered.push_back({i.from + gap, i.to - gap});
            }
        }
        out.columns.push_back(std::move(shrunk));
    }
    return simplified(out, tol);
}

// The same floor as columns along y, each covering intervals of x.
floor_region transposed(const floor_region& region, double tol) {
    std::vector<double> ys;
    for (const floor_column& c : region.columns) {
        for (const interval& i : c.covered) {
            ys.push_back(i.from);
            ys.push_back(i.to);
        }
    }
    ys = distinct(std::move(ys), tol);
    floor_region out;
    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
        // Every interval end becomes a breakpoint; each band between two is sampled at its middle,
        // away from every end, so the strict tests decide coverage unambiguously.
        const double mid = (ys[k] + ys[k + 1]) / 2;
        floor_column row{ys[k], ys[k + 1], {}};
        for (const floor_column& c : region.columns) {
            const bool covers =
                std::any_of(c.covered.begin(), c.covered.end(),
                            [&](const interval& i) { return i.from < mid && mid < i.to; });
            if (!covers) {
                continue;
            }
            // Columns arrive in x order, so one that starts where the last x interval ends extends
            // it instead of opening another.
            if (!row.covered.empty() && c.from - row.covered.back().to <= tol) {
                row.covered.back().to = c.to;
            } else {
                row.covered.push_back({c.from, c.to});
            }
        }
        out.columns.push_back(std::move(row));
    }
    return simplified(out, tol);
}

} // namespace

double region_tolerance(std::span<const corner> corners) {
    double largest = 0;
    for (const corner& c : corners) {
        largest = std::max({largest, std::abs(c.x), std::abs(c.y)});
    }
    // Scales with the largest coordinate: corners within 20 give 21e-9.
    return (1 + largest) * 1e-9;
}

floor_region region_of(std::span<const corner> corners) {
    const double tol = region_tolerance(corners);
    std::vector<double> xs;
    for (const corner& c : corners) {
        xs.push_back(c.x);
    }
    xs = distinct(std::move(xs), tol);
    floor_region region;
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        // The walls along x over the column's middle bound it: inside between
        // the first and the second, the third and the fourth, and so on.
        const double mid = (xs[k] + xs[k + 1]) / 2;
        std::vector<double> ys;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const corner& a = corners[i];
            const corner& b = corners[(i + 1) % corners.size()];
            // Only edges along x whose span strictly contains mid count; edges along y are
            // skipped, and which way round the corners run makes no difference.
            if (a.y == b.y && std::min(a.x, b.x) < mid && mid < std::max(a.x, b.x)) {
                ys.push_back(a.y);
            }
        }
        std::sort(ys.begin(), ys.end());
        floor_column column{xs[k], xs[k + 1], {}};
        // Sorted crossings pair up as inside spans: a rectangle 0..4 by 0..3 gives mid 2,
        // crossings 0 and 3, one interval 0..3.
        for (std::size_t i = 0; i + 1 < ys.size(); i += 2) {
            column.covered.push_back({ys[i], ys[i + 1]});
        }
        region.columns.push_back(std::move(column));
    }
    return simplified(region, tol);
}

floor_region inset(const floor_region& region, double gap, double tol) {
    // A zero or negative gap leaves the region as it is; the outer transposition turns the columns
    // back to run along x.
    if (gap <= 0) {
        return region;
    }
    // A square is a segment along y swept along x: shrink across, then along.
    return transposed(eroded(transposed(eroded(region, gap, tol), tol), gap, tol), tol);
}

double area(const floor_region& region) {
    double sum = 0;
    for (const floor_column& c : region.columns) {
        double covered = 0;
        for (const interval& i : c.covered) {
            covered += i.to - i.from;
        }
        // Column width times its covered length: a column 0..2 covering 0..1 and 3..4 adds 4.
        sum += (c.to - c.from) * covered;
    }
    return sum;
}
