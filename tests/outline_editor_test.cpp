// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The outline editor on its own, offscreen: controls found by object name,
// driven by keys and the mouse, checked by what a person sees — the picture's
// outline, the walls' table, the corners, the reason for a refusal — and by
// the one signal each change taken sends.
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "side_windows/outline_editor.h"
#include "side_windows/outline_view.h"

namespace {

const QString flat_l = "0,0 6.7,0 6.7,4.6 3,4.6 3,2.6 0,2.6";

bool pink(const QWidget* field) {
    return field->palette().color(QPalette::Base) == QColor(255, 210, 210);
}

} // namespace

class outline_editor_test : public QObject {
    Q_OBJECT

    std::unique_ptr<outline_editor> editor;
    std::unique_ptr<QSignalSpy> changes;

    template <class Widget = QWidget> Widget* control(const QString& name) const {
        Widget* found = editor->findChild<Widget*>(name);
        [&] { QVERIFY2(found, qPrintable(name)); }();
        return found;
    }
    QString status() const { return control<QLabel>("outline_status")->text(); }
    outline_view* view() const { return control<outline_view>("outline_view"); }

    // Selects what the field holds and types over it, then Enter.
    void retype(const QString& name, const QString& text) {
        auto* field = control<QLineEdit>(name);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Types a length over the table's cell for wall k (from 1).
    void type_wall_length(int k, const QString& text) {
        auto* table = control<QTableWidget>("outline_walls");
        table->setFocus();
        table->setCurrentCell(k - 1, 1);
        // Any key starts an edit over the cell; the rest go to the edit.
        QTest::keyClicks(table, text.left(1));
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // the table takes the edit when the loop runs
    }

    QString last_change() const {
        return changes->isEmpty() ? QString() : changes->last()[0].toString();
    }

  private slots:
    void init() {
        editor = std::make_unique<outline_editor>();
        editor->resize(1000, 700);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        editor->set_outline_text(flat_l);
        changes = std::make_unique<QSignalSpy>(editor.get(), &outline_editor::outline_changed);
    }

    void cleanup() {
        changes.reset();
        editor.reset();
    }

    void loading_an_outline_sends_no_change() {
        editor->set_outline_text("0,0 4,0 4,3 0,3");
        QCOMPARE(changes->count(), 0);
        QCOMPARE(control<QTableWidget>("outline_walls")->rowCount(), 4);
        QCOMPARE(control<QLineEdit>("outline_corners")->text(), "0,0 4,0 4,3 0,3");
        QVERIFY(status().contains("面积 12.00 平方米"));
        // A text that cannot be read is marked; the outline stays.
        editor->set_outline_text("0,0 4,0 4,3");
        QCOMPARE(changes->count(), 0);
        QCOMPARE(QString::fromStdString(outline_text(editor->shape())), "0,0 4,0 4,3 0,3");
        QVERIFY(status().contains("现有 3 个"));
    }

    void typing_a_preset_gives_the_l() {
        retype("outline_l_length", "8");
        retype("outline_l_width", "5");
        retype("outline_notch_length", "3.5");
        control<QComboBox>("outline_notch_corner")->setCurrentText("左下");
        auto* width = control<QLineEdit>("outline_notch_width");
        width->setFocus();
        QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
        QInputMethodEvent typed; // as a Chinese input method commits it
        typed.setCommitString("２．４");
        QApplication::sendEvent(width, &typed);
        QTest::mouseClick(control<QPushButton>("outline_apply_l"), Qt::LeftButton);
        // Enter in each field applied the preset as it stood, the notch at the top right.
        QCOMPARE(last_change(), "0,0 4.5,0 4.5,2.4 8,2.4 8,5 0,5");
        QCOMPARE(control<QLineEdit>("outline_corners")->text(), last_change());
        QCOMPARE(control<QTableWidget>("outline_walls")->rowCount(), 6);
        QCOMPARE(control<QComboBox>("wall_direction_1")->currentText(), "↓ 向下");
        QVERIFY(status().contains("面积 31.60 平方米"));

        const int taken = changes->count();
        retype("outline_notch_width", "5");
        QCOMPARE(changes->count(), taken);
        QVERIFY(status().contains("缺角"));
        QCOMPARE(QString::fromStdString(outline_text(editor->shape())),
                 "0,0 4.5,0 4.5,2.4 8,2.4 8,5 0,5");
    }

    void editing_a_wall_in_the_table() {
        // The closing wall follows: wall 2 longer, the last wall too.
        type_wall_length(2, "5");
        QCOMPARE(changes->count(), 1);
        QCOMPARE(last_change(), "0,0 6.7,0 6.7,5 3,5 3,3 0,3");
        auto* table = control<QTableWidget>("outline_walls");
        QCOMPARE(table->item(5, 1)->text(), "3");
        QVERIFY(!(table->item(5, 1)->flags() & Qt::ItemIsEditable));

        // Wall 1 longer alone leaves the walls open: refused, the L kept.
        type_wall_length(1, "7");
        QCOMPARE(changes->count(), 1);
        QVERIFY(status().contains("轮廓未闭合"));
        QVERIFY(table->toolTip().contains("轮廓未闭合"));
        QVERIFY(pink(table));
        QCOMPARE(QString::fromStdString(outline_text(editor->shape())), last_change());

        // Wall 5 as much longer closes them again.
        type_wall_length(5, "3.3");
        QCOMPARE(changes->count(), 2);
        QCOMPARE(last_change(), "0,0 7,0 7,5 3.3,5 3.3,3 0,3");
        QVERIFY(!pink(table));
    }

    void refused_outline_keeps_the_last_good_one_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("walls cross") << "0,0 4,0 4,2 2,2 2,-1 1,-1 1,3 0,3"
                                     << "第 1 面墙与第 4 面墙相交或相碰";
        QTest::newRow("a wall of 30 mm") << "0,0 6,0 6,0.03 0,0.03"
                                         << "第 2 面墙长 30 毫米";
        QTest::newRow("not closed") << "0,0 6,0 6,4 1,4 1,3 0.5,3"
                                    << "轮廓未闭合";
        QTest::newRow("aslant") << "0,0 6,0 5,4 0,4"
                                << "不沿 x 或 y 方向";
        QTest::newRow("in one line") << "0,0 3,0 6,0 6,4 0,4"
                                     << "不成直角";
        QTest::newRow("not a number") << "0,0 6,0 6,four 0,4"
                                      << "不是两个数";
    }

    void refused_outline_keeps_the_last_good_one() {
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        retype("outline_corners", typed);
        auto* corners = control<QLineEdit>("outline_corners");
        QCOMPARE(changes->count(), 0);
        QVERIFY2(status().contains(reason), qPrintable(status()));
        QVERIFY(status().contains("仍用上一个轮廓"));
        QVERIFY(corners->toolTip().contains(reason));
        QVERIFY(corners->accessibleDescription().contains(reason));
        QVERIFY(pink(corners));
        QCOMPARE(QString::fromStdString(outline_text(editor->shape())), flat_l);
        QCOMPARE(control<QTableWidget>("outline_walls")->rowCount(), 6);

        // A good outline typed is taken as typed, and the marks go.
        retype("outline_corners", "0,0 5,0 5,4 0,4");
        QCOMPARE(changes->count(), 1);
        QCOMPARE(last_change(), "0,0 5,0 5,4 0,4");
        QVERIFY(corners->accessibleDescription().isEmpty());
        QVERIFY(!pink(corners));
        QVERIFY(status().contains("面积 20.00 平方米"));
    }

    void dragging_a_wall_snaps_to_10_mm() {
        // Wall 2 (x = 6.7 m) runs across the picture at the room's far end.
        const QPointF middle = view()->to_screen({6.7, 2.3});
        const double pixels_a_metre = view()->to_screen({1, 0}).y() - view()->to_screen({0, 0}).y();
        const QPoint from = middle.toPoint();
        const QPoint to = from + QPoint(0, 37);
        QTest::mousePress(view(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view(), to);
        QTest::mouseRelease(view(), Qt::LeftButton, {}, to);
        QCOMPARE(changes->count(), 1);
        const double moved = 6.7 + 37 / pixels_a_metre;
        const double snapped = std::round(moved * 100) / 100;
        QVERIFY(std::abs(snapped - moved) <= 0.005);
        const QString x = QString::fromStdString(metres_text(snapped));
        QCOMPARE(last_change(), QString("0,0 %1,0 %1,4.6 3,4.6 3,2.6 0,2.6").arg(x));

        // The notch's long wall dragged past the room's first wall: refused,
        // the reason on the picture.
        const QPoint notch = view()->to_screen({1.5, 2.6}).toPoint();
        const QPoint past = notch - QPoint(qRound(2.7 * pixels_a_metre), 0);
        QTest::mousePress(view(), Qt::LeftButton, {}, notch);
        QTest::mouseMove(view(), past);
        QTest::mouseRelease(view(), Qt::LeftButton, {}, past);
        QCOMPARE(changes->count(), 1);
        QVERIFY(view()->accessibleDescription().contains("相交或相碰"));
    }

    void typing_a_wall_length_in_place() {
        // Wall 1 runs down the picture's left side.
        const QPoint middle = view()->to_screen({3.35, 0}).toPoint();
        QTest::mouseDClick(view(), Qt::LeftButton, {}, middle);
        auto* length = control<QLineEdit>("wall_length_edit");
        QVERIFY(length->isVisible());
        QCOMPARE(length->text(), "6.7");
        QTest::keyClicks(length, "7");
        QTest::keyClick(length, Qt::Key_Return);
        QVERIFY(!length->isVisible());
        QCOMPARE(changes->count(), 1);
        QCOMPARE(last_change(), "0,0 7,0 7,4.6 3,4.6 3,2.6 0,2.6");
    }
};

QTEST_MAIN(outline_editor_test)
#include "outline_editor_test.moc"
