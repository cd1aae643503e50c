// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// How a field beside the main window shows that it does not take its text:
// pink while it is refused. What the reason says, and where, is the caller's.
#pragma once

class QWidget;

void mark_taken(QWidget* field, bool taken);
