// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Arrow keys in a radio group as classic Windows dialogs move them: Down and
// Right select the next radio, Up and Left the previous one, in the order
// given, wrapping round at either end. The radio moved to takes the focus
// and raises its click. Which radios form a group, in which order, is the
// window's part.
#pragma once

#include <initializer_list>

class QRadioButton;

void move_with_arrow_keys(std::initializer_list<QRadioButton*> group);
