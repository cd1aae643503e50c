// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The two ways the result grid shows a number: a plain conversion that keeps
// a leading space for the sign, and the "#.##" / "##.##%" picture formats of
// the grid, with "0.00" for money.
// Locale-independent: the point is always ".".
#pragma once

#include <string>
#include <string_view>

// " 356", " .25", "-3.5": at most 15 significant digits, no leading zero.
std::string str_number(double x);

// "30.78", "31.", ".46" for "#.##"; "99.78%", "100.%" for "##.##%";
// "3942.12", "31.00", "0.46" for "0.00". Infinities and NaN read "inf",
// "-inf" and "nan", followed by the picture's "%".
std::string format_number(double x, std::string_view picture);
