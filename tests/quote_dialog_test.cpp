// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The quote sheet as a person reaches it from the window: Ctrl+P, the tool
// button and the context menus; the dialog's fields, preview, copy, export
// and remembered terms; Qt's own menus in Chinese; and inputs given before
// the window opens. Controls are found by object name, as a person sees them.
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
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
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>

#include "app/language.h"
#include "look/look.h"
#include "pricing/pattern_table.h"
#include "side_windows/quote_dialog.h"
#include "side_windows/sheet_preview.h"
#include "window/main_window.h"

namespace {

const QColor refused_pink{255, 210, 210};

// Returns the widget that has keyboard focus across the whole application, or null when no widget
// has it; tests compare it with a control they have found to see where focus is.
QWidget* focused() {
    return QApplication::focusWidget();
}

// The first modal dialog of the given kind once it is up, then what to do
// with it; the watch ends with the returned object.
template <class Dialog> std::unique_ptr<QTimer> when_shown(std::function<void(Dialog*)> act) {
    // Polls the active modal widget every 20 ms instead of waiting for a signal, because a dialog
    // opened with exec runs its own nested event loop and this timer's slot still fires inside it.
    // The caller must keep the returned pointer alive until the dialog has been handled;
    // destroying the timer disconnects the slot and ends the watch.
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(20);
    // The lambda holds a raw pointer to the timer, which stays valid because the connection dies
    // with the timer that the unique_ptr owns.
    QObject::connect(timer.get(), &QTimer::timeout, qApp, [timer = timer.get(), act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            // Stopping before act makes act run only for the first matching dialog, even when act
            // opens another nested loop during which the timer would fire again.
            timer->stop();
            act(dialog);
        }
    });
    timer->start();
    return timer;
}

// Runs of blanks, the ideographic space too, made one.
QString squeezed(QString text) {
    return text.replace(QChar(0x3000), ' ').simplified();
}

// Runs pdftotext with the file as input and "-" as output, so the text arrives on standard output;
// "-layout" keeps each table row's cells on one line. If the tool is missing or takes longer than
// 30 s, the result is whatever was read, possibly empty, and the caller's contains checks then
// fail.
QString pdf_text(const QString& path, const QStringList& options = {"-layout"}) {
    QProcess process;
    process.start("pdftotext", options + QStringList{path, "-"});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the page count from the "Pages:" line that pdfinfo prints; returns 0 when that line is
// absent, for example when the tool cannot run.
int pdf_pages(const QString& path) {
    QProcess process;
    process.start("pdfinfo", {path});
    process.waitForFinished(30000);
    const auto match = QRegularExpression(R"(Pages:\s+(\d+))")
                           .match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

// Counts the times a widget is shown.
class shows_seen final : public QObject {
  public:
    // Raised once per Show event; the filter never swallows an event, because it hands each one on
    // to the base class.
    int count = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        count += event->type() == QEvent::Show ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

// Each test gets a fresh main window and empty settings from init; the temporary folder lasts for
// the whole run, so each test writes to its own file name.
class quote_dialog_test : public QObject {
    Q_OBJECT

    std::unique_ptr<main_window> window;
    QTemporaryDir folder;

    // Searches the window's whole widget tree by object name; returns null if no child has that
    // name or if it is not of the requested type.
    template <class Widget = QWidget> Widget* control(const QString& name) const {
        return window->findChild<Widget*>(name);
    }
    // Null when no dialog is open, since close_dialog waits until this lookup fails before it
    // returns.
    QDialog* dialog() const { return window->findChild<QDialog*>("QuoteDialog"); }
    template <class Widget = QLineEdit> Widget* field(const QString& name) const {
        return dialog()->findChild<Widget*>(name);
    }

    // Opens the dialog with Ctrl+P, as from the room length box.
    QDialog* open_dialog() const {
        // The shortcut goes to the focused control of the active window, so the window is
        // activated first; on either timeout this returns null, and callers wrap it in QVERIFY.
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
    // Clicks the dialog's own "close" button and waits until the window no longer holds the
    // dialog. The QVERIFY inside leaves only this helper, so a test that calls it goes on after a
    // failure.
    void close_dialog() const {
        if (QDialog* d = dialog()) {
            d->findChild<QPushButton*>("close")->click();
            QVERIFY(QTest::qWaitFor([this] { return !dialog(); }));
        }
    }
    // Types into a field as a person does: select all, delete, then the keys,
    // or for Chinese what the input method commits.
    static void type_into(QLineEdit* field, const QString& text) {
        // Select all and then Delete empties the field, so the typed text replaces what was there;
        // typing "" leaves the field empty.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        for (const QChar c : text) {
            // Characters below 0x80 are sent as key clicks; any other character, such as Chinese
            // or full-width digits, cannot be keyed this way and is sent as text that an input
            // method commits.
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
        // Lets pending field edits reach the preview before waiting, up to 10 s, for it to report
        // settled.
        QApplication::processEvents();
        auto* preview = field<sheet_preview>("preview");
        if (!QTest::qWaitFor([preview] { return preview->settled(); }, 10'000)) {
            return {}; // no picture: whatever it is compared with differs
        }
        return preview->grab().toImage();
    }
    // Exports through the dialog's save dialog into path, confirming that an
    // existing one be replaced; returns the text of any warning shown.
    QString export_to(const QString& path) const {
        // Two watchers run during one export. The first fills in the file dialog and accepts it.
        // The second, a local timer that runs until this helper returns, answers every message
        // box: it clicks Yes where the box has one, which covers the question about replacing a
        // file, and otherwise keeps the box's text as the warning.
        QString warning;
        const auto save = when_shown<QFileDialog>([path](QFileDialog* files) {
            // Typed into the name box, as a person does, then saved.
            files->findChild<QLineEdit*>("fileNameEdit")->setText(path);
            static_cast<QDialog*>(files)->accept();
        });
        QTimer boxes;
        boxes.setInterval(20);
        QObject::connect(&boxes, &QTimer::timeout, qApp, [&warning] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                    yes->click();
                } else {
                    warning = box->text();
                    box->accept();
                }
            }
        });
        boxes.start();
        // The export goes on after the click; it is done once the dialog is no longer busy and no
        // file dialog or message box sits above it. After 30 s the helper returns "still busy",
        // which fails any comparison with an empty warning.
        field<QPushButton>("export_pdf")->click();
        // Written aside: done once the dialog has nothing left to do.
        auto* quote = static_cast<quote_dialog*>(dialog());
        if (!QTest::qWaitFor(
                [&] { return !quote->busy() && QApplication::activeModalWidget() == quote; },
                30'000)) {
            return "still busy";
        }
        // A short wait lets events queued at the end of the export run before the warning is read.
        QTest::qWait(50);
        return warning;
    }
    // Prints through the system's print dialog to a PDF file at path, with
    // the dialog's controls set by choose; returns the text of any warning.
    QString print_to(const QString& path, std::function<void(QPrintDialog*)> choose) const {
        // Same flow as export_to, but this watcher answers only the first message box, because
        // when_shown stops after one match.
        const auto print = when_shown<QPrintDialog>([path, choose](QPrintDialog* dialog) {
            dialog->findChild<QLineEdit*>("filename")->setText(path);
            choose(dialog);
            dialog->accept();
        });
        QString warning;
        const auto answer = when_shown<QMessageBox>([&warning](QMessageBox* box) {
            warning = box->text();
            box->accept();
        });
        field<QPushButton>("print")->click();
        auto* quote = static_cast<quote_dialog*>(dialog());
        if (!QTest::qWaitFor(
                [&] { return !quote->busy() && QApplication::activeModalWidget() == quote; },
                30'000)) {
            return "still busy";
        }
        QTest::qWait(50);
        return warning;
    }
    // The captions of the window's grid rows, top to bottom.
    QStringList grid_captions() const {
        // Sorted by on-screen height, so the list follows what a person sees rather than the order
        // of the object names.
        std::vector<QRadioButton*> rows;
        for (const char* name : {"p1", "p_0", "p_1", "p_2"}) {
            rows.push_back(control<QRadioButton>(name));
        }
        std::ranges::sort(rows, {}, [](QRadioButton* r) { return r->y(); });
        QStringList captions;
        for (QRadioButton* r : rows) {
            captions << r->text();
        }
        return captions;
    }

  private slots:
    void initTestCase() {
        // The Chinese translations and the look are installed once for the whole run, so Qt's own
        // dialogs and menus come up in Chinese in every test.
        QVERIFY(folder.isValid());
        speak_chinese(*qApp);
        apply_look(*qApp);
    }

    void init() {
        // Clearing the settings keeps terms remembered by one test out of the next;
        // terms_and_header_are_remembered_between_runs_the_job_name_for_the_run depends on
        // settings only within its own body.
        QSettings().clear();
        window = std::make_unique<main_window>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup() {
        // Closes any open dialog before the window that parents it is destroyed.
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
        // Focus can arrive after an event-loop turn, so QTRY_COMPARE retries until it lands.
        start->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focused(), start);
        QTest::keyClick(start, Qt::Key_P, Qt::ControlModifier);
        QTRY_VERIFY(dialog() && dialog()->isVisible());
        QCOMPARE(dialog()->windowTitle(), QString("报价单"));
        // A window-modal dialog parented to the main window blocks that window alone while the
        // dialog is open.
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
        // After the dialog closes and the window is activated again, focus must return to the
        // control that had it before the click, because the button takes no focus itself.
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
        // A synthetic mouse context-menu event at local point (5, 5), with the matching global
        // position, stands in for a right click.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        QMenu* menu = nullptr;
        // The menu is assigned inside the condition, so it holds the found menu once QTRY_VERIFY
        // succeeds.
        QTRY_VERIFY((menu = window->findChild<QMenu*>("quote_menu")) && menu->isVisible());
        QStringList texts;
        for (QAction* action : menu->actions()) {
            texts << action->text();
        }
        QCOMPARE(texts, (QStringList{"打印报价单…", "复制结果"}));
        QApplication::clipboard()->clear();
        // The second action copies the results; the clipboard is filled once that work finishes,
        // so the check retries.
        menu->actions()[1]->trigger();
        // Worked out aside: the window answers meanwhile.
        QTRY_VERIFY(QApplication::clipboard()->text().startsWith("选用\t错缝方式\t地板面积"));
        menu->close();
    }

    void copy_puts_the_table_as_text_and_html() {
        QVERIFY(open_dialog());
        // Worked example for the 1/2 row: 368 boards plus 5% spare is 386.4, rounded up to whole
        // packs of 20 gives 20 packs or 400 boards, which leaves 32 over. At 0.08645 m² a board
        // that is 34.58 m², and 34.58 × 120 is 4149.60. For the random row, 361 × 1.05 = 379.05,
        // so 19 packs, 380 boards and 3942.12.
        type_into(field("pack_size"), "20");
        type_into(field("spare_percent"), "5");
        type_into(field("unit_price"), "120");
        QApplication::clipboard()->clear();
        field<QPushButton>("copy")->click();
        QTRY_VERIFY(!QApplication::clipboard()->text().isEmpty());
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        QCOMPARE(copied->text(),
                 QString("选用\t错缝方式\t地板面积\t地板数量\t地板利用率\t压边条长度\t木工板用量"
                         "\t按图用料\t购买块数\t包数\t余料(块)\t购买面积(平方米)\t金额(元)\n"
                         // Bought by what each plan takes: 1/3 and random need more than
                         // their estimates, 380 and 361 boards.
                         "\t1/2 错缝\t31.81 平方\t368 块\t96.52%\t21.85 米\t11 张"
                         "\t368\t400\t20\t32\t34.58\t4149.60\n"
                         "\t1/3 错缝\t32.51 平方\t376 块\t94.47%\t21.85 米\t11 张"
                         "\t380\t400\t20\t20\t34.58\t4149.60\n"
                         "\t1/4 错缝\t31.81 平方\t368 块\t96.52%\t21.85 米\t11 张"
                         "\t368\t400\t20\t32\t34.58\t4149.60\n"
                         "●\t随机错缝\t30.78 平方\t356 块\t99.78%\t21.85 米\t11 张"
                         "\t361\t380\t19\t19\t32.851\t3942.12\n"
                         "\t省料铺法\t31.81 平方\t368 块\t96.52%\t21.85 米\t11 张"
                         "\t368\t400\t20\t32\t34.58\t4149.60\n"));
        QVERIFY(copied->hasHtml());
        const QString table = copied->html();
        QVERIFY(table.contains("<table"));
        // Six rows: one header row and one for each of the five layouts.
        QCOMPARE(table.count("<tr"), 6);
        // The cell carries "white-space:pre", so a pasted figure keeps its spacing.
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
        QTest::newRow("minimum piece") << "min_piece"
                                       << "450";
    }
    void preview_follows_every_field() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QVERIFY(open_dialog());
        const QImage before = preview_picture();
        type_into(field(name), text);
        // The picture is grabbed again on each retry until it differs from the one taken before
        // typing.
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
        QTest::newRow("gap over 50 mm") << "gap"
                                        << "51";
        QTest::newRow("piece longer than the board") << "min_piece"
                                                     << "911";
        QTest::newRow("kerf to a hundredth") << "kerf"
                                             << "2.55";
    }
    void refused_value_is_marked_and_counts_as_none() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QVERIFY(open_dialog());
        // A valid pack size and price are typed first, so the data row's field is the only one
        // refused. The exported sheet then drops only the column that field feeds: a refused price
        // removes 金额, and a refused pack size removes 包数.
        type_into(field("pack_size"), "20");
        type_into(field("unit_price"), "120");
        QLineEdit* refused = field(name);
        type_into(refused, text);
        // Right of the text, inside the frame.
        QCOMPARE(refused->grab().toImage().pixelColor(refused->width() - 5, refused->height() / 2),
                 refused_pink);
        QVERIFY(!refused->toolTip().isEmpty());
        // The refusals label shows as plain text exactly what the refused field's tooltip says.
        QCOMPARE(QTextDocumentFragment::fromHtml(field<QLabel>("refusals")->text()).toPlainText(),
                 refused->toolTip());

        // The file name joins the field name and the data row's tag, so each row writes its own
        // file.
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
        // Among these texts are the job name, the figures of the random row (30.78 m², 356 boards,
        // 99.78%), the headings of the bought columns and both totals: 3942.12 for the chosen
        // pattern and 4149.60 for the others.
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
        // The warning's first line names the path, and its second line gives the reason.
        QVERIFY(warning.split('\n').value(1).size() > 0); // the reason
        QVERIFY(!QFile::exists(path));
    }

    void default_file_name_comes_from_job_name_and_date() {
        QVERIFY(open_dialog());
        // Each "/" and ":" becomes "_", and the leading ".." is dropped, so "../李/工程:1" becomes
        // "李_工程_1", followed by "_" and today's date. The file dialog is rejected, so nothing is
        // written.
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
        // The print dialog comes up once the figures are worked out; until
        // then the quote dialog itself may be the modal one.
        const auto look = when_shown<QPrintDialog>([&title](QPrintDialog* print) {
            title = print->windowTitle();
            print->reject();
        });
        field<QPushButton>("print")->click();
        QTRY_COMPARE(title, QString("打印"));
    }

    // The last text a term field took is kept when the dialog closes, not a
    // refused one typed after it; the job name is kept for the run only.
    void terms_and_header_are_remembered_between_runs_the_job_name_for_the_run() {
        QVERIFY(open_dialog());
        type_into(field("job_name"), "张先生");
        type_into(field("shop_name"), "鑫源地板");
        type_into(field("shop_phone"), "0571-8888 6666");
        type_into(field("pack_size"), "20");
        // "20块" is refused after "20" was taken, and "" after "120.25", so the dialog keeps 20 for
        // the pack size and an empty price.
        type_into(field("pack_size"), "20块");
        type_into(field("spare_percent"), "5.5");
        type_into(field("unit_price"), "120.25");
        type_into(field("unit_price"), "");
        type_into(field("min_offset"), "250");
        field<QComboBox>("layout")->setCurrentIndex(1);
        close_dialog();
        QVERIFY(open_dialog());
        QCOMPARE(field("job_name")->text(), QString("张先生"));
        QCOMPARE(field("pack_size")->text(), QString("20"));
        QCOMPARE(field("unit_price")->text(), QString());
        close_dialog();

        // A new window with the same settings stands for the next run; the job name must be gone
        // while the shop details and terms stay.
        window = std::make_unique<main_window>(); // the next run
        window->show();
        QVERIFY(open_dialog());
        QCOMPARE(field("job_name")->text(), QString());
        QCOMPARE(field("shop_name")->text(), QString("鑫源地板"));
        QCOMPARE(field("shop_phone")->text(), QString("0571-8888 6666"));
        QCOMPARE(field("pack_size")->text(), QString("20"));
        QCOMPARE(field("spare_percent")->text(), QString("5.5"));
        QCOMPARE(field("unit_price")->text(), QString());
        QCOMPARE(field("min_offset")->text(), QString("250"));
        QCOMPARE(field<QComboBox>("layout")->currentIndex(), 1);
        QVERIFY(field<QLabel>("refusals")->text().isEmpty());
    }

    // The saving layout is worked out aside: the dialog says so meanwhile,
    // and the sheet then details it board by board.
    void saving_layout_is_worked_out_aside_and_detailed() {
        QVERIFY(open_dialog());
        const QImage before = preview_picture();
        // Seen whenever it shows, however briefly: a quick layout may come
        // and go between two looks.
        shows_seen shows;
        // An event filter counts each Show event, because the label may appear and disappear
        // between two isVisible checks.
        field<QLabel>("computing")->installEventFilter(&shows);
        field<QComboBox>("layout")->setCurrentIndex(1);
        QTRY_VERIFY(shows.count > 0);
        QTRY_VERIFY(!field<QLabel>("computing")->isVisible());
        QTRY_VERIFY(preview_picture() != before);
        const QString path = folder.filePath("saving.pdf");
        QCOMPARE(export_to(path), QString());
        const QString sheet = pdf_text(path);
        QVERIFY(sheet.contains("铺设图（省料铺法，竖拼"));
        QVERIFY(sheet.contains("逐块预裁"));
    }

    void full_width_digits_of_an_input_method_are_taken() {
        QVERIFY(open_dialog());
        // Full-width digits and the full-width point arrive as input method commits and are read
        // as 20 and 5.5.
        type_into(field("pack_size"), "２０");
        type_into(field("spare_percent"), "５．５");
        QVERIFY(field<QLabel>("refusals")->text().isEmpty());
        const QString path = folder.filePath("full_width.pdf");
        QCOMPARE(export_to(path), QString());
        QVERIFY(squeezed(pdf_text(path)).contains("每包 20 块，备用 5.5%"));
    }

    // The preview and the printer do not share a page range.
    void printing_page_two_alone_leaves_the_preview_whole() {
        QVERIFY(open_dialog());
        auto* preview = field<sheet_preview>("preview");
        // The default job fills two pages, so printing page 2 alone must give a one-page PDF whose
        // footer still reads "第 2 页，共 2 页".
        QTRY_COMPARE(preview->page_count(), 2);
        const QString path = folder.filePath("page_two.pdf");
        const QString warning = print_to(path, [](QPrintDialog* print) {
            print->findChild<QRadioButton*>("printRange")->setChecked(true);
            print->findChild<QSpinBox*>("to")->setValue(2);
            print->findChild<QSpinBox*>("from")->setValue(2);
        });
        QCOMPARE(warning, QString());
        QCOMPARE(pdf_pages(path), 1);
        QVERIFY(pdf_text(path).contains("第 2 页，共 2 页"));

        // Typing again rebuilds the preview, which must still show both pages after the narrowed
        // print.
        const QImage before = preview_picture();
        type_into(field("job_name"), "王女士");
        QTRY_VERIFY(preview_picture() != before);
        QCOMPARE(preview->page_count(), 2);
    }

    // The print dialog knows the sheet's pages and refuses a range past them
    // itself; the sheet's own refusal is the printing test's.
    void print_dialog_keeps_the_range_within_the_sheet() {
        QVERIFY(open_dialog());
        int most = 0;
        QString refusal;
        // Declared outside the lambda so the nested watcher it creates stays alive after the
        // lambda returns, until the print dialog's own message box has come and gone.
        std::unique_ptr<QTimer> answer;
        const auto print = when_shown<QPrintDialog>([&](QPrintDialog* dialog) {
            // The spin box maximum is the sheet's page count, 2; the range "3-5" lies beyond it,
            // so accepting makes the print dialog raise its own box, which the nested watcher
            // answers before rejecting the print dialog.
            most = dialog->findChild<QSpinBox*>("to")->maximum();
            dialog->findChild<QRadioButton*>("pagesRadioButton")->setChecked(true);
            dialog->findChild<QLineEdit*>("pagesLineEdit")->setText("3-5");
            answer = when_shown<QMessageBox>([&refusal, dialog](QMessageBox* box) {
                refusal = box->text();
                box->accept();
                dialog->reject();
            });
            dialog->accept();
        });
        field<QPushButton>("print")->click();
        QTRY_COMPARE(most, 2);
        QTRY_VERIFY(!refusal.isEmpty());
    }

    void path_that_is_no_regular_file_is_refused_in_chinese() {
        QVERIFY(open_dialog());
        const QString pipe = folder.filePath("pipe.pdf");
        // mkfifo creates a named pipe at the chosen path; the export must refuse it and leave it a
        // pipe, as the stat check at the end confirms.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        const QString warning = export_to(pipe);
        QVERIFY2(warning.contains(pipe) && warning.contains("不是普通文件"), qPrintable(warning));
        const QString reason = warning.section('\n', 1);
        // The reason may hold no run of three lowercase Latin letters, so no English system
        // message appears in it.
        QVERIFY2(!reason.contains(QRegularExpression("[a-z]{3}")), qPrintable(reason));
        struct stat status {};
        QCOMPARE(stat(QFile::encodeName(pipe).constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    }

    // What the shop sets once heads every sheet; each quote exported takes
    // the next number.
    void shop_header_and_quote_number_print_and_the_number_moves_on() {
        QVERIFY(open_dialog());
        type_into(field("shop_name"), "鑫源地板商行");
        type_into(field("shop_address"), "杭州市西湖区文三路 88 号");
        type_into(field("shop_phone"), "0571-8888 6666");
        // The sheet prints number 41; after the export the spin box moves on to 42, and closing
        // the dialog stores 42 under quote/next_number.
        field<QSpinBox>("quote_number")->setValue(41);
        field<QSpinBox>("valid_days")->setValue(15);
        const QString path = folder.filePath("header.pdf");
        QCOMPARE(export_to(path), QString());
        const QString sheet = squeezed(pdf_text(path));
        for (const QString& said :
             {QString("鑫源地板商行"), QString("地址：杭州市西湖区文三路 88 号"),
              QString("电话：0571-8888 6666"), QString("报价单号：41"),
              QString("有效期：15 天（至 %1）")
                  .arg(QDate::currentDate().addDays(15).toString("yyyy-MM-dd"))}) {
            QVERIFY2(sheet.contains(said), qPrintable(said + "\n" + sheet));
        }
        QCOMPARE(field<QSpinBox>("quote_number")->value(), 42);
        close_dialog();
        QCOMPARE(QSettings().value("quote/next_number").toLongLong(), 42);
    }

    // The four patterns top to bottom as the window's grid lists them, on
    // paper and on the clipboard.
    void sheet_lists_the_patterns_in_the_windows_order() {
        // The captions are in the window's top-to-bottom order; sorting a copy by where each
        // caption first appears in the PDF text must give the same order, and a caption missing
        // from the sheet (index -1) would sort first and break the match.
        const QStringList window_order = grid_captions();
        QCOMPARE(window_order.last(), QString("随机错缝"));
        QVERIFY(open_dialog());
        const QString path = folder.filePath("order.pdf");
        QCOMPARE(export_to(path), QString());
        const QString sheet = pdf_text(path);
        QStringList printed = window_order;
        std::ranges::sort(printed, {}, [&sheet](const QString& c) { return sheet.indexOf(c); });
        QCOMPARE(printed, window_order);

        field<QPushButton>("copy")->click();
        QStringList copied;
        for (const QString& line : QApplication::clipboard()->text().split('\n').mid(1, 4)) {
            copied << line.section('\t', 1, 1);
        }
        QCOMPARE(copied, window_order);
    }

    void garbage_in_the_settings_reads_as_none_data() {
        // Each value must be taken as no value: text, a negative number, a number too large for a
        // double, and a list.
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("text") << QVariant("abc");
        QTest::newRow("negative") << QVariant("-5");
        QTest::newRow("huge") << QVariant("1e400");
        QTest::newRow("list") << QVariant(QStringList{"1", "2"});
    }
    void garbage_in_the_settings_reads_as_none() {
        QFETCH(QVariant, stored);
        // All three term keys get the same stored value before the dialog reads them.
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
        // The standard context menu is created for the caller, who owns it, hence the unique_ptr.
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
        // A fresh window receives the typed inputs before it is shown, as when values come before
        // the window opens.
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
        // The stored pack size is 30, but the presets fill the dialog with 20 while the setting
        // keeps 30 after closing, so presets are not written back to the settings.
        QSettings().setValue("quote/pack_size", "30");
        const quote_presets presets{
            .terms = {.pack_size = "20", .spare_percent = {}, .unit_price = "99.5", .rules = {}},
            .job_name = "王女士",
            .layout = std::nullopt};
        window->preset_quote(presets);
        QVERIFY(open_dialog());
        QCOMPARE(field("pack_size")->text(), QString("20"));
        QCOMPARE(field("unit_price")->text(), QString("99.5"));
        QCOMPARE(field("job_name")->text(), QString("王女士"));
        close_dialog();
        QCOMPARE(QSettings().value("quote/pack_size").toString(), QString("30"));
    }
};

// QTEST_MAIN creates the application object and runs every private slot of the class in order,
// with init and cleanup around each test.
QTEST_MAIN(quote_dialog_test)
#include "quote_dialog_test.moc"
