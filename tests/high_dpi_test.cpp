// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The window on a screen of twice the density (run with QT_SCALE_FACTOR=2):
// the layout doubles and the plan is drawn at the device resolution, its
// board outlines one device pixel thin, not a small picture stretched; the
// text keeps its anti-aliasing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <vector>

#include "core/job_state.h"
#include "plan/image_canvas.h"
#include "plan/laying_plan.h"
#include "window/main_window.h"

#include "density_pixels.h"

namespace {

TEST(high_dpi, layout_doubles_and_the_plan_stays_sharp) {
    main_window window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_DOUBLE_EQ(window.devicePixelRatioF(), 2.0);

    EXPECT_EQ(window.grab().size(), QSize(594, 549) * 2);
    auto* pic = window.findChild<QFrame*>("Pic");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->geometry(), QRect(304, 40, 273, 321)); // logical pixels as at 96 dpi

    // The plan as the screen shows it, in device pixels.
    const QRect inside = pic->contentsRect();
    const QImage shown = pic->grab(inside).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), inside.size() * 2);

    // The same plan drawn at one pixel per logical pixel, for comparison.
    image_canvas single(inside.size());
    job_state job{};
    readdata(job, {"95", "910", "6.7", "4.6", "1", false, true, {false, false, false}});
    draw_plan(job, single);

    const std::vector<int> sharp = edge_runs(shown);
    const std::vector<int> reference = edge_runs(single.image());
    ASSERT_FALSE(sharp.empty());
    // As many outlines per row (49 strips), one device pixel thin; a stretched
    // picture would show each outline two pixels wide.
    EXPECT_NEAR(static_cast<double>(sharp.size()), static_cast<double>(reference.size()),
                reference.size() * 0.1);
    EXPECT_GE(share_of_thin(sharp), 80);
    EXPECT_GE(share_of_thin(reference), 80);
}

// Strokes two device pixels wide need no help: the text stays smooth.
TEST(high_dpi, text_keeps_its_anti_aliasing) {
    main_window window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* cell = window.findChild<QFrame*>("a1");
    ASSERT_NE(cell, nullptr);
    EXPECT_GT(smoothing_pixels(cell), 20);
}

} // namespace
