// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// doit and output on twenty bare labels and a canvas that records the plan:
// which plan runs, what the grid shows, and that nothing is kept between calls.
#include <array>
#include <memory>

#include <QLabel>
#include <QTest>

#include "recording_canvas.h"
#include "window/recalculation.h"

namespace {

// The designated initializers follow the snapshot's field order. Pattern 1 selects random laying,
// and 2 to 4 select one of the three staggers.
input_snapshot inputs_of(const char* length, const char* width, const char* board_width,
                         const char* board_length, const char* doors, bool horizontal,
                         int pattern) {
    return {
        .board_width_text = board_width,
        .board_length_text = board_length,
        .room_length_text = length,
        .room_width_text = width,
        .door_count_text = doors,
        .horizontal_selected = horizontal,
        .random_selected = pattern == 1,
        .stagger_selected = {pattern == 2, pattern == 3, pattern == 4},
    };
}

// A room of 6.7 by 4.6 m, with boards of 95 by 910 mm and one door.
input_snapshot opening_inputs(bool horizontal, int pattern) {
    return inputs_of("6.7", "4.6", "95", "910", "1", horizontal, pattern);
}

// Reads the Window role of the label's palette, which is where the row colouring is checked.
QColor background(const QLabel* cell) {
    return cell->palette().color(QPalette::Window);
}

} // namespace

// Registers input_snapshot with Qt's meta-type system, so it can be a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(input_snapshot)

class recalculation_test : public QObject {
    Q_OBJECT

    std::array<std::array<std::unique_ptr<QLabel>, 5>, 4> labels;
    // Non-owning pointers into labels, laid out as four pattern rows of five columns and passed to
    // doit and output.
    result_cells cells{};

    // Pattern n reads row n − 1, giving its texts in column order.
    QStringList row_texts(int pattern) const {
        QStringList texts;
        for (const QLabel* cell : cells[pattern - 1]) {
            texts << cell->text();
        }
        return texts;
    }

  private slots:
    // Runs before each test function, so every run starts with new labels and default palettes.
    // Resetting each unique_ptr deletes the previous label before cells points at the new one.
    void init() {
        for (std::size_t row = 0; row < labels.size(); ++row) {
            for (std::size_t column = 0; column < labels[row].size(); ++column) {
                labels[row][column] = std::make_unique<QLabel>();
                cells[row][column] = labels[row][column].get();
            }
        }
    }

    // boards_along_x says whether the first drawn board's x extent is its 910 mm length or its 95
    // mm width.
    void doit_runs_one_plan_and_fills_the_row_of_the_pattern_data() {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<int>("pattern");
        QTest::addColumn<bool>("boards_along_x");
        QTest::addColumn<QStringList>("texts");
        const QString trim = " 21.85 米";
        const QString sheets = " 11 张";
        QTest::newRow("竖拼 random: Puzy")
            << false << 1 << false << QStringList{"30.78 平方", " 356 块", "99.78%", trim, sheets};
        QTest::newRow("横拼 random: Puzx")
            << true << 1 << true << QStringList{"30.78 平方", " 356 块", "99.78%", trim, sheets};
        QTest::newRow("竖拼 1/2: Puy")
            << false << 2 << false << QStringList{"31.81 平方", " 368 块", "96.52%", trim, sheets};
        QTest::newRow("竖拼 1/3: Puy")
            << false << 3 << false << QStringList{"32.51 平方", " 376 块", "94.47%", trim, sheets};
        QTest::newRow("横拼 1/2: Pux")
            << true << 2 << true << QStringList{"33.8 平方", " 391 块", "90.84%", trim, sheets};
        QTest::newRow("横拼 1/4: Pux")
            << true << 4 << true << QStringList{"32.25 平方", " 373 块", "95.23%", trim, sheets};
    }
    void doit_runs_one_plan_and_fills_the_row_of_the_pattern() {
        QFETCH(bool, horizontal);
        QFETCH(int, pattern);
        QFETCH(bool, boards_along_x);
        QFETCH(QStringList, texts);
        job_state job{};
        recording_canvas canvas;
        doit(job, opening_inputs(horizontal, pattern), canvas, cells);

        // doit must clear the canvas exactly once before drawing.
        QCOMPARE(canvas.clears, 1);
        QCOMPARE(int(job.pattern), pattern);
        QVERIFY(!canvas.boxes.empty());
        const recorded_box& first = canvas.boxes.front();
        QCOMPARE(first.x2 - first.x1, boards_along_x ? 910.0f : 95.0f);
        QCOMPARE(row_texts(pattern), texts);
        // Only the selected pattern's row gets current_row_colour; every other row must be
        // cell_grey.
        for (int row = 1; row <= 4; ++row) {
            for (const QLabel* cell : cells[row - 1]) {
                QCOMPARE(background(cell), row == pattern ? current_row_colour : cell_grey);
            }
        }
    }

    // B after A on one record draws and shows what B alone does on a fresh one.
    void doit_keeps_nothing_between_calls_data() {
        QTest::addColumn<input_snapshot>("a");
        QTest::addColumn<input_snapshot>("b");
        const input_snapshot other_room = inputs_of("12.5", "3", "125", "600", "4", true, 3);
        QTest::newRow("横拼 1/3 in another room, then the opening inputs")
            << other_room << opening_inputs(false, 1);
        QTest::newRow("the opening inputs, then 横拼 1/3 in another room")
            << opening_inputs(false, 1) << other_room;
        QTest::newRow("竖拼 1/2, then 竖拼 1/4")
            << opening_inputs(false, 2) << opening_inputs(false, 4);
    }
    // Runs B on a record already used by A, then B on a fresh record, with the same labels each
    // time. The texts are saved in between because the fresh run writes over them.
    void doit_keeps_nothing_between_calls() {
        QFETCH(input_snapshot, a);
        QFETCH(input_snapshot, b);
        job_state used{};
        recording_canvas first;
        doit(used, a, first, cells);
        recording_canvas after_a;
        doit(used, b, after_a, cells);
        const int pattern = used.pattern;
        const QStringList texts = row_texts(pattern);

        job_state fresh{};
        recording_canvas alone;
        doit(fresh, b, alone, cells);
        QCOMPARE(row_texts(pattern), texts);
        // The same scale, and the same count, geometry and styles for every box, show that nothing
        // from A leaks into B's drawing.
        QCOMPARE(after_a.scale, alone.scale);
        QCOMPARE(after_a.boxes.size(), alone.boxes.size());
        for (std::size_t i = 0; i < alone.boxes.size(); ++i) {
            const recorded_box& x = after_a.boxes[i];
            const recorded_box& y = alone.boxes[i];
            QCOMPARE(x.x1, y.x1);
            QCOMPARE(x.y1, y.y1);
            QCOMPARE(x.x2, y.x2);
            QCOMPARE(x.y2, y.y2);
            QVERIFY(x.fill == y.fill && x.outline == y.outline && x.style == y.style);
        }
    }

    // Pattern values outside 1 to 4, including a negative one.
    void output_outside_the_four_patterns_only_resets_the_colours_data() {
        QTest::addColumn<int>("pattern");
        QTest::newRow("0") << 0;
        QTest::newRow("5") << 5;
        QTest::newRow("-2, a stagger plan midway") << -2;
    }
    void output_outside_the_four_patterns_only_resets_the_colours() {
        QFETCH(int, pattern);
        job_state job{};
        recording_canvas canvas;
        // Row 1 is filled first, so the check can see output leave the texts untouched while
        // greying every row.
        doit(job, opening_inputs(false, 1), canvas, cells);
        output(job, pattern, cells);
        QCOMPARE(row_texts(1),
                 (QStringList{"30.78 平方", " 356 块", "99.78%", " 21.85 米", " 11 张"}));
        for (const auto& row : cells) {
            for (const QLabel* cell : row) {
                QCOMPARE(background(cell), cell_grey);
            }
        }
    }
};

// Generates main, which creates the Qt application and runs every private slot as a test. The moc
// include supplies the Q_OBJECT code for a class declared in this .cpp.
QTEST_MAIN(recalculation_test)
#include "recalculation_test.moc"
