// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The program's command line, read before any window system is needed, so
// that --help and --version answer without a display. What the window does
// with the options is main's part.
#pragma once

#include <variant>

#include <QString>
#include <QStringList>

// The options that leave the program running.
struct command_line {};

// What to print before exiting at once, and the exit status: 0 for --help and
// --version on standard output, 2 for a bad option on standard error.
struct command_line_answer {
    QString text;
    int status = 0;
};

std::variant<command_line, command_line_answer> read_command_line(const QStringList& arguments);
