// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The window as a person uses it: real widgets found by object name, driven by
// clicks and keys, checked by texts, selection, focus and pixels. QtTest's own
// watchdog (QTEST_FUNCTION_TIMEOUT, set by CTest) fails a stuck event loop.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>

#include "core/estimate.h"
#include "core/result_texts.h"
#include "window/main_window.h"

#include "density_pixels.h"
#include "window_fixture.h"

namespace {

// The background of the window and of rows that are not current.
const QColor grey{224, 224, 224};
// The highlight of the current pattern's row.
const QColor green{200, 255, 100};
// The plan fills of a whole board and of a cut board; pixels are compared against them exactly.
const QColor whole_board{240, 170, 110};
const QColor cut_board{255, 190, 130};

// Row texts of the estimates the worked examples give, columns a to e.
const QStringList opening_row{"30.78 平方", " 356 块", "99.78%", " 21.85 米", " 11 张"};
// What a row shows before its pattern has been computed.
const QStringList empty_row{"", "", "", "", ""};

// Renders the widget afresh on each call, so the colour reflects its state at that moment.
QColor pixel(QWidget* widget, QPoint at) {
    return widget->grab().toImage().pixelColor(at);
}

// Inside the one-pixel border, clear of the centred text.
QColor cell_colour(QWidget* cell) {
    return pixel(cell, {3, 3});
}

// The largest difference on any one channel: grey 224, 224, 224 against 240, 230, 224 gives 16.
int colour_distance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

// Where a widget's text is drawn: a group frame's caption, or the inside of
// a label's border.
QRect text_area(QWidget* widget) {
    // For a group box, the style is asked for the caption rectangle, with the option set up from
    // the box as it draws itself; any other widget, such as a label, is taken as a frame whose
    // inside holds the text.
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                            box);
    }
    return qobject_cast<QFrame*>(widget)->contentsRect();
}

// Where a label's text colour stands in the image, a row of booleans per
// row of pixels.
using ink_mask = std::vector<std::vector<bool>>;
// Colours are compared exactly, so antialiased pixels in other shades stay out of the mask; the
// outer index is the row y, and the inner one the column x.
ink_mask ink_of(const QImage& image, const QColor& ink) {
    ink_mask mask(static_cast<std::size_t>(image.height()),
                  std::vector<bool>(static_cast<std::size_t>(image.width())));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            mask[y][x] = image.pixelColor(x, y) == ink;
        }
    }
    return mask;
}

// The inked columns of the mask, first and last; -1 where there is no ink.
std::pair<int, int> inked_columns(const ink_mask& mask) {
    // Columns are scanned left to right; first is set at the first inked column and kept, and last
    // is overwritten by each later one, so ink only in columns 3 and 7 gives {3, 7}.
    int first = -1;
    int last = -1;
    for (std::size_t x = 0; !mask.empty() && x < mask[0].size(); ++x) {
        for (const auto& row : mask) {
            if (row[x]) {
                first = first < 0 ? static_cast<int>(x) : first;
                last = static_cast<int>(x);
            }
        }
    }
    return {first, last};
}

// Columns from..from+count of a mask, for comparing a piece of text.
ink_mask columns(const ink_mask& mask, int from, int count) {
    // Takes the same column range from every row; from + count must not exceed the row width.
    ink_mask part;
    for (const auto& row : mask) {
        part.emplace_back(row.begin() + from, row.begin() + from + count);
    }
    return part;
}

// A text as a label of the same font shows it left-aligned with all the
// room it needs, the height of the given label's inside.
ink_mask ink_alone(QLabel* like, const QString& text) {
    // The extra 10 pixels keep the text from being elided, and the height matches the given
    // label's inside, so the vertical centring and the rows of ink line up with what the label
    // shows.
    QLabel alone(text);
    alone.setFont(like->font());
    alone.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    alone.resize(like->fontMetrics().horizontalAdvance(text) + 10, like->contentsRect().height());
    return ink_of(alone.grab().toImage(), alone.palette().color(QPalette::WindowText));
}

QWidget* focused() {
    return QApplication::focusWidget();
}

QString focused_name() {
    // Returns "(nothing)" when no widget has the focus, so a failing comparison still shows a
    // readable name.
    return focused() ? focused()->objectName() : QString("(nothing)");
}

} // namespace

// Built on window_fixture, whose window and lookup of controls by object name every test uses;
// each private slot is one test, and a slot ending in _data supplies the rows of the test with the
// same name.
class main_window_test : public window_fixture {
    Q_OBJECT

    QRadioButton* radio(const QString& name) const { return control<QRadioButton>(name); }
    QLineEdit* text_box(const QString& name) const { return control<QLineEdit>(name); }

    // The result cells are labels named by column letter and row number, such as b3 for the board
    // count of pattern 3; the five texts come back in column order, a to e.
    QStringList row_texts(int pattern) const {
        QStringList texts;
        for (const char letter : {'a', 'b', 'c', 'd', 'e'}) {
            texts << control<QLabel>(QString("%1%2").arg(letter).arg(pattern))->text();
        }
        return texts;
    }
    QColor row_colour(int pattern) const {
        return cell_colour(control(QString("a%1").arg(pattern)));
    }
    // Only the given row is highlighted; every other row is grey.
    void verify_highlight(int current) const {
        for (int pattern = 1; pattern <= 4; ++pattern) {
            for (const char letter : {'a', 'b', 'c', 'd', 'e'}) {
                const QString name = QString("%1%2").arg(letter).arg(pattern);
                // Each of the 20 cells is compared exactly.
                QCOMPARE(cell_colour(control(name)), pattern == current ? green : grey);
            }
        }
    }

    int current_pattern() const {
        // The radios p_0, p_1 and p_2 stand for patterns 2, 3 and 4; with none of them checked,
        // the random stagger, pattern 1, is current.
        for (int pattern = 2; pattern <= 4; ++pattern) {
            if (radio(QString("p_%1").arg(pattern - 2))->isChecked()) {
                return pattern;
            }
        }
        return 1;
    }
    // The row the core computes from the inputs now on screen.
    QStringList core_row() const {
        // Fills a job from the five text boxes and the direction and pattern radios, in the order
        // readdata takes them, runs ar on it and formats it with result_texts, giving the figures
        // the window should show.
        job_state job{};
        readdata(job, {text_box("X_text")->text().toStdString(),
                       text_box("Y_text")->text().toStdString(),
                       text_box("Text_L")->text().toStdString(),
                       text_box("Text_W")->text().toStdString(),
                       text_box("Text_door")->text().toStdString(),
                       radio("px")->isChecked(),
                       radio("p1")->isChecked(),
                       {radio("p_0")->isChecked(), radio("p_1")->isChecked(),
                        radio("p_2")->isChecked()}});
        ar(job, job.pattern);
        QStringList texts;
        for (const std::string& text : result_texts(job)) {
            texts << QString::fromStdString(text);
        }
        return texts;
    }

    // On the selection mark, which every radio has whatever its caption.
    void click(const QString& radio_name) const {
        QRadioButton* button = radio(radio_name);
        // x = 6 at half height lies on the mark at the radio's left.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    void click_all(const QStringList& radio_names) const {
        for (const QString& name : radio_names) {
            click(name);
        }
    }

  private slots:
    void every_control_is_found_by_its_name_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        // One row per control, named by its object name, holding the class it must be.
        const auto add = [](const QStringList& names, const char* kind) {
            for (const QString& name : names) {
                QTest::newRow(qPrintable(name)) << name << kind;
            }
        };
        add({"Label14", "Label1", "Label2", "Label9", "Label4", "Label6", "Label7", "Label15",
             "Label16", "Label41"},
            "QLabel");
        add({"Frame1", "Frame2", "Frame3", "Frame5", "Frame6"}, "QGroupBox");
        add({"Text_L", "Text_W", "Text_door", "X_text", "Y_text"}, "QLineEdit");
        add({"Rr_0", "Rr_1", "Rr_2", "Rr_3", "Re", "Ll_0", "Ll_1", "Ll_2", "Ll_3", "Le", "px", "py",
             "p_0", "p_1", "p_2", "p1"},
            "QRadioButton");
        add({"Pic"}, "QFrame");
        // The 20 result cells, a1 to e4.
        for (const char letter : {'a', 'b', 'c', 'd', 'e'}) {
            for (int row = 1; row <= 4; ++row) {
                add({QString("%1%2").arg(letter).arg(row)}, "QLabel");
            }
        }
    }
    void every_control_is_found_by_its_name() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QWidget* widget = control(name);
        QVERIFY2(widget, qPrintable(name));
        // inherits compares by class name, so a subclass of the expected type passes as well.
        QVERIFY(widget->inherits(qPrintable(kind)));
    }

    void opens_with_the_caption_icon_and_focus_in_the_room_length() {
        QCOMPARE(window->windowTitle(), QString("地板用量计算"));
        const auto sizes = window->windowIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(32, 32)));
        // The room length box has the focus when the window opens.
        QCOMPARE(focused_name(), QString("Text_L"));
    }

    void opens_with_only_the_random_stagger_row_filled_data() {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QColor>("colour");
        // Only the random stagger row is computed at start, so it alone is filled and highlighted.
        QTest::newRow("random stagger, bottom row: filled, highlighted")
            << 1 << opening_row << green;
        QTest::newRow("1/2 stagger: empty, grey") << 2 << empty_row << grey;
        QTest::newRow("1/3 stagger: empty, grey") << 3 << empty_row << grey;
        QTest::newRow("1/4 stagger: empty, grey") << 4 << empty_row << grey;
    }
    void opens_with_only_the_random_stagger_row_filled() {
        QFETCH(int, pattern);
        QFETCH(QStringList, texts);
        QFETCH(QColor, colour);
        QCOMPARE(row_texts(pattern), texts);
        for (const char letter : {'a', 'b', 'c', 'd', 'e'}) {
            QCOMPARE(cell_colour(control(QString("%1%2").arg(letter).arg(pattern))), colour);
        }
    }

    void selecting_a_pattern_fills_its_row_and_keeps_the_others_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QStringList>("texts");
        // Each row lists the radios clicked in turn, the row expected to change and its five
        // texts; for upright strips, the 1/2 and 1/4 staggers give the same figures here.
        QTest::newRow("竖拼 1/2") << QStringList{"p_0"} << 2
                                  << QStringList{"31.81 平方", " 368 块", "96.52%", " 21.85 米",
                                                 " 11 张"};
        QTest::newRow("竖拼 1/3") << QStringList{"p_1"} << 3
                                  << QStringList{"32.51 平方", " 376 块", "94.47%", " 21.85 米",
                                                 " 11 张"};
        QTest::newRow("竖拼 1/4") << QStringList{"p_2"} << 4
                                  << QStringList{"31.81 平方", " 368 块", "96.52%", " 21.85 米",
                                                 " 11 张"};
        // Switching to 横拼 with the random stagger gives the same figures as the opening row.
        QTest::newRow("横拼 random") << QStringList{"px"} << 1 << opening_row;
        QTest::newRow("横拼 1/2") << QStringList{"px", "p_0"} << 2
                                  << QStringList{"33.8 平方", " 391 块", "90.84%", " 21.85 米",
                                                 " 11 张"};
        QTest::newRow("横拼 1/3") << QStringList{"px", "p_1"} << 3
                                  << QStringList{"32.76 平方", " 379 块", "93.72%", " 21.85 米",
                                                 " 11 张"};
        QTest::newRow("横拼 1/4") << QStringList{"px", "p_2"} << 4
                                  << QStringList{"32.25 平方", " 373 块", "95.23%", " 21.85 米",
                                                 " 11 张"};
        QTest::newRow("横拼 1/4, back to random")
            << QStringList{"px", "p_2", "p1"} << 1 << opening_row;
    }
    void selecting_a_pattern_fills_its_row_and_keeps_the_others() {
        QFETCH(QStringList, clicks);
        QFETCH(int, pattern);
        QFETCH(QStringList, texts);
        click_all(clicks);
        QCOMPARE(row_texts(pattern), texts);
        verify_highlight(pattern);
        // The random stagger row keeps its opening texts whichever pattern is chosen after it.
        QCOMPARE(row_texts(1), opening_row);
    }

    void a_room_change_recomputes_only_the_current_row() {
        click("p_0");
        QLineEdit* width = text_box("Text_W");
        // Selecting all first makes the key replace the 4.6 m width with 5 m.
        width->selectAll();
        QTest::keyClicks(width, "5");
        // Only the current 1/2 stagger row takes the new figures; row 1 keeps the ones computed
        // for 4.6 m.
        QCOMPARE(row_texts(2),
                 (QStringList{"34.41 平方", " 398 块", "97.02%", " 22.65 米", " 11 张"}));
        QCOMPARE(row_texts(1), opening_row);
        verify_highlight(2);
    }

    void room_length_edits_recompute_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("row");
        QTest::newRow("5 after 6.7 gives 6.75 m")
            << "5"
            << "6.75" << QStringList{"30.95 平方", " 358 块", "99.96%", " 21.95 米", " 11 张"};
        QTest::newRow("backspace leaves 6. which reads 6 m")
            << "\b"
            << "6." << QStringList{"27.58 平方", " 319 块", "99.7%", " 20.45 米", " 10 张"};
        QTest::newRow("empty box reads 1 m, silently")
            << "\b\b\b"
            << "" << QStringList{"4.58 平方", " 53 块", "99.18%", " 10.45 米", " 2 张"};
        QTest::newRow("trailing letters are ignored") << "m"
                                                      << "6.7m" << opening_row;
    }
    // The keys go into the length box after its opening text 6.7, as the data texts show; each row
    // gives the text left in the box and the random stagger row computed from it.
    void room_length_edits_recompute() {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QStringList, row);
        QLineEdit* length = text_box("Text_L");
        QTest::keyClicks(length, keys);
        QCOMPARE(length->text(), text);
        QCOMPARE(row_texts(1), row);
        verify_highlight(1);
    }

    void typing_recomputes_after_every_keystroke() {
        struct step {
            char key;
            const char* boards;
        };
        // Clearing reads 1 m; the partial texts 1, 12, 12. read as they stand.
        const step steps[] = {
            {'1', " 53 块"}, {'2', " 637 块"}, {'.', " 637 块"}, {'5', " 664 块"}};
        QLineEdit* length = text_box("Text_L");
        // Select all and Backspace clear the box, which then reads as 1 m, the same as an empty
        // box.
        length->selectAll();
        QTest::keyClick(length, Qt::Key_Backspace);
        QCOMPARE(row_texts(1)[1], QString(" 53 块"));
        // After each key, the board count must already match the text so far: 1 and 12 as typed,
        // 12. as 12, and then 12.5.
        for (const step& s : steps) {
            QTest::keyClick(length, s.key);
            QCOMPARE(row_texts(1)[1], QString(s.boards));
        }
        QCOMPARE(length->text(), QString("12.5"));
        QCOMPARE(row_texts(1)[0], QString("57.4 平方"));
    }

    void preset_click_copies_its_caption_and_recomputes_data() {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("row");
        // Each row names a preset radio, the text box it fills, the custom radio it unchecks, the
        // caption it copies and the random stagger row computed with that size.
        QTest::newRow("Ll_1 width 92")
            << "Ll_1"
            << "X_text"
            << "Le"
            << "92" << QStringList{"30.73 平方", " 367 块", "99.94%", " 21.85 米", " 11 张"};
        QTest::newRow("Ll_2 width 125")
            << "Ll_2"
            << "X_text"
            << "Le"
            << "125" << QStringList{"30.71 平方", " 270 块", "99.98%", " 21.85 米", " 11 张"};
        QTest::newRow("Ll_3 width 120")
            << "Ll_3"
            << "X_text"
            << "Le"
            << "120" << QStringList{"30.79 平方", " 282 块", "99.72%", " 21.85 米", " 11 张"};
        QTest::newRow("Rr_1 length 900")
            << "Rr_1"
            << "Y_text"
            << "Re"
            << "900" << QStringList{"30.78 平方", " 360 块", "99.76%", " 21.85 米", " 11 张"};
        QTest::newRow("Rr_2 length 750")
            << "Rr_2"
            << "Y_text"
            << "Re"
            << "750" << QStringList{"30.78 平方", " 432 块", "99.76%", " 21.85 米", " 11 张"};
        QTest::newRow("Rr_3 length 600")
            << "Rr_3"
            << "Y_text"
            << "Re"
            << "600" << QStringList{"30.78 平方", " 540 块", "99.76%", " 21.85 米", " 11 张"};
    }
    void preset_click_copies_its_caption_and_recomputes() {
        QFETCH(QString, preset);
        QFETCH(QString, box);
        QFETCH(QString, custom);
        QFETCH(QString, text);
        QFETCH(QStringList, row);
        click(preset);
        QCOMPARE(text_box(box)->text(), text);
        QCOMPARE(row_texts(1), row);
        QVERIFY(radio(preset)->isChecked());
        QVERIFY(!radio(custom)->isChecked());
    }

    void preset_click_recomputes_even_when_the_text_is_unchanged() {
        // Le is selected first so that Ll_0 goes from unchecked to checked; b1 is then
        // overwritten, so only a recalculation can bring the opening figures back.
        click("Le");
        control<QLabel>("b1")->setText("before");
        click("Ll_0"); // X_text already holds 95
        QCOMPARE(text_box("X_text")->text(), QString("95"));
        QCOMPARE(row_texts(1), opening_row);
    }

    void custom_size_couplings_data() {
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("presets");
        QTest::newRow("board width: Le and X_text") << "Le"
                                                    << "X_text"
                                                    << "Ll";
        QTest::newRow("board length: Re and Y_text") << "Re"
                                                     << "Y_text"
                                                     << "Rr";
    }
    void custom_size_couplings() {
        QFETCH(QString, custom);
        QFETCH(QString, box);
        QFETCH(QString, presets);
        // True when none of the group's four presets, such as Ll_0 to Ll_3, is checked.
        const auto no_preset_selected = [&] {
            for (int i = 0; i < 4; ++i) {
                if (radio(QString("%1_%2").arg(presets).arg(i))->isChecked()) {
                    return false;
                }
            }
            return true;
        };

        // Choosing the custom radio moves the focus into its box and clears every preset.
        click(custom);
        QCOMPARE(focused_name(), box);
        QVERIFY(radio(custom)->isChecked());
        QVERIFY(no_preset_selected());

        // A preset unchecks the custom radio; clicking into the box then checks it again and
        // clears the preset.
        click(presets + "_1");
        QVERIFY(!radio(custom)->isChecked());
        QTest::mouseClick(text_box(box), Qt::LeftButton);
        QCOMPARE(focused_name(), box);
        QVERIFY(radio(custom)->isChecked());
        QVERIFY(no_preset_selected());
    }

    void focus_returning_with_the_window_selects_nothing() {
        QLineEdit* width = text_box("X_text");
        click("Le");
        click("Ll_2");
        // Focus that arrives as the window is activated, unlike a click or a Tab, leaves the
        // preset selection as it was.
        width->setFocus(Qt::ActiveWindowFocusReason);
        QCOMPARE(focused_name(), QString("X_text"));
        QVERIFY(radio("Ll_2")->isChecked());
    }

    void selecting_a_custom_size_does_not_recompute_data() {
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("box");
        QTest::newRow("clicking Le") << "Le"
                                     << "";
        QTest::newRow("clicking Re") << "Re"
                                     << "";
        QTest::newRow("clicking into X_text") << ""
                                              << "X_text";
        QTest::newRow("clicking into Y_text") << ""
                                              << "Y_text";
    }
    void selecting_a_custom_size_does_not_recompute() {
        QFETCH(QString, custom);
        QFETCH(QString, box);
        // A recalculation would rewrite the current row.
        control<QLabel>("a1")->setText("untouched");
        // An empty custom name means the row clicks into the text box instead of on the radio.
        if (!custom.isEmpty()) {
            click(custom);
        } else {
            QTest::mouseClick(text_box(box), Qt::LeftButton);
        }
        QCOMPARE(control<QLabel>("a1")->text(), QString("untouched"));
        // The focus is in the custom box either way, so End and then 0 append a digit to the board
        // size, for instance turning 95 into 950, and that edit must recompute.
        QTest::keyClick(focused(), Qt::Key_End);
        QTest::keyClick(focused(), '0');
        QVERIFY(control<QLabel>("a1")->text() != "untouched");
    }

    void typing_a_custom_board_size_data() {
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("row");
        QTest::newRow("Le, 100 over the whole text: 100 mm wide")
            << "Le"
            << "X_text" << true << "100"
            << "100" << QStringList{"30.76 平方", " 338 块", "99.83%", " 21.85 米", " 11 张"};
        QTest::newRow("Le, 100 after the 95: 95100 falls back to 50 mm")
            << "Le"
            << "X_text" << false << "100"
            << "95100" << QStringList{"30.71 平方", " 675 块", "99.98%", " 21.85 米", " 11 张"};
        QTest::newRow("Re, 1200 over the whole text: 1.2 m long")
            << "Re"
            << "Y_text" << true << "1200"
            << "1200" << QStringList{"30.78 平方", " 270 块", "99.76%", " 21.85 米", " 11 张"};
        QTest::newRow("Re, 3000 falls back to 90 mm")
            << "Re"
            << "Y_text" << true << "3000"
            << "3000" << QStringList{"30.75 平方", " 3597 块", "99.85%", " 21.85 米", " 11 张"};
    }
    void typing_a_custom_board_size() {
        QFETCH(QString, custom);
        QFETCH(QString, box);
        QFETCH(bool, replace);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QStringList, row);
        click(custom);
        QLineEdit* edit = text_box(box);
        if (replace) {
            // Ctrl+A selects the whole text so the keys replace it; without it they follow the
            // preset value already there, so 95 and 100 make 95100.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        }
        QTest::keyClicks(edit, keys);
        QCOMPARE(edit->text(), text);
        QCOMPARE(row_texts(1), row);
        QVERIFY(radio(custom)->isChecked());
    }

    void tab_order_data() {
        QTest::addColumn<QStringList>("selected_first");
        QTest::addColumn<int>("tabs_first");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QStringList>("visits");
        // The opening Tab round has 12 stops and ends back in Text_L.
        QTest::newRow("Tab from the opening state")
            << QStringList{} << 0 << false
            << QStringList{"Text_W", "Rr_0", "Text_door", "Ll_0", "Y_text", "X_text",
                           "Le",     "Re",   "Pic",       "p1",   "py",     "Text_L"};
        QTest::newRow("Shift+Tab from the opening state")
            << QStringList{} << 0 << true
            << QStringList{"py", "p1", "Pic", "X_text", "Y_text", "Text_door", "Text_W", "Text_L"};
        // Twelve Tabs first make a full round, which passes X_text and Y_text and so selects Le
        // and Re; the backward walk then stops at those radios.
        QTest::newRow("Shift+Tab after a Tab round: the exact reverse")
            << QStringList{} << 12 << true
            << QStringList{"py",     "p1",     "Pic",       "Re",     "Le",
                           "X_text", "Y_text", "Text_door", "Text_W", "Text_L"};
        // A group's stop takes its selected radio's tab index: Rr_2 is 40 and
        // Ll_3 is 44, behind the custom boxes, which take the selection first.
        QTest::newRow("Tab with other radios selected")
            << QStringList{"Rr_2", "Ll_3", "p_1", "px"} << 0 << false
            << QStringList{"Text_W", "Text_door", "Y_text", "X_text", "Le",
                           "Re",     "Pic",       "p_1",    "px",     "Text_L"};
        QTest::newRow("Shift+Tab with other radios selected")
            << QStringList{"Rr_2", "Ll_3", "p_1", "px"} << 0 << true
            << QStringList{"px",     "p_1",    "Pic",       "Ll_3",   "Rr_2",
                           "X_text", "Y_text", "Text_door", "Text_W", "Text_L"};
    }
    void tab_order() {
        QFETCH(QStringList, selected_first);
        QFETCH(int, tabs_first);
        QFETCH(bool, backwards);
        QFETCH(QStringList, visits);
        click_all(selected_first);
        // Clicking into Text_L sets the starting point; after any preliminary Tabs, the focus must
        // be back there.
        QTest::mouseClick(text_box("Text_L"), Qt::LeftButton);
        for (int i = 0; i < tabs_first; ++i) {
            QTest::keyClick(focused(), Qt::Key_Tab);
        }
        QCOMPARE(focused_name(), QString("Text_L"));
        for (const QString& expected : visits) {
            if (backwards) {
                QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
            } else {
                QTest::keyClick(focused(), Qt::Key_Tab);
            }
            QCOMPARE(focused_name(), expected);
            // Arriving in a custom text box selects its custom radio.
            if (expected == "X_text") {
                QVERIFY(radio("Le")->isChecked());
            }
            if (expected == "Y_text") {
                QVERIFY(radio("Re")->isChecked());
            }
        }
    }

    // Pressing a radio gives it the focus; releasing beside its caption does
    // not select it, and the group's stop stays at the selected radio.
    void a_press_that_selects_nothing_leaves_the_stop_at_the_selection() {
        QRadioButton* pressed = radio("Rr_2");
        const QPoint beside_caption(pressed->width() - 3, pressed->height() / 2);
        QTest::mousePress(pressed, Qt::LeftButton, {}, QPoint(6, pressed->height() / 2));
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, beside_caption);
        QCOMPARE(focused_name(), QString("Rr_2"));
        QVERIFY(radio("Rr_0")->isChecked());
        // From Text_L, the second Tab, after Text_W, reaches the board length group and lands on
        // the selected Rr_0 rather than on Rr_2, which last had the focus.
        QTest::mouseClick(text_box("Text_L"), Qt::LeftButton);
        QTest::keyClick(focused(), Qt::Key_Tab);
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused_name(), QString("Rr_0"));
    }

    // Down and Right select the next radio in tab-index order, Up and Left
    // the previous one, round the whole group; each move does what a click
    // on that radio does.
    void every_arrow_goes_round_its_group_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text"); // the box's text after; empty: as it was
        QTest::addColumn<bool>("recomputes");
        QTest::addColumn<QStringList>("row"); // the worked example's figures; empty: none
        // Moves from the opening selection, with the figures worked out by hand.
        const std::map<QString, QStringList> worked{
            {"Rr_0 Down to Rr_1", {"30.78 平方", " 360 块", "99.76%", " 21.85 米", " 11 张"}},
            {"Ll_0 Down to Ll_1", {"30.73 平方", " 367 块", "99.94%", " 21.85 米", " 11 张"}},
            {"p1 Up to p_2", {"31.81 平方", " 368 块", "96.52%", " 21.85 米", " 11 张"}},
            {"py Right to px", opening_row},
        };
        struct member {
            const char* name;
            const char* box;     // the custom text box of a board-size group
            const char* caption; // a preset's value; empty for the custom radio
        };
        // The four radio groups, each in tab-index order; the board-size groups end in their
        // custom radio, whose caption is empty.
        const std::vector<std::vector<member>> groups{
            {{"Rr_0", "Y_text", "910"},
             {"Rr_1", "Y_text", "900"},
             {"Rr_2", "Y_text", "750"},
             {"Rr_3", "Y_text", "600"},
             {"Re", "Y_text", ""}},
            {{"Ll_0", "X_text", "95"},
             {"Ll_1", "X_text", "92"},
             {"Ll_2", "X_text", "125"},
             {"Ll_3", "X_text", "120"},
             {"Le", "X_text", ""}},
            {{"px", "", ""}, {"py", "", ""}},
            {{"p_0", "", ""}, {"p_1", "", ""}, {"p_2", "", ""}, {"p1", "", ""}},
        };
        // The step each arrow key moves by within a group.
        const std::pair<Qt::Key, int> keys[] = {
            {Qt::Key_Down, 1}, {Qt::Key_Right, 1}, {Qt::Key_Up, -1}, {Qt::Key_Left, -1}};
        const char* key_names[] = {"Down", "Right", "Up", "Left"};
        for (const auto& group : groups) {
            const int n = static_cast<int>(group.size());
            for (int i = 0; i < n; ++i) {
                for (int k = 0; k < 4; ++k) {
                    // Adding n before the modulo keeps the index non-negative: Up from Rr_0 in the
                    // five-member group gives (0 − 1 + 5) % 5 = 4, which is Re.
                    const member& to =
                        group[static_cast<std::size_t>((i + keys[k].second + n) % n)];
                    // Only a board-size group's custom radio counts as custom; reaching it sends
                    // the focus to its box and leaves the results alone, while any other move
                    // keeps the focus on the radio reached and recomputes.
                    const bool custom = *to.box != '\0' && *to.caption == '\0';
                    const QString name =
                        QString("%1 %2 to %3")
                            .arg(group[static_cast<std::size_t>(i)].name, key_names[k], to.name);
                    const auto example = worked.find(name);
                    // The columns in order: from, key, to, focus, box, text (the preset's
                    // caption), recomputes and row.
                    QTest::newRow(qPrintable(name))
                        << QString(group[static_cast<std::size_t>(i)].name) << int(keys[k].first)
                        << QString(to.name) << QString(custom ? to.box : to.name) << QString(to.box)
                        << QString(to.caption) << !custom
                        << (example == worked.end() ? QStringList{} : example->second);
                }
            }
        }
    }
    void every_arrow_goes_round_its_group() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        QFETCH(QString, focus);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(bool, recomputes);
        QFETCH(QStringList, row);
        click(from);
        // Clicking a custom radio moves the focus to its box, so the focus is put back on the
        // radio the arrow key starts from.
        radio(from)->setFocus(Qt::TabFocusReason);
        QVERIFY(radio(from)->isChecked());
        const QString text_before = box.isEmpty() ? QString() : text_box(box)->text();
        // All four a cells are marked, so a move that must not recompute can be seen to leave
        // them.
        for (int pattern = 1; pattern <= 4; ++pattern) {
            control<QLabel>(QString("a%1").arg(pattern))->setText("before");
        }

        QTest::keyClick(radio(from), Qt::Key(key));
        QVERIFY(radio(to)->isChecked());
        QVERIFY(!radio(from)->isChecked());
        QCOMPARE(focused_name(), focus);
        if (!box.isEmpty()) {
            // A preset move writes its caption into the box; a move onto the custom radio keeps
            // the text that was there.
            QCOMPARE(text_box(box)->text(), text.isEmpty() ? text_before : text);
        }
        // Read after the move, since arrows in the pattern group change which row is current.
        const int pattern = current_pattern();
        if (recomputes) {
            // core_row, computed from the inputs now on screen, is the reference for every
            // recomputing move.
            QCOMPARE(row_texts(pattern), core_row());
            if (!row.isEmpty()) {
                QCOMPARE(row_texts(pattern), row);
            }
            verify_highlight(pattern);
        } else {
            QCOMPARE(control<QLabel>(QString("a%1").arg(pattern))->text(), QString("before"));
        }
    }

    void the_plan_shows_whole_and_cut_boards_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::newRow("竖拼 random stagger") << QStringList{};
        QTest::newRow("横拼 random stagger") << QStringList{"px"};
        QTest::newRow("竖拼 1/2") << QStringList{"p_0"};
        QTest::newRow("横拼 1/4") << QStringList{"px", "p_2"};
    }
    void the_plan_shows_whole_and_cut_boards() {
        QFETCH(QStringList, clicks);
        click_all(clicks);
        QWidget* pic = control("Pic");
        // Only the inside of the sunken frame is grabbed, so the corner pixels checked below lie
        // in the margin, not on the border.
        const QImage image = pic->grab(pic->contentsRect()).toImage();
        int whole = 0;
        int cut = 0;
        // Counts pixels of exactly the whole and cut fills; the thresholds only require that both
        // kinds are clearly present.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                whole += c == whole_board;
                cut += c == cut_board;
            }
        }
        QVERIFY(whole > 1000);
        QVERIFY(cut > 100);
        // The 200 mm margin around the room shows the background.
        QCOMPARE(image.pixelColor(1, 1), grey);
        QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2), grey);
    }

    void the_plan_is_redrawn_on_every_change() {
        QWidget* pic = control("Pic");
        const QImage before = pic->grab().toImage();
        // Any edit of the room width must change the plan's pixels.
        QTest::keyClicks(text_box("Text_W"), "5");
        QVERIFY(pic->grab().toImage() != before);
    }

    // A dotted rectangle just inside the sunken border, over the plan: it goes
    // with the focus and leaves the plan's pixels as they were.
    void the_plan_shows_a_focus_mark_while_it_has_the_focus() {
        QWidget* pic = control("Pic");
        const QImage without = pic->grab().toImage();
        QTest::mouseClick(text_box("Text_L"), Qt::LeftButton);
        // At most 20 Tabs are pressed, so a tab order that never reaches Pic fails the comparison
        // below instead of looping.
        for (int tabs = 0; focused() != pic && tabs < 20; ++tabs) {
            QTest::keyClick(focused(), Qt::Key_Tab);
        }
        QCOMPARE(focused_name(), QString("Pic"));
        const QImage with = pic->grab().toImage();

        const QRect mark = pic->contentsRect();
        int on_mark = 0;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                // Only pixels that differ from the unfocused image are examined, and each must lie
                // on the edge of the contents rectangle.
                if (with.pixel(x, y) == without.pixel(x, y)) {
                    continue;
                }
                const bool on_edge =
                    x == mark.left() || x == mark.right() || y == mark.top() || y == mark.bottom();
                QVERIFY2(mark.contains(x, y) && on_edge,
                         qPrintable(QString("%1,%2").arg(x).arg(y)));
                ++on_mark;
            }
        }
        // Dotted: every other pixel of the rectangle.
        const int outline = 2 * (mark.width() + mark.height()) - 4;
        QVERIFY2(on_mark >= outline / 2 - 2 && on_mark <= outline / 2 + 2,
                 qPrintable(QString("%1 of %2").arg(on_mark).arg(outline)));

        QTest::keyClick(focused(), Qt::Key_Tab);
        QVERIFY(focused() != pic);
        // Losing the focus must restore the image exactly.
        QCOMPARE(pic->grab().toImage(), without);
    }

    // Too long for its cell, a result shows its beginning, left-aligned, and
    // ends in "…". The label keeps the whole text; it is also the tooltip and
    // what a screen reader reads.
    void a_long_result_shows_its_beginning_data() {
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("text");
        // A room 1,000,000 m on a side gives texts too long for the area, board and sheet cells,
        // and the long fractional length gives one too long for the length cell.
        QTest::newRow("huge room: floor area") << "1000000"
                                               << "1000000"
                                               << "a1"
                                               << "999999980000.09 平方";
        QTest::newRow("huge room: boards") << "1000000"
                                           << "1000000"
                                           << "b1"
                                           << " 11567379757086 块";
        QTest::newRow("huge room: sheets") << "1000000"
                                           << "1000000"
                                           << "e1"
                                           << " 335931194572 张";
        QTest::newRow("long fractional room length: trim") << "31.7317890123455"
                                                           << "4.6"
                                                           << "d1"
                                                           << " 71.913578024691 米";
    }
    void a_long_result_shows_its_beginning() {
        QFETCH(QString, length);
        QFETCH(QString, width);
        QFETCH(QString, cell);
        QFETCH(QString, text);
        for (const auto& [name, value] :
             {std::pair{"Text_L", length}, std::pair{"Text_W", width}}) {
            QLineEdit* box = text_box(name);
            // Each box is replaced whole by the row's value.
            box->selectAll();
            QTest::keyClicks(box, value);
        }
        auto* label = control<QLabel>(cell);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->toolTip(), text);
        // The whole text stays in the label, its tooltip and its accessible name, though only part
        // of it is drawn.
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), text);

        const QRect inside = label->contentsRect();
        // Ink is taken as pixels of exactly the text colour within the label's inside.
        const ink_mask shown =
            ink_of(label->grab(inside).toImage(), label->palette().color(QPalette::WindowText));
        const auto [first, last] = inked_columns(shown);
        // Left-aligned, the left half shows the text's beginning as the whole
        // text begins: the sign's space, the leading digits.
        const ink_mask whole = ink_alone(label, text);
        QCOMPARE(first, inked_columns(whole).first);
        // The left half of the inside must match the unelided rendering column for column.
        QVERIFY(columns(shown, 0, inside.width() / 2) == columns(whole, 0, inside.width() / 2));
        // The last glyph is the ellipsis.
        const ink_mask dots = ink_alone(label, "…");
        const auto [dots_first, dots_last] = inked_columns(dots);
        // The ellipsis glyph's inked width, for example 10 for ink from column 2 to 11; the same
        // number of columns, ending at the cell's last inked column, must match it.
        const int dots_width = dots_last - dots_first + 1;
        QVERIFY(columns(shown, last - dots_width + 1, dots_width) ==
                columns(dots, dots_first, dots_width));
    }

    void a_result_that_fits_stays_centred() {
        auto* label = control<QLabel>("a1");
        QCOMPARE(label->text(), opening_row[0]);
        const QRect inside = label->contentsRect();
        const auto [first, last] = inked_columns(
            ink_of(label->grab(inside).toImage(), label->palette().color(QPalette::WindowText)));
        // More than two blank columns on the left, and blank margins on the two sides within 2
        // pixels of each other.
        QVERIFY(first > 2);
        QVERIFY2(std::abs(first - (inside.width() - 1 - last)) <= 2,
                 qPrintable(QString("%1 blank on the left, %2 on the right")
                                .arg(first)
                                .arg(inside.width() - 1 - last)));
    }

    void the_result_frame_keeps_its_own_colour() {
        // The result frame's colour at (4, 30) must differ from the window grey by at least 16 on
        // some channel.
        const QColor frame = pixel(control("Frame6"), {4, 30});
        QVERIFY(colour_distance(frame, grey) >= 16);
        // The column headers and captions in that frame show the frame's colour as their
        // background.
        for (const char* name : {"Label4", "Label6", "Label7", "Label15", "Label16", "Label41"}) {
            QCOMPARE(cell_colour(control(name)), frame);
        }
    }

    void the_title_is_blue() {
        const QImage title = control("Label14")->grab().toImage();
        bool blue = false;
        for (int y = 0; y < title.height() && !blue; ++y) {
            for (int x = 0; x < title.width() && !blue; ++x) {
                const QColor c = title.pixelColor(x, y);
                // Any single strongly blue pixel, with little red and green, is enough.
                blue = c.blue() > 200 && c.red() < 100 && c.green() < 100;
            }
        }
        QVERIFY(blue);
    }

    void song_font_controls_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"Label14", "Y_text", "X_text", "Label1", "Text_L", "Label2", "Text_W", "Label9",
              "Text_door", "Label6", "Label7", "Label15", "Label16", "Label41"}) {
            QTest::newRow(name) << name;
        }
    }
    void song_font_controls() {
        QFETCH(QString, name);
        // Each of these controls uses a 10.5 point font.
        QCOMPARE(control(name)->font().pointSizeF(), 10.5);
    }

    // On a screen of one device pixel per pixel the Song text is drawn as
    // classic Windows draws "宋体": every pixel of it is either the background
    // or the text colour, no grey in between.
    void the_song_text_is_pixel_sharp_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"Frame2", "Frame5", "Frame1", "Frame3", "Frame6"}) {
            QTest::newRow(qPrintable(QString("%1 caption, 9 points").arg(name))) << name;
        }
        QTest::newRow("a1, a result cell") << "a1";
        QTest::newRow("Label6, a column header at 10.5 points") << "Label6";
        QTest::newRow("Label1, a room caption at 10.5 points") << "Label1";
    }
    void the_song_text_is_pixel_sharp() {
        QFETCH(QString, name);
        QWidget* widget = control(name);
        // The check only holds at one device pixel per pixel, so a scaled screen fails here first.
        QCOMPARE(widget->devicePixelRatioF(), 1.0);
        const text_pixels text = text_pixels_in(widget, text_area(widget));
        // The text area must hold no grey pixels and more than 20 inked ones.
        QCOMPARE(text.greys, 0);
        QVERIFY(text.ink > 20);
    }

    // Each control's font names one installed family, found once: drawing
    // never searches past an absent "SimSun" again.
    void every_font_names_one_installed_family() {
        const QStringList installed = QFontDatabase::families();
        // Every widget in the window is checked, containers included.
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            const QStringList families = widget->font().families();
            // Exactly one family, and an installed one, is required, so drawing has no list to
            // fall back through.
            QVERIFY2(families.size() == 1 && installed.contains(families.front()),
                     qPrintable(widget->objectName() + ": " + families.join(", ")));
        }
    }

    void every_text_has_its_glyphs() {
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // Labels, buttons, group boxes and line edits give their text; any other widget is
            // checked with an empty text and passes.
            QString text;
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                text = label->text();
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                text = button->text();
            } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
                text = box->title();
            } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                text = edit->text();
            }
            const QFontMetrics metrics(widget->font());
            for (const QChar c : text) {
                // Spaces are not checked, since they need no visible glyph.
                QVERIFY2(c.isSpace() || metrics.inFont(c),
                         qPrintable(widget->objectName() + ": " + text));
            }
        }
    }

    // Every control lies inside its frame's border as drawn, below the line
    // the caption sits on. The border is found from the pixels, scanning in
    // from each side along a column and a row that no control covers.
    void no_control_crosses_a_frame_border_data() {
        QTest::addColumn<QString>("frame");
        for (const char* name : {"Frame1", "Frame2", "Frame3", "Frame5", "Frame6"}) {
            QTest::newRow(name) << name;
        }
    }
    void no_control_crosses_a_frame_border() {
        QFETCH(QString, frame);
        auto* box = control<QGroupBox>(frame);
        const QImage image = box->grab().toImage();
        // The top-right corner pixel is taken as the background, which lies outside the drawn
        // border.
        const QColor background = image.pixelColor(image.width() - 1, 0);
        // The scan column and row lie 8 pixels in from the right and bottom edges.
        const int column = image.width() - 8;
        const int row = image.height() - 8;
        const auto first_line = [&](QPoint from, QPoint step) {
            // Steps from the image edge while the pixels are background; a line of background all
            // the way ends one step outside the image.
            QPoint at = from;
            while (image.rect().contains(at) && image.pixelColor(at) == background) {
                at += step;
            }
            return at;
        };
        const int top = first_line({column, 0}, {0, 1}).y();
        const int bottom = first_line({column, image.height() - 1}, {0, -1}).y();
        const int left = first_line({0, row}, {1, 0}).x();
        const int right = first_line({image.width() - 1, row}, {-1, 0}).x();
        // The caption sits above the top border line, so that line never starts at row 0.
        QVERIFY(top > 0);
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect r = child->geometry();
            // The comparisons are strict, so a child touching a border line fails too.
            QVERIFY2(r.top() > top && r.bottom() < bottom && r.left() > left && r.right() < right,
                     qPrintable(QString("%1 at %2,%3 %4x%5; border top %6 bottom %7")
                                    .arg(child->objectName())
                                    .arg(r.x())
                                    .arg(r.y())
                                    .arg(r.width())
                                    .arg(r.height())
                                    .arg(top)
                                    .arg(bottom)));
        }
    }
};

// QTEST_MAIN supplies main, creating the QApplication and running every test slot; the moc file
// included below holds the code Q_OBJECT needs for a class defined in this file.
QTEST_MAIN(main_window_test)
#include "main_window_test.moc"
