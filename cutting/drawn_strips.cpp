// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/drawn_strips.h"

#include <algorithm>
#include <cmath>

double first_board_ends::next() {
    const double end = next_;
    if (pattern_ == 1) {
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
        odd_ = !odd_;
        next_ = odd_ ? f_.bl - f_.bl / pattern_ : f_.bl;
    }
    return end;
}

strip_starts count_strips(double S, double bw, drawn_count how) {
    double s = 0;
    std::int64_t full = 0;
    while (true) {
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
        if (!(s + bw <= S)) {
            return {full, s};
        }
        s += bw;
        ++full;
    }
}
