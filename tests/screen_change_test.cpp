// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The window between two screens, one of ordinary density and one of twice
// that (run on the offscreen platform with two_screens.json): the plan is
// redrawn for the screen it is on, and so is the text, and a change of the
// screen's resolution redraws the plan too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QScreen>
#include <QTest>

#include <memory>
#include <ostream>
#include <vector>

#include "plan/plan_canvas.h"
#include "window/main_window.h"

#include "density_pixels.h"
#include "named_rows.h"

namespace {

// Places on each screen, as two_screens.json lays them side by side.
const QPoint on_ordinary(100, 100);
const QPoint on_dense(1124, 100);

class screen_change : public testing::Test {
  protected:
    void SetUp() override { open_at(on_ordinary); }

    void open_at(QPoint place) {
        window = std::make_unique<main_window>();
        window->move(place);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        pic = window->findChild<QFrame*>("Pic");
        ASSERT_NE(pic, nullptr);
        cell = window->findChild<QFrame*>("a1");
        ASSERT_NE(cell, nullptr);
    }

    void move_to(QPoint place) {
        window->move(place);
        QCoreApplication::processEvents();
    }

    // The plan as the screen shows it, in device pixels.
    QImage plan() const {
        return pic->grab(pic->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Outlines one device pixel thin, as many as the 49 strips make: drawn
    // for this density, not stretched from another.
    void expect_plan_drawn_for(qreal ratio) const {
        const QImage shown = plan();
        EXPECT_EQ(shown.size(), pic->contentsRect().size() * ratio);
        const std::vector<int> runs = edge_runs(shown);
        EXPECT_NEAR(static_cast<double>(runs.size()), 30.0 * 50, 30.0 * 5);
        EXPECT_GE(share_of_thin(runs), 80);
    }

    std::unique_ptr<main_window> window;
    QFrame* pic = nullptr;
    QFrame* cell = nullptr;
};

TEST_F(screen_change, the_plan_is_redrawn_for_each_screen_it_moves_to) {
    ASSERT_EQ(window->devicePixelRatioF(), 1.0);
    expect_plan_drawn_for(1);
    move_to(on_dense);
    ASSERT_EQ(window->devicePixelRatioF(), 2.0);
    expect_plan_drawn_for(2);
    move_to(on_ordinary);
    ASSERT_EQ(window->devicePixelRatioF(), 1.0);
    expect_plan_drawn_for(1);
}

TEST_F(screen_change, text_is_sharp_on_the_ordinary_screen_and_smooth_on_the_dense_one) {
    EXPECT_EQ(smoothing_pixels(cell), 0);
    move_to(on_dense);
    EXPECT_GT(smoothing_pixels(cell), 20);
    move_to(on_ordinary);
    EXPECT_EQ(smoothing_pixels(cell), 0);
}

// The window is built before it knows its screen: opened on the dense one,
// it is drawn for that.
TEST_F(screen_change, a_window_opened_on_the_dense_screen_is_drawn_for_it) {
    open_at(on_dense);
    ASSERT_EQ(window->devicePixelRatioF(), 2.0);
    expect_plan_drawn_for(2);
    EXPECT_GT(smoothing_pixels(cell), 20);
}

struct resolution_signal {
    const char* name;
    void (QScreen::*notify)(qreal);
};

class resolution_change : public screen_change,
                          public testing::WithParamInterface<resolution_signal> {};

// The screen tells of a new resolution: the plan, wiped here to see it come
// back, is drawn again.
TEST_P(resolution_change, redraws_the_plan) {
    const QImage before = plan();
    auto* canvas = dynamic_cast<plan_canvas*>(pic);
    ASSERT_NE(canvas, nullptr);
    canvas->clear();
    QCoreApplication::processEvents();
    ASSERT_NE(plan(), before);
    QScreen* screen = window->screen();
    (screen->*GetParam().notify)(screen->logicalDotsPerInch());
    QCoreApplication::processEvents();
    EXPECT_EQ(plan(), before);
}

INSTANTIATE_TEST_SUITE_P(
    screen_signals, resolution_change,
    testing::Values(resolution_signal{"logical", &QScreen::logicalDotsPerInchChanged},
                    resolution_signal{"physical", &QScreen::physicalDotsPerInchChanged}),
    by_name{});

} // namespace
