// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Saves a picture of the window as it opens, for the README:
//   QT_QPA_PLATFORM=offscreen ostrivane_screenshot docs/screenshot.png
#include <QApplication>
#include <QPixmap>
#include <QTextStream>

#include "look/look.h"
#include "window/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    apply_look(app);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "screenshot.png";
    main_window window;
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    if (!window.grab().save(path)) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return 1;
    }
    return 0;
}
