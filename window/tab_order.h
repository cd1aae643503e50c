// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Keyboard focus order: one Tab chain through the window, and radio groups
// that are a single stop at their selected radio. Which controls and in which
// order is the window's part.
#pragma once

#include <initializer_list>
#include <utility>

class QWidget;

// Chains the widgets in ascending tab index; the indexes need not be dense.
void chain_tab_order(std::initializer_list<std::pair<int, QWidget*>> indexed);

// Makes the radios directly inside the frame, a group, a single Tab stop at
// the selected one, following the selection. Qt alone keeps the stop at the
// radio that last had the focus, even one that a press focused but did not select.
void stop_at_selected_radio(QWidget* frame);
