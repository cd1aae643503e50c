// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A cutting plan as the JSON text of the command line's --cut-plan json.
// Choosing the layout and writing the text out are the command line's part.
#pragma once

#include <string>

#include "cutting/cut_plan.h"

// Keys in this order: format (1), layout ("drawn" | "saving"), pattern
// ("random" | "1/2" | "1/3" | "1/4", null for the saving layout), direction
// ("vertical" boards along the room's length | "horizontal"), room_mm
// {length, width}, board_mm {width, length}, rules {gap_mm, kerf_mm,
// min_piece_mm, min_offset_mm, h_joint_mm, min_rip_mm}, laid_mm {along,
// across}, outline_mm [{along, across}] (the floor's corners), rows
// [{width_mm, across_mm, pieces [{board, length_mm, along_mm, across_mm,
// width_mm, and for a notched piece notch {along_mm, across_mm, length_mm,
// width_mm}}]}], boards, lower_bound, rule_breaks, waste_percent, then:
//   "listed": false when the plan is too large to list; rows is then []
//   "unkept_rules": keys of the rules the saving layout could not keep, []
//   "unkept_reasons": why, one English line for each of those keys, []
// Lengths and places in mm and the waste are rounded to a tenth, written
// with a point whatever the locale and without a trailing ".0". Indented by two spaces, one piece
// per line; ends in a newline.
std::string cut_plan_json(const cut_plan& plan);

// A JSON string of text: quotes, backslashes and control characters escaped.
std::string json_string(const std::string& text);
