// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/tool_buttons.h"

#include <QToolButton>

namespace {

// In pixels of the window's 594 by 549: the first button's right edge on the
// plan's, each next one a button and a gap to its left.
constexpr int first_left = 555;
constexpr int top = 14;
constexpr int size = 22;
constexpr int step = size + 2;

} // namespace

QToolButton* tool_button(QWidget* window, tool_slot slot, const QString& name, const QIcon& icon,
                         const QString& tooltip, const QString& spoken_name) {
    auto* button = new QToolButton(window);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setToolTip(tooltip);
    button->setAccessibleName(spoken_name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(first_left - step * static_cast<int>(slot), top, size, size);
    return button;
}
