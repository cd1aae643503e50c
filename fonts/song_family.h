// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The Song (Ming) family every window and sheet writes Chinese in.
#pragma once

#include <QString>

// "宋体" under its two names if installed, else the first installed of the
// Song fonts Debian ships, else "serif". Asked of fontconfig name by name,
// once: no list of every family on the system is made for it, and a font
// naming only the family found never searches past absent ones again.
QString song_family();
