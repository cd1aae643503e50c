// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/joint_set.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "cutting/precondition.h"

void add_joints(joint_set& set, double start, std::int64_t count, double board, double tol) {
    if (count <= 0) {
        return;
    }
    if (!set.empty()) {
        joint_run& last = set.back();
        const double next = last.start + static_cast<double>(last.count) * board;
        expects(start > last.start + static_cast<double>(last.count - 1) * board,
                "joints are added in order along the row");
        if (std::abs(next - start) <= tol) {
            last.count += count;
            return;
        }
    }
    set.push_back({start, count, board});
}

namespace {

// Neighbours with at most this many joints between them have their closed
// stretches listed once: ordinary rooms' rows, answered by a binary search.
// Longer rows (a hall of a kilometre) are answered from the runs.
constexpr std::int64_t most_listed_joints = 512;

// The joints of run with index in [first, last], clamped to the run.
struct index_range {
    std::int64_t first;
    std::int64_t last;
};

index_range joints_between(const joint_run& run, double lo, double hi) {
    const double from = std::ceil((lo - run.start) / run.step);
    const double to = std::floor((hi - run.start) / run.step);
    const auto count = static_cast<double>(run.count);
    return {static_cast<std::int64_t>(std::clamp(from, 0.0, count)),
            static_cast<std::int64_t>(std::clamp(to, -1.0, count - 1))};
}

void merge_in_order(std::vector<window_mm>& closed) {
    std::sort(closed.begin(), closed.end(),
              [](const window_mm& a, const window_mm& b) { return a.lo < b.lo; });
    std::size_t kept = 0;
    for (const window_mm& c : closed) {
        if (kept > 0 && c.lo < closed[kept - 1].hi) {
            closed[kept - 1].hi = std::max(closed[kept - 1].hi, c.hi);
        } else {
            closed[kept++] = c;
        }
    }
    closed.resize(kept);
}

} // namespace

joint_windows::joint_windows(std::span<const joint_neighbour> neighbours, double board_mm,
                             double tol)
    : neighbours_(neighbours), board_(board_mm), tol_(tol) {
    std::int64_t joints = 0;
    for (const joint_neighbour& n : neighbours_) {
        for (const joint_run& run : *n.joints) {
            expects(run.step == board_mm && run.count >= 1,
                    "a neighbour's joints step one board length");
            joints += n.apart_mm - tol_ > 0 ? run.count : 0;
        }
    }
    if (joints <= most_listed_joints) {
        close_around(-std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity(), closed_);
        listed_ = true;
    }
}

// The merged stretches around the neighbours' joints that reach into [lo, hi].
void joint_windows::close_around(double lo, double hi, std::vector<window_mm>& closed) const {
    closed.clear();
    for (const joint_neighbour& n : neighbours_) {
        const double apart = n.apart_mm;
        if (apart - tol_ <= 0) {
            continue;
        }
        for (const joint_run& run : *n.joints) {
            const index_range near = joints_between(run, lo - apart, hi + apart);
            for (std::int64_t i = near.first; i <= near.last; ++i) {
                const double y = run.start + static_cast<double>(i) * run.step;
                closed.push_back({y - apart, y + apart});
            }
        }
    }
    merge_in_order(closed);
}

bool joint_windows::allowed(double x) const {
    if (listed_) {
        // The last stretch starting before x is the only one that can hold it.
        const auto it = std::upper_bound(closed_.begin(), closed_.end(), x,
                                         [](double v, const window_mm& c) { return v < c.lo; });
        return it == closed_.begin() || x >= std::prev(it)->hi - tol_ ||
               x <= std::prev(it)->lo + tol_;
    }
    for (const joint_neighbour& n : neighbours_) {
        const double least = n.apart_mm - tol_;
        if (least <= 0) {
            continue;
        }
        for (const joint_run& run : *n.joints) {
            const index_range near = joints_between(run, x - least, x + least);
            for (std::int64_t i = near.first; i <= near.last; ++i) {
                if (std::abs(x - (run.start + static_cast<double>(i) * run.step)) < least) {
                    return false;
                }
            }
        }
    }
    return true;
}

void joint_windows::windows(double lo, double hi, std::vector<window_mm>& out) {
    std::span<const window_mm> closed = closed_;
    if (listed_) {
        const auto first = std::upper_bound(closed_.begin(), closed_.end(), lo,
                                            [](double v, const window_mm& c) { return v < c.hi; });
        closed = std::span(first, closed_.end());
    } else {
        close_around(lo, hi, scratch_);
        closed = scratch_;
    }
    // Open stretches: a joint exactly apart_mm from another is allowed.
    double from = lo;
    for (const window_mm& c : closed) {
        if (c.lo > hi) {
            break;
        }
        if (c.hi <= from) {
            continue;
        }
        if (c.lo >= from) {
            out.push_back({from, c.lo});
        }
        from = c.hi;
        if (from > hi) {
            return;
        }
    }
    out.push_back({from, hi});
}

bool joint_windows::fillable(double start, double end, double min_piece_mm) {
    const double least = std::max(min_piece_mm, tol_);
    const double length = end - start;
    if (length <= board_ + tol_ && (length >= least - tol_ || length < min_piece_mm)) {
        return true; // one piece
    }
    // The joints reached so far, as stretches in order: a sweep over the
    // windows where joints may lie, each reached from the stretches before
    // it, and from within itself where it is longer than a piece.
    open_.clear();
    windows(start + least, end - least, open_);
    reach_.assign(1, {start, start});
    for (const window_mm& w : open_) {
        // Stretches that reach no further than here reach nothing later.
        std::erase_if(reach_, [&](const window_mm& r) { return r.hi + board_ < w.lo - tol_; });
        for (std::size_t next = 0; next < reach_.size();) {
            // What the stretches from next on reach in w, added in turn:
            // each may reach further within w.
            const std::size_t end_of_pass = reach_.size();
            for (std::size_t i = next; i < end_of_pass; ++i) {
                const window_mm r = reach_[i];
                const double lo = std::max(r.lo + least, w.lo);
                const double hi = std::min(r.hi + board_, w.hi);
                const bool known =
                    std::any_of(reach_.begin(), reach_.end(), [&](const window_mm& k) {
                        return k.lo <= lo + tol_ && k.hi >= hi - tol_;
                    });
                if (lo <= hi + tol_ && !known) {
                    reach_.push_back({lo, std::max(lo, hi)});
                }
            }
            next = end_of_pass;
        }
    }
    return std::any_of(reach_.begin(), reach_.end(), [&](const window_mm& r) {
        return end - r.hi <= board_ + tol_ && end - r.lo >= least - tol_ &&
               std::max(end - board_, r.lo) <= std::min(end - least, r.hi) + tol_;
    });
}

std::int64_t joint_windows::whole_boards_from(double x, std::int64_t limit) const {
    if (listed_) {
        for (std::int64_t j = 1; j <= limit; ++j) {
            if (!allowed(x + static_cast<double>(j) * board_)) {
                return j - 1;
            }
        }
        return limit;
    }
    std::int64_t first_closed = limit + 1;
    for (const joint_neighbour& n : neighbours_) {
        const double least = n.apart_mm - tol_;
        if (least <= 0) {
            continue;
        }
        for (const joint_run& run : *n.joints) {
            // Joint j of the new boards meets joint i of the run at
            // d + (j - i)·board: too close for m = j - i in (lo, hi).
            const double d = x - run.start;
            const auto m_lo = static_cast<std::int64_t>(std::floor((-least - d) / board_)) + 1;
            const auto m_hi = static_cast<std::int64_t>(std::ceil((least - d) / board_)) - 1;
            for (std::int64_t m = m_lo; m <= m_hi; ++m) {
                // j = m + i for i in [0, count): the first j >= 1.
                const std::int64_t j = std::max<std::int64_t>(1, m);
                if (j <= m + run.count - 1) {
                    first_closed = std::min(first_closed, j);
                }
            }
        }
    }
    return std::min(limit, first_closed - 1);
}
