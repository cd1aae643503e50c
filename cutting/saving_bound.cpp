// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/saving_bound.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

// Why a row is worth at least what the values below say.
//
// Values. A piece of length p takes p + kerf of a board's length + kerf. A
// function f of that share is dual-feasible when the pieces of any one board
// add up to at most 1; then a plan's pieces add up to at most its boards, and
// summing the least a row can be worth over the rows bounds the boards. A
// narrow row's pieces lie in strips: at most lanes of them side by side, so
// they split into lanes chains that each fit one board's length with the
// full-width pieces, and count 1/lanes each. Every piece is at least the
// minimum piece, which the values below use: a piece that leaves no room for
// another is worth a whole board, and at most 1/t where t pieces fit with it.
//
// Middle pieces. In a row with a neighbour each side, take a piece [x, x+p]
// that is neither the first nor the last, at least offset J from every wall
// in the sense x + p + J > board and x + board - J < along. Its neighbours
// keep their joints J from x and x + p. With p < 2J each neighbour has one
// piece over (x - J, x + p + J), starting at a joint in [x + p + J - board,
// x - J] (the condition keeps the wall out); the two rows two apart must keep
// those joints H apart, so p <= board - 2J - H. With p >= 2J and p + 2J >
// board the neighbours' pieces over the two zones differ, so each has a joint
// in [x + J, x + p - J], again H apart: p >= 2J + H. So a middle piece lies
// in [0, board - 2J - H], [2J, board - 2J] or [2J + H, board].
//
// The least a row is worth is found by a walk along it on a grid, each step
// a piece; the grid's cells are rounded so that every real row has a walk of
// no greater value.

namespace {

// Cells of the walk along a row, at most: a row of 8 m walks millimetres;
// longer rows walk coarser cells, which still bound from below.
constexpr double most_cells = 8192;

// Fekete and Schepers' functions u(k) for k up to this many pieces a board.
constexpr int most_pieces_per_board = 4;

// Pieces of lengths [lo, hi] worth a + b·length each.
struct piece_class {
    double lo;
    double hi;
    double a;
    double b;
    bool middle; // may lie in the middle of a row with two neighbours
};

struct setting {
    double along;
    double board;
    double kerf;
    double shortest;      // no piece is shorter
    rules_in_force rules; // of the plan
};

bool middle_allowed(const setting& s, double p) {
    const double j = s.rules.min_offset_mm;
    const double h = s.rules.h_joint_mm;
    const double l = s.board;
    const double tol = 1e-6 * (l + s.along) + 1e-6;
    return j <= 0 || p <= l - 2 * j - h + tol || (p >= 2 * j - tol && p <= l - 2 * j + tol) ||
           p >= 2 * j + h - tol;
}

// Splits [lo, hi] where the middle rule changes and adds the parts.
void add_class(const setting& s, double lo, double hi, double a, double b,
               std::vector<piece_class>& out) {
    const double j = s.rules.min_offset_mm;
    const double h = s.rules.h_joint_mm;
    std::vector<double> cuts{lo};
    for (const double c : {s.board - 2 * j - h, 2 * j, s.board - 2 * j, 2 * j + h}) {
        if (c > lo && c < hi) {
            cuts.push_back(c);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(hi);
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double mid = (cuts[i] + cuts[i + 1]) / 2;
        // A closed part keeps its ends: the walk may take either side's value there.
        out.push_back({cuts[i], cuts[i + 1], a, b,
                       middle_allowed(s, mid) || middle_allowed(s, cuts[i]) ||
                           middle_allowed(s, cuts[i + 1])});
    }
}

// A step function of a cut piece's length as classes: the value on each open
// stretch between breaks, taken at its middle (constant there).
template <class F>
std::vector<piece_class> step_classes(const setting& s, std::vector<double> breaks, F value) {
    std::vector<double> at{s.shortest};
    for (const double b : breaks) {
        if (b > s.shortest && b < s.board) {
            at.push_back(b);
        }
    }
    std::sort(at.begin(), at.end());
    at.push_back(s.board);
    std::vector<piece_class> out;
    for (std::size_t i = 0; i + 1 < at.size(); ++i) {
        add_class(s, at[i], at[i + 1], value((at[i] + at[i + 1]) / 2), 0, out);
    }
    return out;
}

double share(const setting& s, double p) {
    return (p + s.kerf) / (s.board + s.kerf);
}

// The least pieces-length share any piece has.
double least_share(const setting& s) {
    return share(s, s.shortest);
}

// Longer pieces leave no room for another.
double alone_from(const setting& s) {
    return s.board - s.shortest - s.kerf;
}

// The value functions tried, each as classes of piece lengths.
std::vector<std::vector<piece_class>> value_functions(const setting& s) {
    std::vector<std::vector<piece_class>> all;
    // The share of the board itself.
    {
        std::vector<piece_class> id;
        add_class(s, s.shortest, s.board, s.kerf / (s.board + s.kerf), 1 / (s.board + s.kerf), id);
        all.push_back(id);
    }
    // The share, and a whole board for a piece nothing else fits beside.
    const double alone = alone_from(s);
    if (alone > s.shortest) {
        std::vector<piece_class> id;
        add_class(s, s.shortest, alone, s.kerf / (s.board + s.kerf), 1 / (s.board + s.kerf), id);
        add_class(s, alone, s.board, 1, 0, id);
        all.push_back(id);
    }
    // 1/t for a piece that t pieces fit with at most.
    const double sigma = least_share(s);
    if (sigma > 0) {
        std::vector<double> breaks;
        for (int t = 1; t <= 64 && 1 - t * sigma > 0; ++t) {
            breaks.push_back((1 - t * sigma) * (s.board + s.kerf) - s.kerf);
        }
        all.push_back(step_classes(
            s, breaks, [&](double p) { return 1 / (1 + std::floor((1 - share(s, p)) / sigma)); }));
    }
    // Where at most three pieces fit a board, a piece that one other fits
    // beside, and only one worth 1/3, is worth 2/3: two such never share.
    if (sigma > 0.25) {
        const double two_beside = (1 - 2 * sigma) * (s.board + s.kerf) - s.kerf;
        const double big_pair = 2 * sigma * (s.board + s.kerf) - s.kerf;
        all.push_back(step_classes(s, {two_beside, big_pair, alone}, [&](double p) {
            if (p > alone) {
                return 1.0;
            }
            if (p > two_beside) {
                return p >= big_pair ? 2.0 / 3 : 0.5;
            }
            return 1.0 / 3;
        }));
    }
    // Fekete and Schepers' u(k), rounded down at their breaks, and a whole
    // board for a piece nothing else fits beside.
    for (int k = 1; k <= most_pieces_per_board; ++k) {
        std::vector<double> breaks{alone};
        for (int m = 1; m <= k + 1; ++m) {
            breaks.push_back(m * (s.board + s.kerf) / (k + 1) - s.kerf);
        }
        all.push_back(step_classes(s, breaks, [&](double p) {
            if (p > alone) {
                return 1.0;
            }
            return std::ceil((k + 1) * share(s, p) - 1) / k;
        }));
    }
    return all;
}

// A window minimum over a walk's cells for one class: keys M[y] - b·cell·y.
struct window_min {
    std::deque<std::int64_t> at;
    std::int64_t next = 0; // the next cell to take in
};

// The least a row of along is worth under these classes; inner rows keep
// the middle rule. The walk's cells divide a board exactly, so that whole
// boards step exactly; a cut piece steps a cell more or less than its length.
double least_row_worth(const setting& s, const std::vector<piece_class>& classes, bool inner) {
    const double inf = std::numeric_limits<double>::infinity();
    const double along = s.along;
    const double per_board = std::max(1.0, std::floor(s.board / std::max(1.0, along / most_cells)));
    const double cell = s.board / per_board;
    const auto board_cells = static_cast<std::int64_t>(per_board);
    const auto cells = static_cast<std::int64_t>(std::floor(along / cell));
    const double margin = 1e-6 * (along + s.board) + 1e-6;
    const bool rule = inner && s.rules.min_offset_mm > 0;
    const double j = s.rules.min_offset_mm;
    // The middle rule surely holds for a piece ending in cell x >= from_x and
    // starting in a cell y < below_y.
    const auto from_x = static_cast<std::int64_t>(std::floor((s.board + margin - j) / cell)) + 1;
    const double below_y = (along - margin - s.board + j) / cell - 1;
    const bool whole_middle = middle_allowed(s, s.board);

    // worth[x]: the least worth of pieces from the start to a joint in cell x.
    std::vector<double> worth(static_cast<std::size_t>(cells) + 1, inf);
    std::vector<window_min> windows(classes.size());
    for (std::int64_t x = 0; x <= cells; ++x) {
        double best = inf;
        const double at = static_cast<double>(x) * cell;
        if (x == board_cells) {
            best = 1; // a whole first board
        }
        if (x > board_cells && worth[static_cast<std::size_t>(x - board_cells)] < inf &&
            (!rule || whole_middle || x < from_x ||
             static_cast<double>(x - board_cells) >= below_y)) {
            best = std::min(best, worth[static_cast<std::size_t>(x - board_cells)] + 1);
        }
        for (std::size_t c = 0; c < classes.size(); ++c) {
            const piece_class& k = classes[c];
            // The first piece, [0, a joint in [at, at + cell)).
            if (at <= k.hi && at + cell >= k.lo) {
                best = std::min(best, k.a + k.b * std::max(k.lo, at));
            }
            // A piece after a joint in cell y: its length in ((x - y - 1)·cell,
            // (x - y + 1)·cell).
            const std::int64_t d_lo =
                std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor(k.lo / cell)));
            const auto d_hi = static_cast<std::int64_t>(std::ceil(k.hi / cell));
            std::int64_t y_lo = x - d_hi;
            if (rule && !k.middle && x >= from_x) {
                y_lo = std::max(y_lo, static_cast<std::int64_t>(std::ceil(below_y)));
            }
            window_min& w = windows[c];
            const double slope = k.b * cell;
            const auto key = [&](std::int64_t y) {
                return worth[static_cast<std::size_t>(y)] - slope * static_cast<double>(y);
            };
            for (; w.next <= x - d_lo; ++w.next) {
                if (worth[static_cast<std::size_t>(w.next)] == inf) {
                    continue;
                }
                while (!w.at.empty() && key(w.at.back()) >= key(w.next)) {
                    w.at.pop_back();
                }
                w.at.push_back(w.next);
            }
            while (!w.at.empty() && w.at.front() < y_lo) {
                w.at.pop_front();
            }
            if (!w.at.empty()) {
                best = std::min(best, key(w.at.front()) + k.a + slope * static_cast<double>(x - 1));
            }
        }
        worth[static_cast<std::size_t>(x)] = best;
    }
    // The last piece, from a joint in cell y to the end; or one piece alone.
    double least = inf;
    const auto last_piece = [&](double lo, double hi, double a, double b) {
        if (along >= lo && along <= hi) {
            least = std::min(least, a + b * along);
        }
        for (std::int64_t y = 0; y <= cells; ++y) {
            const double before = worth[static_cast<std::size_t>(y)];
            const double p_lo = along - static_cast<double>(y + 1) * cell;
            const double p_hi = along - static_cast<double>(y) * cell;
            if (before < inf && p_hi >= lo && p_lo <= hi) {
                least = std::min(least, before + a + b * std::max(lo, p_lo));
            }
        }
    };
    for (const piece_class& k : classes) {
        last_piece(k.lo, k.hi, k.a, k.b);
    }
    last_piece(s.board, s.board, 1, 0);
    return least;
}

} // namespace

std::int64_t saving_lower_bound(double along_mm, std::span<const row_band> bands,
                                const board_stock& stock, const rules_in_force& rules) {
    std::int64_t rows = 0;
    for (const row_band& band : bands) {
        rows += band.rows;
    }
    if (rows == 0 || along_mm <= 0) {
        return 0;
    }
    const setting s{along_mm, stock.length_mm, stock.kerf_mm,
                    std::min(std::max(rules.min_piece_mm, 0.0), along_mm), rules};
    const auto lanes = [&](double width) {
        return std::max(
            1.0, std::floor((stock.width_mm + stock.kerf_mm) / (width + stock.kerf_mm) + 1e-9));
    };
    double best = 0;
    // Rows of more boards than the walk has cells are bounded by their area:
    // a few boards a row more are nothing beside thousands.
    const bool walked = along_mm <= most_cells * stock.length_mm;
    for (const std::vector<piece_class>& classes :
         walked ? value_functions(s) : std::vector<std::vector<piece_class>>{}) {
        const double edge = least_row_worth(s, classes, false);
        const double inner = rows >= 3 ? least_row_worth(s, classes, true) : edge;
        double total = 0;
        std::int64_t row = 0;
        for (const row_band& band : bands) {
            for (std::int64_t n = 0; n < band.rows;) {
                const bool first_or_last = row == 0 || row == rows - 1;
                // The band's inner rows at once.
                const std::int64_t count =
                    first_or_last ? 1 : std::min(band.rows - n, rows - 1 - row);
                total += static_cast<double>(count) * (first_or_last ? edge : inner) /
                         lanes(band.width_mm);
                n += count;
                row += count;
            }
        }
        best = std::max(best, total);
    }
    const std::int64_t by_area =
        board_lower_bound(along_mm, bands, stock.width_mm, stock.length_mm, stock.kerf_mm);
    return std::max(by_area, static_cast<std::int64_t>(std::ceil(best - 1e-9)));
}
