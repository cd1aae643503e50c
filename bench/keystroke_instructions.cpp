// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The window for callgrind to count: from the start of the process to the
// window's first painted frame, then a fixed number of keystrokes in the room
// length box, each up to its finished repaint. bench/keystroke-instructions
// runs it; the spans are found by their functions' names, kept whole and
// apart by noipa: everything outside after_first_frame, bar the exit, is the
// start-up.
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "fonts/font_configuration.h"
#include "look/look.h"
#include "window/main_window.h"

namespace {

class paint_seen final : public QObject {
  public:
    bool seen = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        seen = seen || event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }
};

// With the loading and linking before main, the start-up.
[[gnu::noipa]] bool open_to_first_frame(int& argc, char** argv, std::optional<QApplication>& app,
                                        std::optional<main_window>& window) {
    load_font_configuration(); // as the program does
    app.emplace(argc, argv);
    apply_look(*app);
    // No blinking cursor: a blink is no keystroke's cost, and the count must
    // not depend on how long the slowed-down run takes.
    QApplication::setCursorFlashTime(0);
    window.emplace();
    paint_seen paint;
    window->installEventFilter(&paint);
    window->show();
    // The exposure comes through the event queue and paints the whole window.
    for (int i = 0; i < 1000 && !paint.seen; ++i) {
        QCoreApplication::processEvents();
    }
    window->removeEventFilter(&paint);
    return paint.seen;
}

// A key pressed and released as Qt Test delivers it, the shortcut check
// first, without linking Qt Test, which the program does not: its loading
// would count in the start-up.
void key_click(QWidget* box, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(box, &release);
}

void type_in(QLineEdit* box, int keystrokes) {
    for (int i = 0; i < keystrokes; ++i) {
        // 6.7 and 6.75 in turn, so that every keystroke changes the room.
        if (i % 2 == 0) {
            key_click(box, Qt::Key_5, "5");
        } else {
            key_click(box, Qt::Key_Backspace, "\b");
        }
        QCoreApplication::processEvents(); // the queued repaint
    }
}

[[gnu::noipa]] void measured_keystrokes(QLineEdit* box, int keystrokes) {
    type_in(box, keystrokes);
}

// Everything after the start-up, closing included.
[[gnu::noipa]] void after_first_frame(std::optional<QApplication>& app,
                                      std::optional<main_window>& window, int keystrokes) {
    auto* length = window->findChild<QLineEdit*>("Text_L");
    type_in(length, 4); // the glyphs and caches a keystroke needs, warmed up
    measured_keystrokes(length, keystrokes);
    window.reset();
    app.reset();
}

} // namespace

int main(int argc, char** argv) {
    const int keystrokes = argc > 1 ? std::atoi(argv[1]) : 100;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::optional<QApplication> app;
    std::optional<main_window> window;
    if (!open_to_first_frame(argc, argv, app, window)) {
        std::fputs("the window was never painted\n", stderr);
        return 1;
    }
    after_first_frame(app, window, keystrokes);
    return 0;
}
