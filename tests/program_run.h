// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Runs a command, or the built program, as a separate process, as a script
// would, in an environment without a display: the outputs must not need one.
// The system's error texts are the English ones the tests expect, whatever
// the machine's language; its numbers are those of the locale named in
// OSTRIVANE_TEST_NUMERIC_LOCALE when that is set (a comma-decimal one, say).
// Tests of the program have the build name it in OSTRIVANE_PROGRAM.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

struct program_run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

inline QProcessEnvironment environment_without_display() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(name);
    }
    environment.remove("LANGUAGE");
    const QString numbers = qEnvironmentVariable("OSTRIVANE_TEST_NUMERIC_LOCALE");
    if (numbers.isEmpty()) {
        environment.insert("LC_ALL", "C.UTF-8");
    } else {
        environment.remove("LC_ALL");
        environment.insert("LANG", "C.UTF-8");
        environment.insert("LC_NUMERIC", numbers);
    }
    return environment;
}

// Any command; the program itself through run_program.
inline program_run run_command(const QString& command, const QStringList& arguments,
                               int timeout_ms = 60'000) {
    QProcess process;
    process.setProcessEnvironment(environment_without_display());
    process.start(command, arguments);
    if (!process.waitForStarted(timeout_ms)) {
        ADD_FAILURE() << "cannot start " << command.toStdString() << ": "
                      << process.errorString().toStdString();
        return {};
    }
    process.closeWriteChannel();
    if (!process.waitForFinished(timeout_ms)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << command.toStdString() << " did not finish in " << timeout_ms << " ms";
        return {};
    }
    program_run run;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

#ifdef OSTRIVANE_PROGRAM
inline const QString program_path = QStringLiteral(OSTRIVANE_PROGRAM);

inline program_run run_program(const QStringList& arguments) {
    return run_command(program_path, arguments);
}

// Root writes through folder permissions; so does the test then without the
// capabilities that let it, as an ordinary user would write.
inline program_run run_program_without_override(const QStringList& arguments) {
    if (geteuid() != 0) {
        return run_program(arguments);
    }
    const QString drop = "-dac_override,-dac_read_search";
    return run_command(
        "setpriv", QStringList{"--inh-caps=" + drop, "--bounding-set=" + drop, "--", program_path} +
                       arguments);
}
#endif
