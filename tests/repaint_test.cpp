// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// What the window repaints: a keystroke only the box typed in, the plan's
// inside and the cells whose text changed; a blink of the text cursor only
// its box. And what the screen then shows is what a full paint shows, and
// what the style draws, the radio buttons in each of their looks among it.

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPaintEvent>
#include <QScreen>
#include <QSet>
#include <QTest>

#include "window/main_window.h"

#include "window_fixture.h"

namespace {

// Names every widget that receives a paint event, and the parts it repaints.
class paint_recorder final : public QObject {
  public:
    explicit paint_recorder(QWidget* window) {
        window->installEventFilter(this);
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            widget->installEventFilter(this);
        }
    }

    QSet<QString> painted;
    QHash<QString, QRegion> regions;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted << watched->objectName();
            regions[watched->objectName()] += static_cast<QPaintEvent*>(event)->region();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class repaint_test : public window_fixture {
    Q_OBJECT

    QLineEdit* room_length() const { return control<QLineEdit>("Text_L"); }

    // The window as the screen holds it, built from every partial repaint.
    QImage on_screen() const {
        return window->screen()
            ->grabWindow(window->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage painted_whole() const {
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

  private slots:
    void a_keystroke_repaints_only_what_it_changed() {
        paint_recorder recorder(window.get());
        QTest::keyClick(room_length(), Qt::Key_5); // 6.75: the sheet count stays 11
        QCoreApplication::processEvents();
        QCOMPARE(recorder.painted, (QSet<QString>{"Text_L", "Pic", "a1", "b1", "c1", "d1"}));
        auto* pic = window->findChild<QFrame*>("Pic");
        QVERIFY(QRegion(pic->contentsRect()).contains(recorder.regions["Pic"].boundingRect()));
    }

    void a_blink_of_the_cursor_repaints_only_its_box() {
        paint_recorder recorder(window.get());
        // Two blinks at the default rate.
        QTest::qWait(QApplication::cursorFlashTime() + 200);
        QCOMPARE(recorder.painted, QSet<QString>{"Text_L"});
    }

    void partial_repaints_show_what_a_full_paint_shows_data() {
        QTest::addColumn<QString>("keys");
        QTest::newRow("a digit") << "5";
        QTest::newRow("a digit, then backspace") << "5\b";
        QTest::newRow("a room of 12 m") << "\b\b\b12";
    }
    void partial_repaints_show_what_a_full_paint_shows() {
        QFETCH(QString, keys);
        // Without a cursor that could blink between the two pictures.
        QApplication::setCursorFlashTime(0);
        QTest::keyClicks(room_length(), keys);
        QCoreApplication::processEvents();
        QCOMPARE(on_screen(), painted_whole());
    }

    // The screen gets the text boxes' and group frames' borders as fills,
    // each look of a radio button's indicator drawn once and copied; the
    // style the window is built on draws every one afresh.
    void controls_look_as_the_style_draws_them_data() {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("change");
        QTest::newRow("as the window opens") << "Rr_0"
                                             << "";
        QTest::newRow("another pattern chosen") << "p_1"
                                                << "click";
        QTest::newRow("a size held down") << "Rr_2"
                                          << "press";
        QTest::newRow("a chosen size held down") << "Ll_0"
                                                 << "press";
        QTest::newRow("the focus on a direction") << "px"
                                                  << "focus";
        QTest::newRow("a custom size out of use") << "Le"
                                                  << "disable";
    }
    void controls_look_as_the_style_draws_them() {
        QFETCH(QString, radio);
        QFETCH(QString, change);
        QApplication::setCursorFlashTime(0);
        auto* button = control<QAbstractButton>(radio);
        QVERIFY(button);
        if (change == "click") {
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (change == "press") {
            QTest::mousePress(button, Qt::LeftButton);
        } else if (change == "focus") {
            button->setFocus(Qt::TabFocusReason);
        } else if (change == "disable") {
            button->setEnabled(false);
        }
        QCoreApplication::processEvents();
        const QImage screen = on_screen();
        for (QWidget* each : window->findChildren<QWidget*>()) {
            each->setStyle(QApplication::style());
        }
        QCOMPARE(screen, painted_whole());
        if (change == "press") {
            QTest::mouseRelease(button, Qt::LeftButton);
        }
    }
};

QTEST_MAIN(repaint_test)
#include "repaint_test.moc"
