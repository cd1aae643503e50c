// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Qt's own dialogs and menus (print, save, the text boxes' right-click menu)
// in Simplified Chinese like the rest of the program, from the translation
// Qt ships. Without it installed they stay in English.
#pragma once

class QCoreApplication;

void speak_chinese(QCoreApplication& app);
