// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// One keystroke in the room length box, from the key event to the repainted
// window, on the offscreen platform; and opening the window to its first paint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QTest>

#include "tests/widgets_application.h"
#include "window/main_window.h"

namespace {

// Counts the paints of one widget, to show that each keystroke was repainted.
class paint_counter final : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }
};

void keystroke_in_room_length(benchmark::State& state) {
    main_window window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window was never exposed");
        return;
    }
    auto* length = window.findChild<QLineEdit*>("Text_L");
    paint_counter counter;
    window.findChild<QWidget*>("Pic")->installEventFilter(&counter);
    bool typed = false;
    for (auto _ : state) {
        // 6.7 and 6.75 in turn, so that every keystroke changes the room.
        QTest::keyClick(length, typed ? Qt::Key_Backspace : Qt::Key_5);
        typed = !typed;
        QCoreApplication::processEvents(); // the queued repaint
    }
    state.counters["picture repaints per keystroke"] =
        double(counter.paints) / double(state.iterations());
}
BENCHMARK(keystroke_in_room_length)->Unit(benchmark::kMicrosecond);

void opening_the_window(benchmark::State& state) {
    for (auto _ : state) {
        main_window window;
        window.show();
        benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(opening_the_window)->Unit(benchmark::kMillisecond);

// Ctrl+P to the dialog shown with its preview of both pages painted.
void opening_the_quote_dialog(benchmark::State& state) {
    main_window window;
    window.show();
    if (!QTest::qWaitForWindowActive(&window)) {
        state.SkipWithError("the window was never active");
        return;
    }
    auto* length = window.findChild<QLineEdit*>("Text_L");
    for (auto _ : state) {
        QTest::keyClick(length, Qt::Key_P, Qt::ControlModifier);
        auto* dialog = window.findChild<QDialog*>("QuoteDialog");
        if (!dialog || !QTest::qWaitForWindowExposed(dialog)) {
            state.SkipWithError("the dialog did not open");
            return;
        }
        // Both pages laid out and the preview drawn once on the screen.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dialog->findChild<QPrintPreviewWidget*>("preview")->grab());
        state.PauseTiming();
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.activateWindow(); // Ctrl+P goes to the active window
        if (!QTest::qWaitForWindowActive(&window)) {
            state.SkipWithError("the window did not come back");
            return;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(opening_the_quote_dialog)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    return with_widgets(argc, argv, [] {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
