// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The user's font configuration, loaded for Qt before its first font.
#pragma once

// Loads the configuration fontconfig would (fonts.conf or FONTCONFIG_FILE,
// with everything it includes, the user's own files among them) and makes it
// the one in force. fontconfig's own start-up also reads every template in
// its conf.avail folder, only for fc-conflist's descriptions: as much work
// again, before the first text. Call before the application object; where the
// configuration cannot be loaded, fontconfig's own start-up is left to run.
void load_font_configuration();
