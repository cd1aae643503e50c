// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/beside_placement.h"

#include <algorithm>

namespace {

// Pixels between the two frames: enough to tell them apart.
constexpr int beside_gap = 8;

} // namespace

// The size is first cut to the free area. For example, with free 0..1919, main 0..1199 and width
// 800: right_room = 712 and left_room = -8. Since 712 ≥ narrowest_beside, the width becomes 712
// and the window is placed at left 1208. If neither side fits, the window covers the main one from
// the free area's right edge.
QRect placed_beside(const QRect& main, QSize size, const QRect& free) {
    size = size.boundedTo(free.size());
    const int right_room = free.right() - main.right() - beside_gap;
    const int left_room = main.left() - free.left() - beside_gap;
    const int room = std::max(right_room, left_room);
    if (size.width() > room && room >= narrowest_beside) {
        size.setWidth(room);
    }
    QRect placed({}, size);
    if (size.width() <= right_room) {
        placed.moveLeft(main.right() + 1 + beside_gap);
    } else if (size.width() <= left_room) {
        placed.moveRight(main.left() - 1 - beside_gap);
    } else {
        placed.moveRight(free.right());
    }
    // The clamps keep the frame inside the free area even after moveRight or a narrowed placement.
    placed.moveLeft(std::clamp(placed.left(), free.left(), free.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(main.top(), free.top(), free.bottom() + 1 - placed.height()));
    return placed;
}
