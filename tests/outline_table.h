// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Outlines the tests and benchmarks lay: the rooms of flats that are not
// rectangles, a slot that forks rows, and an outline of a hundred corners.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace outline_table {

// The L of a 6.7 × 4.6 m flat, a 3 × 2 m notch cut from its corner at x 0, y 4.6.
inline constexpr const char* flat_l = "0,0 6.7,0 6.7,4.6 3,4.6 3,2.6 0,2.6";
// A bar 6 × 2 m and a stem 2 m wide and 3 m long from its middle.
inline constexpr const char* t_room = "0,0 6,0 6,2 4,2 4,5 2,5 2,2 0,2";
// A 6 × 5 m room less a 3 × 3 m bay between two arms.
inline constexpr const char* u_room = "0,0 6,0 6,5 4.5,5 4.5,2 1.5,2 1.5,5 0,5";
// A corridor 1.2 m wide: 5 m along x, 3 m along y, 5.2 m along x again.
inline constexpr const char* corridor = "0,0 5,0 5,3 9,3 9,4.2 3.8,4.2 3.8,1.2 0,1.2";
// A 3 × 1 m room with a wall 60 mm thick reaching 1 m in from one side.
inline constexpr const char* slot_room = "0,0 3,0 3,0.2 2,0.2 2,0.26 3,0.26 3,1 0,1";

// A staircase of a hundred corners: 49 steps 200 mm along and 100 mm across.
inline std::string hundred_corners() {
    constexpr int steps = 49;
    const auto point = [](std::string& into, int along, int across) {
        char text[32];
        std::snprintf(text, sizeof text, " %d.%03d,%d.%03d", along / 1000, along % 1000,
                      across / 1000, across % 1000);
        into += text;
    };
    std::string text;
    point(text, 0, 0);
    point(text, 200 * steps, 0);
    for (int j = 1; j <= steps; ++j) {
        point(text, 200 * (steps - j + 1), 100 * j);
        point(text, 200 * (steps - j), 100 * j);
    }
    return text.substr(1);
}

struct named_outline {
    const char* name;
    std::string text;
};

inline const std::vector<named_outline> outlines{
    {"flat_l", flat_l},
    {"t_room", t_room},
    {"u_room", u_room},
    {"corridor_two_turns", corridor},
    {"slot", slot_room},
    {"rectangle", "0,0 5.2,0 5.2,3.8 0,3.8"},
    {"hundred_corners", hundred_corners()},
};

} // namespace outline_table
