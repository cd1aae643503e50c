// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The job window beside the real main window, offscreen: found by object
// name, driven by keys and clicks, checked by what a person sees in both
// windows and by the files left on disk. Recovery across real processes is
// tests/desktop/recovery_test.py's.
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "job/job_file.h"
#include "pricing/pattern_table.h"
#include "side_windows/job_actions.h"
#include "side_windows/job_recovery.h"
#include "side_windows/job_window.h"

#include "window_fixture.h"

namespace {

job_room room(std::string name, std::string length, std::string board_width, bool horizontal,
              int pattern) {
    job_room r = opening_room(std::move(name));
    r.room_length = std::move(length);
    r.board_width = std::move(board_width);
    r.horizontal = horizontal;
    r.pattern = pattern;
    return r;
}

// Three rooms unlike the window as it opens and unlike each other.
home_job three_rooms() {
    home_job job;
    job.name = "王女士";
    job.rooms = {room("客厅", "5.2", "125", true, 3), room("主卧", "4.25", "101", false, 2),
                 room("书房", "3.1", "95", true, 4)};
    return job;
}

QStringList recovery_files() {
    return QDir(job_recovery::default_folder()).entryList({"*.ostrivane-recovery"}, QDir::Files);
}

} // namespace

class job_window_test : public window_fixture {
    Q_OBJECT

    QTemporaryDir folder;
    QStringList messages;             // object names of the message boxes answered, in order
    std::unique_ptr<QObject> answers; // a test's answers not given end with it

    job_window& jobs() const { return window->jobs().window(); }
    QTableView* table() const { return jobs().findChild<QTableView*>("job_rooms"); }
    QString main_text(const char* name) const { return control<QLineEdit>(name)->text(); }
    bool chosen(const char* name) const { return control<QRadioButton>(name)->isChecked(); }
    QString cell(int row, int column) const {
        return table()->model()->index(row, column).data().toString();
    }

    QString saved(const home_job& job, const QString& name = "home.ostrivane") const {
        const QString path = folder.filePath(name);
        [&] { QVERIFY(!save_job_file(path, job)); }();
        return path;
    }
    QString open_saved(const home_job& job) {
        const QString path = saved(job);
        jobs().open_file(path);
        return path;
    }

    // The next message box, when it shows, is answered with the key.
    void answer_next(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        auto* timer = new QTimer(answers.get());
        connect(timer, &QTimer::timeout, this, [this, timer, key, modifiers] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                timer->deleteLater();
                messages << box->objectName();
                QTest::keyClick(box, Qt::Key(key), modifiers);
            }
        });
        timer->start(20);
    }

    // The room's own pattern's row in the result grid: the texts the window shows.
    void expect_main_window_shows(const job_room& r) {
        QCOMPARE(main_text("Text_L"), QString::fromStdString(r.room_length));
        QCOMPARE(main_text("Text_W"), QString::fromStdString(r.room_width));
        QCOMPARE(main_text("Text_door"), QString::fromStdString(r.doors));
        QCOMPARE(main_text("X_text"), QString::fromStdString(r.board_width));
        QCOMPARE(main_text("Y_text"), QString::fromStdString(r.board_length));
        QCOMPARE(chosen("px"), r.horizontal);
        QCOMPARE(chosen(r.pattern == 1 ? "p1" : qPrintable(QString("p_%1").arg(r.pattern - 2))),
                 true);
        const pattern_table expected = tabulate(inputs_of(r), {});
        const auto& texts = expected.rows[static_cast<std::size_t>(r.pattern - 1)].texts;
        for (std::size_t column = 0; column < texts.size(); ++column) {
            const QString name = QString("%1%2").arg(QChar('a' + int(column))).arg(r.pattern);
            QCOMPARE(control<QLabel>(name)->text(), QString::fromStdString(texts[column]));
        }
    }

    void prepare() override {
        QDir(job_recovery::default_folder()).removeRecursively();
        messages.clear();
        answers = std::make_unique<QObject>();
    }

  private slots:
    void job_button_sits_in_the_free_strip_and_takes_no_tab_stop() {
        auto* button = control<QToolButton>("Job");
        QVERIFY(button);
        QCOMPARE(button->toolTip(), QString("工程：多个房间 (Ctrl+J)"));
        QCOMPARE(button->accessibleName(), QString("工程"));
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(button->geometry().left() >= control("Label14")->geometry().right());
        QVERIFY(button->geometry().bottom() < control("Pic")->geometry().top());
        for (QWidget* other : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != button && other->isWindow() == false) {
                QVERIFY2(!other->geometry().intersects(button->geometry()),
                         qPrintable(other->objectName()));
            }
        }
        QTest::mouseClick(button, Qt::LeftButton);
        auto* job = window->findChild<QWidget*>("JobWindow");
        QTRY_VERIFY(job && job->isVisible() && job->isActiveWindow());
        // Beside the main window, never inside it.
        QVERIFY(job->isWindow());
        QVERIFY(!window->frameGeometry().intersects(job->frameGeometry()));
    }

    void every_control_of_the_job_window_has_a_spoken_name() {
        jobs().show_beside_main();
        for (QWidget* widget : jobs().findChildren<QWidget*>()) {
            if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(&jobs()) ||
                widget->objectName().startsWith("qt_")) {
                continue;
            }
            QString spoken = widget->accessibleName();
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                spoken += button->text();
            }
            QVERIFY2(!spoken.isEmpty(), qPrintable(widget->metaObject()->className() +
                                                   QString(" ") + widget->objectName()));
        }
    }

    void keyboard_alone_adds_renames_moves_selects_and_deletes_rooms() {
        QTest::keyClick(control("Text_L"), Qt::Key_J, Qt::ControlModifier);
        QTRY_VERIFY(jobs().isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), table());

        // Two rooms: the window's inputs, then the same with the length changed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(table()->model()->rowCount(), 1); // a button's key clicks it shortly
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        QTest::keyClick(control("Text_L"), Qt::Key_5); // room 1 follows: 6.75
        QCOMPARE(cell(0, 1), QString("6.75 × 4.6"));
        jobs().activateWindow();
        QTRY_VERIFY(jobs().isActiveWindow());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(table()->model()->rowCount(), 2);
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        QTest::keyClick(control("Text_L"), Qt::Key_Backspace); // room 2 follows: 6.7
        jobs().activateWindow();
        QTRY_VERIFY(jobs().isActiveWindow());
        table()->setFocus();
        QCOMPARE(cell(1, 1), QString("6.7 × 4.6"));

        // Arrows select, and the main window follows.
        QTest::keyClick(table(), Qt::Key_Up);
        QCOMPARE(jobs().selected_room(), 0);
        QCOMPARE(main_text("Text_L"), QString("6.75"));
        QTest::keyClick(table(), Qt::Key_Down);
        QCOMPARE(main_text("Text_L"), QString("6.7"));

        // F2 edits the name in place; Enter keeps it.
        QTest::keyClick(table(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "Kitchen");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(cell(1, 0), QString("Kitchen")); // the editor hands its text on queued
        QCOMPARE(jobs().job().rooms[1].name, std::string("Kitchen"));

        // Move it up with the button's key; it stays selected.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
        QTRY_COMPARE(cell(0, 0), QString("Kitchen"));
        QCOMPARE(jobs().selected_room(), 0);
        QCOMPARE(main_text("Text_L"), QString("6.7"));
        table()->setFocus();

        // Delete asks first: Escape keeps the room, Enter removes it.
        answer_next(Qt::Key_Escape);
        QTest::keyClick(table(), Qt::Key_Delete);
        QCOMPARE(table()->model()->rowCount(), 2);
        jobs().activateWindow(); // as the window manager does when the question closes
        QTRY_COMPARE(QApplication::focusWidget(), table());
        answer_next(Qt::Key_Return);
        QTest::keyClick(table(), Qt::Key_Delete);
        QCOMPARE(messages, QStringList({"remove_prompt", "remove_prompt"}));
        QCOMPARE(table()->model()->rowCount(), 1);
        QCOMPARE(cell(0, 1), QString("6.75 × 4.6"));
        QCOMPARE(main_text("Text_L"), QString("6.75"));
        QVERIFY(jobs().isWindowModified());
    }

    // With rooms in the job, the quote dialog quotes them all: its copy is the
    // summary with a row for every room.
    void quote_dialog_quotes_the_whole_job() {
        open_saved(three_rooms());
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<QDialog*>("QuoteDialog")) && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QString("报价单 · 全部房间"));
        QApplication::clipboard()->clear();
        dialog->findChild<QPushButton*>("copy")->click();
        QTRY_VERIFY(!QApplication::clipboard()->text().isEmpty()); // worked out aside
        const QString copied = QApplication::clipboard()->text();
        for (const char* name : {"客厅", "主卧", "书房"}) {
            QVERIFY2(copied.contains(name), qPrintable(copied));
        }
        dialog->close();
    }

    void selecting_a_room_types_it_into_the_main_window_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("preset board width, across, 1/3") << 0;
        QTest::newRow("custom board width, along, 1/2") << 1;
        QTest::newRow("quarter shift") << 2;
    }
    void selecting_a_room_types_it_into_the_main_window() {
        QFETCH(int, row);
        const home_job job = three_rooms();
        open_saved(job);
        QVERIFY(jobs().isVisible());
        QCOMPARE(jobs().selected_room(), 0); // the first room shows as the job opens
        jobs().select_room(row);
        expect_main_window_shows(job.rooms[static_cast<std::size_t>(row)]);
        QVERIFY(!jobs().is_modified()); // showing a room does not change it
        QCOMPARE(jobs().job(), job);
    }

    void a_change_in_the_main_window_changes_the_selected_room_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("board_width");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<int>("pattern");
        QTest::newRow("room length typed") << "Text_L"
                                           << "4.259"
                                           << "101" << false << 2;
        QTest::newRow("preset board width") << "Ll_2"
                                            << "4.25"
                                            << "125" << false << 2;
        QTest::newRow("across") << "px"
                                << "4.25"
                                << "101" << true << 2;
        QTest::newRow("1/4 stagger") << "p_2"
                                     << "4.25"
                                     << "101" << false << 4;
    }
    void a_change_in_the_main_window_changes_the_selected_room() {
        QFETCH(QString, control);
        QFETCH(QString, length);
        QFETCH(QString, board_width);
        QFETCH(bool, horizontal);
        QFETCH(int, pattern);
        home_job job = three_rooms();
        open_saved(job);
        jobs().select_room(1);
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        if (auto* box = window_fixture::control<QLineEdit>(control)) {
            box->end(false);
            QTest::keyClick(box, Qt::Key_9);
        } else {
            QTest::mouseClick(window_fixture::control<QRadioButton>(control), Qt::LeftButton, {},
                              {4, 4});
        }
        job_room& changed = job.rooms[1];
        changed.room_length = length.toStdString();
        changed.board_width = board_width.toStdString();
        changed.horizontal = horizontal;
        changed.pattern = pattern;
        QCOMPARE(jobs().job(), job); // that room alone, the rest as they were
        QVERIFY(jobs().is_modified());
        QCOMPARE(cell(1, 1), length + " × 4.6");
    }

    void closing_with_unsaved_changes_asks_data() {
        QTest::addColumn<bool>("main");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        for (bool main : {true, false}) {
            const char* which = main ? "main window" : "job window";
            QTest::addRow("%s, save", which) << main << int(Qt::Key_S) << true << true;
            QTest::addRow("%s, discard", which) << main << int(Qt::Key_N) << true << false;
            QTest::addRow("%s, cancel", which) << main << int(Qt::Key_Escape) << false << false;
        }
    }
    void closing_with_unsaved_changes_asks() {
        QFETCH(bool, main);
        QFETCH(int, key);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        const home_job before = three_rooms();
        const QString path = open_saved(before);
        QTest::keyClick(control("Text_L"), Qt::Key_7);
        const home_job changed = jobs().job();
        QVERIFY(changed != before);
        QTRY_COMPARE_WITH_TIMEOUT(recovery_files().size(), 1, 5000);

        answer_next(key, key == Qt::Key_Escape ? Qt::NoModifier : Qt::AltModifier);
        QWidget* closing = main ? static_cast<QWidget*>(window.get()) : &jobs();
        QCOMPARE(closing->close(), closed);
        QCOMPARE(messages, QStringList{"unsaved_prompt"});
        QCOMPARE(closing->isVisible(), !closed);
        QCOMPARE(std::get<home_job>(open_job_or_rooms(path)), written ? changed : before);
        // Saved or discarded, the recovery file goes; kept while the work is.
        QCOMPARE(recovery_files().size(), closed ? 0 : 1);
        if (!closed) {
            QCOMPARE(jobs().job(), changed);
            QVERIFY(jobs().is_modified());
        }
    }

    void a_refused_file_leaves_the_open_job_untouched_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not JSON") << QByteArray("{\"format\": ");
        QTest::newRow("not a job") << QByteArray("{\"format\": \"other\"}");
        QTest::newRow("newer version")
            << QByteArray("{\"format\": \"ostrivane-job\", \"version\": 2, \"rooms\": []}");
        QTest::newRow("bad room list") << QByteArray("name,colour\nhall,red\n");
    }
    void a_refused_file_leaves_the_open_job_untouched() {
        QFETCH(QByteArray, bytes);
        const QString path = open_saved(three_rooms());
        jobs().select_room(2);
        QTest::keyClick(control("Text_L"), Qt::Key_1);
        const home_job open = jobs().job();
        const QString title = jobs().windowTitle();

        QFile bad(folder.filePath("bad.ostrivane"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(bytes);
        bad.close();
        const auto refusal = std::get<file_refusal>(open_job_or_rooms(bad.fileName()));
        QString said;
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [&, timer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                timer->deleteLater();
                said = box->text();
                messages << box->objectName();
                box->accept();
            }
        });
        timer->start(20);
        jobs().open_file(bad.fileName());

        QCOMPARE(messages, QStringList{"refusal_message"}); // one message, no question
        QCOMPARE(said, QString::fromStdString(refusal.chinese));
        QCOMPARE(jobs().job(), open);
        QCOMPARE(jobs().path(), path);
        QVERIFY(jobs().is_modified());
        QCOMPARE(jobs().windowTitle(), title);
        QCOMPARE(jobs().selected_room(), 2);
        QCOMPARE(main_text("Text_L"), QString("3.11"));
    }

    void a_job_file_dropped_on_either_window_opens_it_data() {
        QTest::addColumn<bool>("on_main");
        QTest::newRow("main window") << true;
        QTest::newRow("job window") << false;
    }
    void a_job_file_dropped_on_either_window_opens_it() {
        QFETCH(bool, on_main);
        jobs().add_room(); // unsaved work: the drop asks first
        const home_job dropped = three_rooms();
        const QString path = saved(dropped, "dropped.ostrivane");
        QWidget* target = on_main ? static_cast<QWidget*>(window.get()) : &jobs();
        target->show();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        answer_next(Qt::Key_N, Qt::AltModifier);
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
        QTRY_COMPARE(jobs().job(), dropped);
        QCOMPARE(messages, QStringList{"unsaved_prompt"});
        QCOMPARE(jobs().path(), path);
        expect_main_window_shows(dropped.rooms[0]);
    }

    void changes_reach_a_recovery_file_removed_by_a_save() {
        const QString path = open_saved(three_rooms());
        QVERIFY(recovery_files().isEmpty());
        QTest::keyClick(control("Text_L"), Qt::Key_3);
        QTRY_COMPARE_WITH_TIMEOUT(recovery_files().size(), 1, 5000);
        // Its own folder, not beside the job file.
        QVERIFY(QDir(folder.path()).entryList({"*.ostrivane-recovery"}, QDir::Files).isEmpty());
        QVERIFY(jobs().save());
        QVERIFY(recovery_files().isEmpty());
        QCOMPARE(std::get<home_job>(open_job_or_rooms(path)).rooms[0].room_length,
                 std::string("5.23"));
    }

    void work_left_by_an_ended_program_is_offered_back_named_as_it_was() {
        home_job left = three_rooms();
        left.rooms[1].room_length = "4.2567";
        const QString origin = folder.filePath("left.ostrivane");
        {
            job_recovery ended;
            QVERIFY(!ended.write(left, origin));
        }                     // gone without remove(): as after a crash
        job_recovery running; // another program's, still running
        home_job its = three_rooms();
        its.name = "另一个";
        QVERIFY(!running.write(its, {}));
        QCOMPARE(recovery_files().size(), 2);

        answer_next(Qt::Key_Return);
        window->jobs().start({});
        QCOMPARE(messages, QStringList{"recovery_prompt"}); // the running one's is not offered
        QCOMPARE(jobs().job(), left);
        QCOMPARE(jobs().path(), origin);
        QVERIFY(jobs().is_modified());
        QCOMPARE(jobs().windowTitle(), QString("工程 - left.ostrivane[*]"));
        expect_main_window_shows(left.rooms[0]);
        // Saved, it goes where it came from, and only its own recovery file goes.
        QVERIFY(jobs().save());
        QCOMPARE(std::get<home_job>(open_job_or_rooms(origin)), left);
        QCOMPARE(recovery_files(), QStringList{QFileInfo(running.file()).fileName()});
    }
};

QTEST_MAIN(job_window_test)
#include "job_window_test.moc"
