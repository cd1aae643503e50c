// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The window as painted for seeded random inputs, one PNG each, so that two
// builds can be compared pixel for pixel: bench/compare-window-pictures.
//   window_pictures FOLDER [COUNT]
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>

#include "look/look.h"
#include "window/main_window.h"

namespace {

// Room sides from tiny to beyond the plan's board limit, with long numbers
// that the cells must cut short and texts that are no number at all.
std::string side(std::mt19937& random) {
    switch (random() % 6) {
    case 0:
        return std::to_string(1 + random() % 30);
    case 1:
        return std::to_string(1 + random() % 200) + "." + std::to_string(random() % 100);
    case 2:
        return "0." + std::to_string(random() % 1000);
    case 3:
        return std::to_string(random() % 10) + "." + std::to_string(random());
    case 4:
        return std::to_string(100 + random() % 900);
    default:
        return random() % 2 ? "" : "x1";
    }
}

std::string board(std::mt19937& random, const char* const (&presets)[4]) {
    if (random() % 2) {
        return presets[random() % 4];
    }
    return std::to_string(1 + random() % 3000);
}

typed_inputs random_inputs(unsigned seed) {
    std::mt19937 random(seed);
    static const char* const widths[4] = {"95", "92", "125", "120"};
    static const char* const lengths[4] = {"910", "900", "750", "600"};
    typed_inputs typed;
    typed.room_length = side(random);
    typed.room_width = side(random);
    typed.doors = std::to_string(random() % 6);
    typed.board_width = board(random, widths);
    typed.board_length = board(random, lengths);
    typed.horizontal = random() % 2 == 1;
    typed.pattern = static_cast<int>(1 + random() % 4);
    return typed;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: window_pictures FOLDER [COUNT]\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    apply_look(app);
    QApplication::setCursorFlashTime(0); // the text cursor always shown
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int count = argc > 2 ? std::atoi(argv[2]) : 300;
    for (int i = 0; i < count; ++i) {
        main_window window;
        window.type(random_inputs(static_cast<unsigned>(i)));
        window.show();
        QCoreApplication::processEvents();
        const QString name = folder.filePath(QString("%1.png").arg(i, 4, 10, QChar('0')));
        // What the screen shows: the window's own painting, not a redrawing
        // of it into a picture.
        if (!window.screen()->grabWindow(window.winId()).toImage().save(name)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
