// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Colours the canvas tests paint with, far from the plan's own, and the
// pixels they become.
#pragma once

#include <QColor>

#include "core/job_state.h"

inline constexpr colour red{200, 0, 0};
inline constexpr colour green{0, 200, 0};
inline constexpr colour blue{0, 0, 200};

inline QRgb rgb(colour c) {
    return qRgb(c.red, c.green, c.blue);
}
inline const QRgb grey = rgb(background_grey);
