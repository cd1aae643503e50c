// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A home's plan as the JSON text of the command line's --job FILE --cut-plan
// json. Choosing it and writing it out are the command line's part.
#pragma once

#include <string>

#include "cutting/home_plan.h"

// {"format": 1, "rooms": [{"name": …, "plan": <the room's plan as
// cut_plan_json writes it>}, …], "by_board": [{"board_mm": {"width": …,
// "length": …}, "boards": …}, …]}: the rooms in the job's order, by_board
// counting each board once, per board size in order of first appearance.
// Indented by two spaces a level; ends in a newline.
std::string home_cut_plan_json(const home_plan& home);
