// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The buttons of the windows beside the main one, in the free strip above its
// plan, right to left from the plan's right edge. They take no Tab stop, so
// the main window's Tab cycle stays its own. What each opens is its caller's.
#pragma once

#include <QIcon>
#include <QString>

class QToolButton;
class QWidget;

// Right to left: the quote sheet's printer, then the job's house.
enum class tool_slot { quote, job };

QToolButton* tool_button(QWidget* window, tool_slot slot, const QString& name, const QIcon& icon,
                         const QString& tooltip, const QString& spoken_name);
