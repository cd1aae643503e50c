// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/drawn_strips.h"

#include <algorithm>
#include <cmath>

// Up to micrometres, and lengths short of 2^52 units.
constexpr int most_exact_decimals = 3;

// Tries 1, 10, 100 and 1000 units per millimetre in turn and keeps the first scale at which both
// lengths are whole to a relative 1e-9. A scale is skipped where the room passes 2^52 units or the
// board is under one unit. For a room of 4000.5 mm and boards of 1200 mm, scale 1 fails on the
// half, and scale 10 gives {10, 40005, 12000}.
exact_units exact_units_of(double along_mm, double board_mm) {
    double per_mm = 1;
    for (int decimals = 0; decimals <= most_exact_decimals; ++decimals, per_mm *= 10) {
        const double a = along_mm * per_mm;
        const double b = board_mm * per_mm;
        if (a > 0x1p52 || b < 1) {
            continue;
        }
        if (std::abs(a - std::round(a)) <= 1e-9 * a && std::abs(b - std::round(b)) <= 1e-9 * b) {
            return {per_mm, static_cast<std::int64_t>(std::round(a)),
                    static_cast<std::int64_t>(std::round(b))};
        }
    }
    return {};
}

std::int64_t first_board_ends::next_in_units(std::int64_t end) const {
    const std::int64_t along = units_.along;
    const std::int64_t board = units_.board;
    const double tol = f_.tol * units_.per_mm;
    std::int64_t reach = end;
    if (static_cast<double>(end - along) <= tol) {
        // Floor of (along - end) / board: integer division truncates toward zero, so a negative
        // remainder takes one more off.
        const std::int64_t boards = (along - end) / board - ((along - end) % board < 0 ? 1 : 0);
        reach = end + (boards + 1) * board;
        if (static_cast<double>(reach - board - along) > tol) {
            reach -= board;
        } else if (static_cast<double>(reach - along) <= tol) {
            reach += board;
        }
    }
    // With a 4000-unit room, 1200-unit boards and end 1200: boards is 2 and reach is 4800, which
    // passes the room's end by more than tol, so the next strip's first board ends at 800.
    return reach - along;
}

double first_board_ends::next() {
    const double end = next_;
    if (pattern_ == 1 && units_.per_mm > 0) {
        next_units_ = next_in_units(next_units_);
        next_ = static_cast<double>(next_units_) / units_.per_mm;
    } else if (pattern_ == 1) {
        // The next strip starts with this one's offcut: the first board
        // start reaching past the room's end, shifted back by the room.
        double reach = end;
        if (end <= f_.T + f_.tol) {
            reach = end + (std::floor((f_.T - end) / f_.bl) + 1) * f_.bl;
            if (reach - f_.bl > f_.T + f_.tol) {
                reach -= f_.bl;
            } else if (reach <= f_.T + f_.tol) {
                reach += f_.bl;
            }
        }
        next_ = reach - f_.T;
    } else {
        // Other patterns alternate: with bl 1200 and pattern 2 the ends run 1200, 600, 1200, 600
        // and so on, the first being the constructor's bl.
        odd_ = !odd_;
        next_ = odd_ ? f_.bl - f_.bl / pattern_ : f_.bl;
    }
    return end;
}

strip_starts count_strips(double S, double bw, drawn_count how) {
    double s = 0;
    std::int64_t full = 0;
    while (true) {
        // frexp puts s in [2^(e-1), 2^e), where neighbouring doubles lie 2^(e-53) apart. Away from
        // a tie, s + bw rounds to s plus step throughout that binade, so jumps steps are added at
        // once and the loop then goes on strip by strip.
        if (how == drawn_count::fast && s > 0) {
            int e = 0;
            std::frexp(s, &e);
            const double unit = std::ldexp(1.0, e - 53);
            const double units = bw / unit;
            if (units - std::floor(units) != 0.5) {
                const double step = std::nearbyint(units) * unit;
                // Two steps short of the binade's top or S, as the division rounds.
                const double jumps = std::floor((std::min(std::ldexp(1.0, e), S) - s) / step) - 2;
                if (jumps > 0) {
                    full += static_cast<std::int64_t>(jumps);
                    s += jumps * step;
                }
            }
        }
        // With S 1000 and bw 300 the sums run 300, 600, 900, and 1200 exceeds S: three full
        // strips, the last starting at 900 and 100 wide.
        if (!(s + bw <= S)) {
            return {full, s};
        }
        s += bw;
        ++full;
    }
}
