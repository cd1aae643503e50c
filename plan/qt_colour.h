// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The program's colours as Qt takes them, for whatever paints with Qt.
#pragma once

#include <QColor>

#include "core/job_state.h"

inline QColor to_qcolor(colour c) {
    return {c.red, c.green, c.blue};
}
