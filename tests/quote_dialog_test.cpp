// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The quote sheet as a person reaches it from the window: Ctrl+P, the tool
// button and the context menus; the dialog's fields, preview, copy, export
// and remembered terms; Qt's own menus in Chinese; and inputs given before
// the window opens. Controls are found by object name, as a person sees them.
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/language.h"
#include "pricing/pattern_table.h"
#include "window/look.h"
#include "window/main_window.h"

namespace {

const QColor refused_pink{255, 210, 210};

QWidget* focused() {
    return QApplication::focusWidget();
}

// The first modal dialog of the given kind once it is up, then what to do
// with it; the watch ends with the returned object.
template <class Dialog> std::unique_ptr<QTimer> when_shown(std::function<void(Dialog*)> act) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(20);
    QObject::connect(timer.get(), &QTimer::timeout, qApp, [timer = timer.get(), act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            act(dialog);
        }
    });
    timer->start();
    return timer;
}

QString pdf_text(const QString& path) {
    QProcess process;
    process.start("pdftotext", {"-layout", path, "-"});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class quote_dialog_test : public QObject {
    Q_OBJECT

    std::unique_ptr<main_window> window;
    QTemporaryDir folder;

    template <class Widget = QWidget> Widget* control(const QString& name) const {
        return window->findChild<Widget*>(name);
    }
    QDialog* dialog() const { return window->findChild<QDialog*>("QuoteDialog"); }
    template <class Widget = QLineEdit> Widget* field(const QString& name) const {
        return dialog()->findChild<Widget*>(name);
    }

    // Opens the dialog with Ctrl+P, as from the room length box.
    QDialog* open_dialog() const {
        window->activateWindow(); // as the window manager does when a dialog closes
        if (!QTest::qWaitForWindowActive(window.get())) {
            return nullptr;
        }
        QTest::keyClick(control("Text_L"), Qt::Key_P, Qt::ControlModifier);
        if (!QTest::qWaitFor([this] { return dialog() && dialog()->isVisible(); })) {
            return nullptr;
        }
        return dialog();
    }
    void close_dialog() const {
        if (QDialog* d = dialog()) {
            d->findChild<QPushButton*>("close")->click();
            QVERIFY(QTest::qWaitFor([this] { return !dialog(); }));
        }
    }
    // Types into a field as a person does: select all, delete, then the keys,
    // or for Chinese what the input method commits.
    static void type_into(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(field, c.toLatin1());
            } else {
                QInputMethodEvent committed;
                committed.setCommitString(c);
                QApplication::sendEvent(field, &committed);
            }
        }
    }
    QImage preview_picture() const {
        QApplication::processEvents();
        return field<QPrintPreviewWidget>("preview")->grab().toImage();
    }
    // Exports through the dialog's save dialog into path; returns the text
    // of any warning shown.
    QString export_to(const QString& path) const {
        QString warning;
        const auto save = when_shown<QFileDialog>([path](QFileDialog* files) {
            // Typed into the name box, as a person does, then saved.
            files->findChild<QLineEdit*>("fileNameEdit")->setText(path);
            static_cast<QDialog*>(files)->accept();
        });
        const auto answer = when_shown<QMessageBox>([&warning](QMessageBox* box) {
            warning = box->text();
            box->accept();
        });
        field<QPushButton>("export_pdf")->click();
        return warning;
    }

  private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        speak_chinese(*qApp);
        apply_look(*qApp);
    }

    void init() {
        QSettings().clear();
        window = std::make_unique<main_window>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup() {
        close_dialog();
        window.reset();
    }

    void ctrl_p_opens_the_dialog_from_any_control_data() {
        QTest::addColumn<QString>("from");
        QTest::newRow("room length box") << "Text_L";
        QTest::newRow("custom width box") << "X_text";
        QTest::newRow("selected length radio") << "Rr_0";
        QTest::newRow("pattern radio") << "p1";
        QTest::newRow("plan") << "Pic";
    }
    void ctrl_p_opens_the_dialog_from_any_control() {
        QFETCH(QString, from);
        QWidget* start = control(from);
        start->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focused(), start);
        QTest::keyClick(start, Qt::Key_P, Qt::ControlModifier);
        QTRY_VERIFY(dialog() && dialog()->isVisible());
        QCOMPARE(dialog()->windowTitle(), QString("报价单"));
        QCOMPARE(dialog()->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog()->parentWidget(), window.get());
    }

    void quote_button_sits_in_the_free_strip_and_takes_no_tab_stop() {
        auto* button = control<QToolButton>("Quote");
        QVERIFY(button);
        QCOMPARE(button->toolTip(), QString("打印报价单 (Ctrl+P)"));
        QCOMPARE(button->accessibleName(), QString("打印报价单"));
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        // Right of the title, above the plan, clear of every other control.
        QVERIFY(button->geometry().left() >= control("Label14")->geometry().right());
        QVERIFY(button->geometry().bottom() < control("Pic")->geometry().top());
        for (QWidget* other : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != button) {
                QVERIFY2(!other->geometry().intersects(button->geometry()),
                         qPrintable(other->objectName()));
            }
        }
        // A whole Tab cycle never stops on it.
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            QVERIFY(focused() != button);
        }
        QWidget* before = focused();
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(dialog() && dialog()->isVisible());
        close_dialog();
        window->activateWindow(); // as the window manager does
        QTRY_COMPARE(focused(), before);
    }

    void right_click_on_plan_and_grid_offers_quote_and_copy_data() {
        QTest::addColumn<QString>("on");
        QTest::newRow("plan") << "Pic";
        QTest::newRow("result cell") << "c3";
        QTest::newRow("column header") << "Label7";
        QTest::newRow("pattern radio") << "p_1";
    }
    void right_click_on_plan_and_grid_offers_quote_and_copy() {
        QFETCH(QString, on);
        QWidget* target = control(on);
        const QPoint at(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = window->findChild<QMenu*>("quote_menu")) && menu->isVisible());
        QStringList texts;
        for (QAction* action : menu->actions()) {
            texts << action->text();
        }
        QCOMPARE(texts, (QStringList{"打印报价单…", "复制结果"}));
        QApplication::clipboard()->clear();
        menu->actions()[1]->trigger();
        QVERIFY(QApplication::clipboard()->text().startsWith("选用\t错缝方式\t地板面积"));
        menu->close();
    }

    void copy_puts_the_table_as_text_and_html() {
        QVERIFY(open_dialog());
        type_into(field("pack_size"), "20");
        type_into(field("spare_percent"), "5");
        type_into(field("unit_price"), "120");
        QApplication::clipboard()->clear();
        field<QPushButton>("copy")->click();
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        QCOMPARE(
            copied->text(),
            QString(
                "选用\t错缝方式\t地板面积\t地板数量\t地板利用率\t压边条长度\t木工板用量"
                "\t包数\t余料(块)\t金额(元)\n"
                "●\t随机错缝\t30.78 平方\t 356 块\t99.78%\t 21.85 米\t 11 张\t19\t24\t3942.12\n"
                "\t1/2 错缝\t31.81 平方\t 368 块\t96.52%\t 21.85 米\t 11 张\t20\t32\t4149.60\n"
                "\t1/3 错缝\t32.51 平方\t 376 块\t94.47%\t 21.85 米\t 11 张\t20\t24\t4149.60\n"
                "\t1/4 错缝\t31.81 平方\t 368 块\t96.52%\t 21.85 米\t 11 张\t20\t32\t4149.60\n"));
        QVERIFY(copied->hasHtml());
        const QString table = copied->html();
        QVERIFY(table.contains("<table"));
        QCOMPARE(table.count("<tr"), 5);
        QVERIFY(table.contains("<td style=\"white-space:pre\">3942.12</td>"));
    }

    void preview_follows_every_field_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("job name") << "job_name"
                                  << "王女士 新居";
        QTest::newRow("pack size") << "pack_size"
                                   << "20";
        QTest::newRow("price") << "unit_price"
                               << "120";
    }
    void preview_follows_every_field() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QVERIFY(open_dialog());
        const QImage before = preview_picture();
        type_into(field(name), text);
        QTRY_VERIFY(preview_picture() != before);
    }

    void refused_value_is_marked_and_counts_as_none_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative pack size") << "pack_size"
                                            << "-3";
        QTest::newRow("fractional pack size") << "pack_size"
                                              << "2.5";
        QTest::newRow("spare over 100") << "spare_percent"
                                        << "101";
        QTest::newRow("price with a unit") << "unit_price"
                                           << "120元";
        QTest::newRow("price with three decimals") << "unit_price"
                                                   << "1.005";
        QTest::newRow("price too large") << "unit_price"
                                         << "1000001";
    }
    void refused_value_is_marked_and_counts_as_none() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QVERIFY(open_dialog());
        type_into(field("pack_size"), "20");
        type_into(field("unit_price"), "120");
        QLineEdit* refused = field(name);
        type_into(refused, text);
        // Right of the text, inside the frame.
        QCOMPARE(refused->grab().toImage().pixelColor(refused->width() - 5, refused->height() / 2),
                 refused_pink);
        QVERIFY(!refused->toolTip().isEmpty());
        QCOMPARE(field<QLabel>("refusals")->text(), refused->toolTip());

        const QString path = folder.filePath(name + QTest::currentDataTag() + ".pdf");
        QCOMPARE(export_to(path), QString());
        const QString sheet = pdf_text(path);
        QVERIFY(sheet.contains("地板用量报价单"));
        QCOMPARE(sheet.contains("金额(元)"), name != "unit_price");
        QCOMPARE(sheet.contains("包数"), name != "pack_size");

        // Put right, the mark goes.
        type_into(refused, "10");
        QVERIFY(refused->toolTip().isEmpty());
        QVERIFY(field<QLabel>("refusals")->text().isEmpty());
    }

    void export_writes_the_whole_sheet() {
        QVERIFY(open_dialog());
        type_into(field("job_name"), "张先生 新房");
        type_into(field("pack_size"), "20");
        type_into(field("spare_percent"), "5");
        type_into(field("unit_price"), "120");
        const QString path = folder.filePath("quote.pdf");
        QCOMPARE(export_to(path), QString());
        const QString sheet = pdf_text(path);
        for (const char* expected :
             {"地板用量报价单", "张先生 新房", "6.7", "4.6", "95", "910", "竖拼", "30.78 平方",
              "356 块", "99.78%", "21.85 米", "11 张", "包数", "余料(块)", "金额(元)", "3942.12",
              "4149.60", "裁切表"}) {
            QVERIFY2(sheet.contains(expected), qPrintable(expected));
        }
    }

    void export_failure_says_where_and_why() {
        QVERIFY(open_dialog());
        // No one, root included, may create a file there.
        const QString path = "/proc/ostrivane-quote.pdf";
        const QString warning = export_to(path);
        QVERIFY2(warning.contains(path), qPrintable(warning));
        QVERIFY(warning.split('\n').value(1).size() > 0); // the reason
        QVERIFY(!QFile::exists(path));
    }

    void default_file_name_comes_from_job_name_and_date() {
        QVERIFY(open_dialog());
        type_into(field("job_name"), "../李/工程:1");
        QString proposed;
        const auto look = when_shown<QFileDialog>([&proposed](QFileDialog* files) {
            proposed = files->selectedFiles().value(0);
            files->reject();
        });
        field<QPushButton>("export_pdf")->click();
        // Nothing of the name leads out of the folder the dialog proposes.
        QCOMPARE(QFileInfo(proposed).fileName(),
                 QString("李_工程_1_%1.pdf").arg(QDate::currentDate().toString("yyyy-MM-dd")));
    }

    void print_opens_the_system_print_dialog_in_chinese() {
        QVERIFY(open_dialog());
        QString title;
        const auto look = when_shown<QDialog>([&title](QDialog* print) {
            if (print->objectName() == "print_dialog") {
                title = print->windowTitle();
                print->reject();
            }
        });
        field<QPushButton>("print")->click();
        QCOMPARE(title, QString("打印"));
    }

    void terms_are_remembered_between_runs_but_not_the_job_name() {
        QVERIFY(open_dialog());
        type_into(field("job_name"), "张先生");
        type_into(field("pack_size"), "20");
        type_into(field("spare_percent"), "5.5");
        type_into(field("unit_price"), "120.25");
        close_dialog();
        QVERIFY(open_dialog());
        QCOMPARE(field("job_name")->text(), QString());
        QCOMPARE(field("pack_size")->text(), QString("20"));
        QCOMPARE(field("spare_percent")->text(), QString("5.5"));
        QCOMPARE(field("unit_price")->text(), QString("120.25"));
    }

    void garbage_in_the_settings_reads_as_none_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("text") << QVariant("abc");
        QTest::newRow("negative") << QVariant("-5");
        QTest::newRow("huge") << QVariant("1e400");
        QTest::newRow("list") << QVariant(QStringList{"1", "2"});
    }
    void garbage_in_the_settings_reads_as_none() {
        QFETCH(QVariant, stored);
        for (const char* key : {"quote/pack_size", "quote/spare_percent", "quote/unit_price"}) {
            QSettings().setValue(key, stored);
        }
        QVERIFY(open_dialog());
        for (const char* name : {"pack_size", "spare_percent", "unit_price"}) {
            QCOMPARE(field(name)->text(), QString());
        }
        QVERIFY(field<QLabel>("refusals")->text().isEmpty());
    }

    void text_box_menu_speaks_chinese() {
        std::unique_ptr<QMenu> menu(control<QLineEdit>("Text_L")->createStandardContextMenu());
        QStringList texts;
        for (QAction* action : menu->actions()) {
            texts << action->text();
        }
        const QString all = texts.join(' ');
        QVERIFY2(all.contains("复制") && all.contains("粘贴"), qPrintable(all));
        QVERIFY2(!all.contains("Copy") && !all.contains("Paste") && !all.contains("Undo"),
                 qPrintable(all));
    }

    void inputs_given_before_opening_are_typed_in_data() {
        QTest::addColumn<QString>("board_width");
        QTest::addColumn<QString>("board_length");
        QTest::addColumn<QString>("width_radio");
        QTest::addColumn<QString>("length_radio");
        QTest::newRow("presets select their radios") << "125"
                                                     << "600"
                                                     << "Ll_2"
                                                     << "Rr_3";
        QTest::newRow("other sizes select the custom radios") << "100"
                                                              << "1200"
                                                              << "Le"
                                                              << "Re";
        QTest::newRow("unreadable size falls back as typed") << "abc"
                                                             << "910"
                                                             << "Le"
                                                             << "Rr_0";
    }
    void inputs_given_before_opening_are_typed_in() {
        QFETCH(QString, board_width);
        QFETCH(QString, board_length);
        QFETCH(QString, width_radio);
        QFETCH(QString, length_radio);
        window = std::make_unique<main_window>();
        typed_inputs typed;
        typed.room_length = "5";
        typed.board_width = board_width.toStdString();
        typed.board_length = board_length.toStdString();
        typed.horizontal = true;
        typed.pattern = 3;
        window->type(typed);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        QCOMPARE(control<QLineEdit>("Text_L")->text(), QString("5"));
        QCOMPARE(control<QLineEdit>("X_text")->text(), board_width);
        QCOMPARE(control<QLineEdit>("Y_text")->text(), board_length);
        QVERIFY(control<QRadioButton>(width_radio)->isChecked());
        QVERIFY(control<QRadioButton>(length_radio)->isChecked());
        QVERIFY(control<QRadioButton>("px")->isChecked());
        QVERIFY(control<QRadioButton>("p_1")->isChecked());
        QCOMPARE(focused(), control("Text_L"));
        // The 1/3 row holds the estimate of what was typed.
        const auto expected = tabulate(typed_over(typed, opening_inputs()), {}).rows[2].texts;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const QString cell = QString("%1%2").arg(QChar('a' + static_cast<char>(i))).arg(3);
            QCOMPARE(control<QLabel>(cell)->text(), QString::fromStdString(expected[i]));
        }
    }

    void terms_given_before_opening_fill_the_dialog() {
        QSettings().setValue("quote/pack_size", "30");
        window->preset_quote({20, std::nullopt, 99.5, QString("王女士"), {}, std::nullopt});
        QVERIFY(open_dialog());
        QCOMPARE(field("pack_size")->text(), QString("20"));
        QCOMPARE(field("unit_price")->text(), QString("99.5"));
        QCOMPARE(field("job_name")->text(), QString("王女士"));
        close_dialog();
        QCOMPARE(QSettings().value("quote/pack_size").toString(), QString("30"));
    }
};

QTEST_MAIN(quote_dialog_test)
#include "quote_dialog_test.moc"
