// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The application object that tests and benchmarks of real widgets run in:
// offscreen unless the environment names a platform, with the program's look.
#pragma once

#include <QApplication>
#include <QByteArray>

#include "look/look.h"

template <class Run> int with_widgets(int& argc, char** argv, Run run) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    apply_look(app);
    return run();
}
