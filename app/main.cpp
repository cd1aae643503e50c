// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include <cstdio>

#include <QApplication>

#include "app/command_line.h"
#include "app/language.h"
#include "core/version.h"
#include "window/look.h"
#include "window/main_window.h"

namespace {

// Writing a file, the program's standard error carries only its own messages;
// Qt's notes about the session (no runtime folder, say) are not the user's.
void keep_qt_quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fputs((message + "\n").toLocal8Bit().constData(), stderr);
    }
}

QStringList arguments_of(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setOrganizationName("Ostrivane");
    QCoreApplication::setApplicationName("ostrivane");
    QCoreApplication::setApplicationVersion(QString::fromUtf8(program_version));
    // The options are read before any application object exists: --help,
    // --version and the outputs must work where there is no display.
    const auto read = read_command_line(arguments_of(argc, argv));
    if (const auto* answer = std::get_if<command_line_answer>(&read)) {
        std::fputs(answer->text.toLocal8Bit().constData(), answer->status == 0 ? stdout : stderr);
        return answer->status;
    }
    const auto& options = std::get<command_line>(read);
    if (options.writes_output()) {
        qInstallMessageHandler(keep_qt_quiet);
    }
    if (options.pdf_path) {
        // Pages need fonts, which a platform brings: the one that needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return write_outputs(options);
    }
    if (options.table || options.cut_plan_json) {
        QCoreApplication app(argc, argv);
        return write_outputs(options);
    }

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName("org.ostrivane.Ostrivane");
    speak_chinese(app);
    apply_look(app);
    main_window window;
    window.type(options.inputs);
    window.preset_quote(options.quote);
    window.show();
    return QApplication::exec();
}
