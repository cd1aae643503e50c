// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/row_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

row_shape shape_of(double first_end, double along, double board, double tol) {
    row_shape row{};
    if (first_end >= along - tol) {
        row.first = along;
        row.first_whole = along >= board - tol;
        return row;
    }
    row.first = first_end;
    row.first_whole = first_end >= board - tol;
    const double rest = along - first_end;
    auto whole = static_cast<std::int64_t>(std::floor(rest / board));
    double last = rest - static_cast<double>(whole) * board;
    if (last >= board - tol) {
        ++whole;
        last = 0;
    } else if (last < 0) { // floor's rounding on long rows
        --whole;
        last += board;
    }
    row.whole = whole;
    row.last = last > tol ? last : 0;
    return row;
}

joint_run joints_of(const row_shape& row, double board) {
    return {row.first, row.pieces() - 1, board};
}

namespace {

// |x0 + j·step - (y0 + i·step)| for one pair.
double pair_distance(const joint_run& x, const joint_run& y, std::int64_t j, std::int64_t i) {
    return std::abs(x.start - y.start + static_cast<double>(j - i) * x.step);
}

// The nearest joint of y to joint j of x.
double nearest(const joint_run& x, const joint_run& y, std::int64_t j) {
    const double at = x.start + static_cast<double>(j) * x.step;
    const auto i = static_cast<std::int64_t>(std::floor((at - y.start) / y.step));
    double best = std::numeric_limits<double>::infinity();
    for (std::int64_t k = i - 1; k <= i + 2; ++k) {
        const std::int64_t c = std::clamp<std::int64_t>(k, 0, y.count - 1);
        best = std::min(best, pair_distance(x, y, j, c));
    }
    return best;
}

} // namespace

double joint_distance(const joint_run& x, const joint_run& y) {
    if (x.count == 0 || y.count == 0) {
        return std::numeric_limits<double>::infinity();
    }
    // Differences are d + m·step with m = j - i in [-(y.count - 1), x.count - 1].
    const double d = x.start - y.start;
    const auto m = static_cast<std::int64_t>(std::floor(-d / x.step));
    double best = std::numeric_limits<double>::infinity();
    for (std::int64_t k = m - 1; k <= m + 2; ++k) {
        const std::int64_t c = std::clamp<std::int64_t>(k, -(y.count - 1), x.count - 1);
        best = std::min(best, std::abs(d + static_cast<double>(c) * x.step));
    }
    return best;
}

std::int64_t joints_closer(const joint_run& x, const joint_run& y, double limit, double tol) {
    if (x.count == 0 || y.count == 0 || limit <= 0) {
        return 0;
    }
    // Joint j of x is nearest to joints i = j - m of y with m near -d/step; where
    // both neighbours exist the distance is the same for every j.
    const double d = x.start - y.start;
    const auto m = static_cast<std::int64_t>(std::floor(-d / x.step));
    const double inner = std::min(std::abs(d + static_cast<double>(m) * x.step),
                                  std::abs(d + static_cast<double>(m + 1) * x.step));
    // Both y joints j - m - 1 and j - m exist, with one more each side for safety.
    const std::int64_t lo = std::max<std::int64_t>(0, m + 2);
    const std::int64_t hi = std::min<std::int64_t>(x.count - 1, y.count - 2 + m);
    std::int64_t close = 0;
    const auto edge = [&](std::int64_t from, std::int64_t to) {
        for (std::int64_t j = from; j < to; ++j) {
            if (nearest(x, y, j) < limit - tol) {
                ++close;
            }
        }
    };
    if (lo > hi) {
        edge(0, x.count);
        return close;
    }
    if (inner < limit - tol) {
        close += hi - lo + 1;
    }
    edge(0, lo);
    edge(hi + 1, x.count);
    return close;
}
