// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A room's outline: a right-angled floor's corners in metres (x along the
// room's length, y along its width), read and checked with the reason for a
// refusal, built from an L preset or a table of walls; its measures and the
// room's figures. Drawing, editing and laying it are others' parts.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/floor_region.h"

inline constexpr std::size_t min_outline_corners = 4;
inline constexpr std::size_t max_outline_corners = 100;
// A wall shorter than this is a slip of the hand, not a wall to lay against.
inline constexpr double min_wall_m = 0.05;
// The longest outline either way: a large hall, and the drawn layout of the
// smallest boards (50 × 90 mm) over a square of it counts its 2.2 million
// boards in a fifth of a second.
inline constexpr double max_outline_side_m = 100;
// Lengths this close count equal: sums of typed metres round at about 1e-15.
inline constexpr double outline_tolerance_m = 1e-9;

struct outline {
    std::vector<corner> corners;
    friend bool operator==(const outline&, const outline&) = default;
};

enum class outline_fault {
    not_numbers,       // a corner is not two numbers
    corner_count,      // fewer than 4 or more than 100 corners
    too_large,         // spans more than max_outline_side_m
    not_closed,        // the last corner does not meet the first along an axis
    not_along_an_axis, // a wall runs aslant
    not_right_angled,  // two walls in one line
    wall_too_short,    // shorter than min_wall_m
    walls_cross,       // two walls cross or touch
    bad_notch,         // an L preset's notch leaves no L
};

// What is wrong and where (walls and corners counted from 1, wall k running
// from corner k to the next), one line in English and one in Chinese.
struct outline_refusal {
    outline_fault fault;
    std::string english;
    std::string chinese; // UTF-8
};

// Corners separated by blanks, each "x,y": "0,0 6.7,0 6.7,4.6 0,4.6".
// Full-width digits, points, commas and blanks read as their ASCII forms; a
// last corner repeating the first is dropped. The outline is checked.
std::variant<outline, outline_refusal> read_outline(std::string_view text);

// The first thing wrong with the corners, in the order of outline_fault.
std::optional<outline_refusal> check_outline(const outline& shape);

// Corners as "x,y" in metres rounded to the micrometre, without the locale and
// without trailing zeros, separated by one space.
std::string outline_text(const outline& shape);

// A length in metres as the outline's text writes it: "6.7", "0".
std::string metres_text(double metres);

// A number as typed for a corner or a length: nothing but the number, full-
// width digits and points as their ASCII forms, blanks round it ignored.
std::optional<double> read_number(std::string_view text);

struct box_m {
    double x0, y0, x1, y1;
};

double outline_area_m2(const outline& shape);
double outline_perimeter_m(const outline& shape);
box_m bounding_box(const outline& shape);

// An L preset: the room's length (x) and width (y) and the notch cut from one
// corner of it, notch_length along x and notch_width along y.
enum class box_corner { low_x_low_y, high_x_low_y, high_x_high_y, low_x_high_y };

struct l_preset {
    double length_m;
    double width_m;
    double notch_length_m;
    double notch_width_m;
    box_corner notched;
    friend bool operator==(const l_preset&, const l_preset&) = default;
};

// From (0, 0) round the room's rectangle, the notched corner replaced by the
// notch's three; refused when the notch or what it leaves is under min_wall_m.
std::variant<outline, outline_refusal> l_outline(const l_preset& preset);

enum class wall_direction { plus_x, plus_y, minus_x, minus_y };

struct wall {
    wall_direction direction;
    double length_m;
    friend bool operator==(const wall&, const wall&) = default;
};

// The walls of a checked outline, wall k from corner k to the next; the last
// closes it.
std::vector<wall> walls_of(const outline& shape);

// Corners from start, each wall walked from the one before; the wall that
// closes the outline, from the last corner back to start, is left out of the
// table since it follows from the others.
outline outline_of_walls(corner start, std::span<const wall> all_but_closing);

// Wall k moved to lie at position: its y for a wall along x, its x for a wall
// along y. The corners it joins move with it, so the walls either side of it
// grow or shrink.
outline moved_wall(const outline& shape, std::size_t wall, double position);

// Wall k made length_m long from its first corner: the wall after it moves.
outline with_wall_length(const outline& shape, std::size_t wall, double length_m);

// The figures the window shows for a room of this outline: the floor less
// the gap at every wall (A - gap·P + 4·gap² while no wall vanishes, exactly
// also beyond), the trim round it less 0.75 m a door (never negative), and
// the subfloor sheets by the window's rule for the pattern.
struct outline_figures {
    double floor_area_m2;
    double trim_m;
    double sheets;
};

outline_figures figures_of(const outline& shape, double gap_m, int doors, int pattern);
