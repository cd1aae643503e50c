// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <QApplication>
#include <QTimer>

#include "app/command_line.h"
#include "app/language.h"
#include "core/version.h"
#include "fonts/font_configuration.h"
#include "side_windows/job_actions.h"
#include "look/look.h"
#include "window/main_window.h"

namespace {

// Writing a file, the program's standard error carries only its own messages;
// Qt's notes about the session (no runtime folder, say) are not the user's.
void keep_qt_quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fputs((message + "\n").toLocal8Bit().constData(), stderr);
    }
}

// A closed standard descriptor would go to the next file opened, Qt's event
// file say, and the table into that file. Each is held on /dev/null opened
// the other way round, so that using it still fails as on a closed one.
void hold_closed_standard_descriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY); // the lowest free: fd
        }
    }
}

// Finding no display, Qt ends the program as a fatal error advising a
// reinstall. Instead: the refusal read before Qt could take its own options
// out, if there was one, else status 3 and what works without a display.
constexpr int no_window_status = 3;
std::optional<command_line_answer> refused_before_qt;
QtMessageHandler qt_default_handler = nullptr;

void say_no_window(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        qt_default_handler(type, context, message);
        return;
    }
    const QString program = QCoreApplication::applicationName();
    const command_line_answer answer = refused_before_qt.value_or(command_line_answer{
        QString("%1: cannot open the window: no display; --table and --pdf need none (see "
                "%1 --help)\n")
            .arg(program),
        no_window_status});
    std::fputs(answer.text.toLocal8Bit().constData(), stderr);
    std::_Exit(answer.status);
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
    hold_closed_standard_descriptors();
    QCoreApplication::setOrganizationName("Ostrivane");
    QCoreApplication::setApplicationName("ostrivane");
    QCoreApplication::setApplicationVersion(QString::fromUtf8(program_version));
    // The options are read before any application object exists: --help,
    // --version and the outputs must work where there is no display.
    const auto read = read_command_line(arguments_of(argc, argv));
    const auto* refused = std::get_if<command_line_answer>(&read);
    if (refused && !refused->qt_may_take) {
        return print_answer(*refused);
    }
    if (const auto* options = std::get_if<command_line>(&read);
        options && options->writes_output()) {
        qInstallMessageHandler(keep_qt_quiet);
        if (options->pdf_path) {
            // Pages need fonts, which a platform brings: the one that needs no display.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            load_font_configuration();
            QGuiApplication app(argc, argv);
            return write_outputs(*options);
        }
        QCoreApplication app(argc, argv);
        return write_outputs(*options);
    }

    if (refused) {
        refused_before_qt = *refused;
    }
    qt_default_handler = qInstallMessageHandler(say_no_window);
    load_font_configuration();
    QApplication app(argc, argv); // takes Qt's own options out of the arguments
    qInstallMessageHandler(qt_default_handler);
    const auto reread = refused ? read_command_line(QCoreApplication::arguments()) : read;
    if (const auto* answer = std::get_if<command_line_answer>(&reread)) {
        return print_answer(*answer);
    }
    const auto& options = std::get<command_line>(reread);
    QGuiApplication::setDesktopFileName("org.ostrivane.Ostrivane");
    speak_chinese(app);
    apply_look(app);
    main_window window;
    window.type(options.inputs);
    window.preset_quote(options.quote);
    window.show();
    // A job named by --job opens like one named alone (the file's own terms).
    const std::optional<QString> job_file =
        options.job ? std::optional<QString>(options.job_path) : options.job_file;
    QTimer::singleShot(0, &window, [&window, job_file] { window.jobs().start(job_file); });
    return QApplication::exec();
}
