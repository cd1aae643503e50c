// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Thousands of random actions of a person on the real window: typing and
// deleting in the five boxes, long pastes, presets, custom radios, patterns,
// directions, Tab and arrows. After each one the highlighted row must say
// what the core computes from the inputs then on screen, without "inf" or
// "nan". Seeded (OSTRIVANE_SOAK_SEED) so that a failure replays.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "core/estimate.h"
#include "core/result_texts.h"
#include "window/main_window.h"

namespace {

constexpr int actions = 10000;

const char* const text_boxes[] = {"Text_L", "Text_W", "Text_door", "X_text", "Y_text"};
const char* const radios[] = {"Ll_0", "Ll_1", "Ll_2", "Ll_3", "Le",  "Rr_0", "Rr_1", "Rr_2",
                              "Rr_3", "Re",   "px",   "py",   "p_0", "p_1",  "p_2",  "p1"};
// What people type into a number box, full-width forms included.
const QStringList keys{"0", "1", "2", "3", "5", "7", "9",  ".",  "-",  "+",  "e",  "D",
                       "&", "H", "O", "m", ",", " ", "６", "．", "。", "１", "　", "x"};

class soak : public testing::Test {
  protected:
    // Every control is looked up once, here: a missing one fails the test
    // before any action could use it.
    void SetUp() override {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (const char* name : text_boxes) {
            auto* box = window.findChild<QLineEdit*>(name);
            ASSERT_NE(box, nullptr) << name;
            boxes[name] = box;
        }
        for (const char* name : radios) {
            auto* button = window.findChild<QRadioButton*>(name);
            ASSERT_NE(button, nullptr) << name;
            radio_buttons[name] = button;
        }
    }

    QLineEdit* text_box(const char* name) { return boxes.at(name); }
    QRadioButton* radio(const char* name) { return radio_buttons.at(name); }

    input_snapshot on_screen() {
        const auto text = [&](const char* name) { return text_box(name)->text().toStdString(); };
        const auto checked = [&](const char* name) { return radio(name)->isChecked(); };
        return {text("X_text"),    text("Y_text"),
                text("Text_L"),    text("Text_W"),
                text("Text_door"), checked("px"),
                checked("p1"),     {checked("p_0"), checked("p_1"), checked("p_2")}};
    }

    // The grid agrees with the core for the inputs now on screen.
    void expect_grid_matches_core() {
        job_state job{};
        readdata(job, on_screen());
        ar(job, job.pattern);
        const auto want = result_texts(job);
        const char letters[] = "abcde";
        for (int row = 1; row <= 4; ++row) {
            for (int column = 0; column < 5; ++column) {
                const QString name = QString("%1%2").arg(letters[column]).arg(row);
                auto* cell = window.findChild<QLabel*>(name);
                ASSERT_NE(cell, nullptr);
                const QString shown = cell->text();
                ASSERT_FALSE(shown.contains("inf", Qt::CaseInsensitive) ||
                             shown.contains("nan", Qt::CaseInsensitive))
                    << name.toStdString() << ": " << shown.toStdString();
                const bool current = row == job.pattern;
                ASSERT_EQ(cell->palette().color(QPalette::Window),
                          current ? QColor(200, 255, 100) : QColor(224, 224, 224))
                    << name.toStdString();
                if (current) {
                    ASSERT_EQ(shown.toStdString(), want[static_cast<std::size_t>(column)])
                        << name.toStdString();
                }
            }
        }
    }

    void act(std::mt19937& random) {
        const auto pick = [&](int n) {
            return std::uniform_int_distribution<int>(0, n - 1)(random);
        };
        switch (pick(8)) {
        case 0:
        case 1: { // type a few characters where the focus is, or in a chosen box
            auto* box = text_box(text_boxes[pick(5)]);
            if (pick(2) == 0) {
                QTest::mouseClick(box, Qt::LeftButton);
            }
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : box;
            for (int n = 1 + pick(3); n > 0; --n) {
                // By text, since full-width characters have no key of their own.
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown,
                                    keys[pick(static_cast<int>(keys.size()))], Qt::NoModifier);
            }
            break;
        }
        case 2: { // delete
            auto* box = text_box(text_boxes[pick(5)]);
            box->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(box, pick(2) ? Qt::Key_Backspace : Qt::Key_Delete);
            if (pick(4) == 0) {
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(box, Qt::Key_Backspace);
            }
            break;
        }
        case 3: { // a paste, sometimes very long
            auto* box = text_box(text_boxes[pick(5)]);
            box->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            const QString pieces[] = {"1", "9", "0.", "５", "e9", " "};
            QString paste;
            for (int n = pick(2) ? 1 + pick(6) : 5000 + pick(5000); n > 0; --n) {
                paste += pieces[pick(6)];
            }
            box->insert(paste);
            break;
        }
        case 4:
        case 5:
            QTest::mouseClick(radio(radios[pick(16)]), Qt::LeftButton);
            break;
        case 6: {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
            QTest::keyClick(target, Qt::Key_Tab, pick(2) ? Qt::NoModifier : Qt::ShiftModifier);
            break;
        }
        default: {
            const Qt::Key arrows[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
            QTest::keyClick(target, arrows[pick(4)]);
            break;
        }
        }
    }

    main_window window;
    std::map<std::string, QLineEdit*> boxes;
    std::map<std::string, QRadioButton*> radio_buttons;
};

TEST_F(soak, every_action_leaves_the_grid_agreeing_with_the_core) {
    // A stuck event loop fails the run instead of hanging it.
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::minutes(10));
        std::fprintf(stderr, "soak: watchdog expired\n");
        std::_Exit(2);
    }).detach();
    const char* seed_text = std::getenv("OSTRIVANE_SOAK_SEED");
    const unsigned seed =
        seed_text ? static_cast<unsigned>(std::strtoul(seed_text, nullptr, 10)) : 20261213;
    std::mt19937 random(seed);
    RecordProperty("seed", static_cast<int>(seed));
    for (int i = 0; i < actions; ++i) {
        act(random);
        expect_grid_matches_core();
        if (HasFatalFailure()) {
            FAIL() << "after action " << i << " (OSTRIVANE_SOAK_SEED=" << seed << ")";
        }
    }
}

} // namespace
