// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A right-angled floor as columns: between two x the y intervals it covers.
// Built from a polygon's corners, shrunk by a gap at every wall exactly (also
// where walls vanish or a narrow part closes up), and its area. Units are the
// caller's; reading and checking outlines is outline.h's part.
#pragma once

#include <span>
#include <vector>

struct corner {
    double x;
    double y;
    friend bool operator==(const corner&, const corner&) = default;
};

struct interval {
    double from;
    double to;
    friend bool operator==(const interval&, const interval&) = default;
};

struct floor_column {
    double from; // x
    double to;
    std::vector<interval> covered; // y, in order, apart from each other
};

// Columns in order of x, none empty; neighbouring columns differ in what they
// cover or lie apart.
struct floor_region {
    std::vector<floor_column> columns;
};

// Lengths closer than this count equal: far below a micrometre for any floor,
// far above the rounding of sums of its coordinates.
double region_tolerance(std::span<const corner> corners);

// The inside of a closed right-angled polygon given by its corners in order,
// either way round.
floor_region region_of(std::span<const corner> corners);

// The points whose square of half side gap about them lies in the region:
// every wall moved in by the gap.
floor_region inset(const floor_region& region, double gap, double tol);

double area(const floor_region& region);
