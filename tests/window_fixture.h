// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The window as it opens, made afresh for each test function of a QtTest
// suite, shown and active with the focus in the room length where typing
// goes; what a test changes of the application is put back after it.
#pragma once

#include <memory>

#include <QApplication>
#include <QTest>

#include "look/look.h"
#include "window/main_window.h"

class window_fixture : public QObject {
    Q_OBJECT

  protected:
    std::unique_ptr<main_window> window;

    template <class Widget = QWidget> Widget* control(const QString& name) const {
        return window->findChild<Widget*>(name);
    }

    // Runs before each window is made.
    virtual void prepare() {}

  private slots:
    void initTestCase() { apply_look(*qApp); }

    void init() {
        prepare();
        window = std::make_unique<main_window>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(QApplication::focusWidget(), control("Text_L"));
        QCoreApplication::processEvents();
    }

    void cleanup() {
        window.reset();
        QApplication::setCursorFlashTime(flash_time_);
    }

  private:
    const int flash_time_ = QApplication::cursorFlashTime();
};
