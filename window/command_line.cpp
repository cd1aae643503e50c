// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "window/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

std::variant<command_line, command_line_answer> read_command_line(const QStringList& arguments) {
    QCommandLineParser parser;
    const QString program = QCoreApplication::applicationName();
    parser.setApplicationDescription(
        "Ostrivane (地板用量计算): estimates the strip floor boards, edge trim and "
        "subfloor sheets for a rectangular room.");
    // Our own help and version options: Qt's would add --help-all for options
    // this program does not take before its window system starts.
    const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
    const QCommandLineOption version({"v", "version"}, "Show the version and exit.");
    parser.addOptions({help, version});
    // process() would exit with status 1 on a bad option; usage errors are 2.
    if (!parser.parse(arguments)) {
        return command_line_answer{
            QString("%1: %2 (see %1 --help)\n").arg(program, parser.errorText()), 2};
    }
    if (parser.isSet(help)) {
        // Without an application object Qt cannot name the program itself.
        return command_line_answer{parser.helpText().replace("<executable_name>", program), 0};
    }
    if (parser.isSet(version)) {
        return command_line_answer{QCoreApplication::applicationName() + " " +
                                       QCoreApplication::applicationVersion() + "\n",
                                   0};
    }
    return command_line{};
}
