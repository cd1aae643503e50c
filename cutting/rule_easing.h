// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The saving layout's search run keeping the rules it can: where no rows keep
// them all, the rules are eased one after another, each only as far as it
// must, and the plan names each rule it gave up with the reason. Which rows
// a floor has is the layouts' part.
#pragma once

#include <array>
#include <functional>

#include "cutting/cut_plan.h"
#include "cutting/row_search.h"

// A rule no rows were found to keep is eased by these shares of its value
// in turn: the plan keeps as much of it as it can.
inline constexpr std::array<double, 4> easing_shares{0.75, 0.5, 0.25, 0};

void give_up(cut_plan& plan, const char* key, rule_reason reason);

// The rule is not among the plan's unkept rules.
bool kept(const cut_plan& plan, const char* key);

// The floor of rows to search under these rules, the rules in force (eased
// to what the rows found keep) and, for the reasons, the length of its
// longest rows.
struct floor_to_ease {
    std::function<search_floor(const rules_in_force&)> rows;
    rules_in_force& in;
    double along_mm;
};

// With the rules in force, then, where no rows are found, with the H-joint
// rule, the minimum piece and the joint offset eased in that order, each
// given up only as far as it must; past the limits' safety stop, every
// rule eased to nothing at once. Not found only when no rows exist even
// with every rule eased to nothing.
searched_rows search_easing(cut_plan& plan, const floor_to_ease& floor,
                            const search_limits& limits);
