// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Where a window opened beside the main one goes on the screen: rectangles of
// window frames in screen pixels, worked out before it shows. Moving it there
// is the window's part.
#pragma once

#include <QRect>
#include <QSize>

// Narrower than this, the job window's room table would hide more than a
// room's name, size, doors, board and direction: the window rather covers
// part of the main one.
inline constexpr int narrowest_beside = 520;

// The frame of a window of the given frame size, given the main window's frame
// and the screen's free area: beside the main window on the side with room,
// narrowed down to narrowest_beside to stay beside it, else over it from the
// screen's edge; always inside the free area, made smaller if need be.
QRect placed_beside(const QRect& main, QSize size, const QRect& free);
