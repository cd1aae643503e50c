// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The window on an X screen of 16 bits a pixel (run under such a server):
// there Qt draws one-bit glyphs out of place, over other controls. The text
// stays smooth, and the plan shows nothing but its own drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QScreen>
#include <QTest>

#include "window/main_window.h"

namespace {

class shallow_screen : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::primaryScreen()->depth(), 16);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(200); // the X server has the frame
    }

    QImage on_screen(QWidget* widget, const QRect& area) const {
        const QPoint at = widget->mapTo(&window, area.topLeft());
        return window.screen()
            ->grabWindow(window.winId(), at.x(), at.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    main_window window;
};

TEST_F(shallow_screen, the_plan_shows_no_text_of_other_controls) {
    auto* pic = window.findChild<QFrame*>("Pic");
    ASSERT_NE(pic, nullptr);
    const QRect inside = pic->contentsRect();
    const QImage alone = pic->grab(inside).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(on_screen(pic, inside) == alone) << "other controls' text drawn over the plan";
}

} // namespace
