// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The job window beside the real main window, offscreen: found by object
// name, driven by keys and clicks, checked by what a person sees in both
// windows and by the files left on disk. Recovery and one file in two
// programs, as real processes, are tests/desktop/recovery_test.py's and
// shared_file_test.py's; here a second job window stands for the second program.
#include <deque>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSemaphore>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentRun>

#include "job/job_file.h"
#include "job/job_text.h"
#include "pricing/pattern_table.h"
#include "side_windows/beside_placement.h"
#include "side_windows/job_actions.h"
#include "side_windows/job_recovery.h"
#include "side_windows/job_window.h"
#include "side_windows/outline_editor.h"
#include "side_windows/outline_view.h"
#include "side_windows/quote_dialog.h"
#include "side_windows/room_table_model.h"
#include "side_windows/sheet_preview.h"
#include "side_windows/work_pool.h"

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

// A room laid over the outline's corners, its size theirs.
job_room outlined(job_room r, const std::string& corners) {
    set_outline(r, corners, std::get<outline>(read_outline(corners)));
    return r;
}

// The three rooms with the first an L of 8 × 5 m, unlike the main window as
// it opens, and the last a T bought by its saving layout.
home_job rooms_with_outlines() {
    home_job job = three_rooms();
    job.rooms[0] = outlined(job.rooms[0], "0,0 8,0 8,5 4,5 4,3 0,3");
    job.rooms[2] = outlined(job.rooms[2], "0,0 6,0 6,2 4,2 4,5 2,5 2,2 0,2");
    job.rooms[2].layout = room_layout::saving;
    return job;
}

QStringList recovery_files() {
    return QDir(job_recovery::default_folder()).entryList({"*.ostrivane-recovery"}, QDir::Files);
}

QByteArray bytes_of(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Written as another program writes it: in place, not through this one.
void write_bytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray file_text(const home_job& job) {
    return QByteArray::fromStdString(job_file_text(job));
}

// A few hundred rooms, each of its own size, so that none is worked out
// from another's figures.
// How long a job of many rooms may take to be worked out: its saving
// layouts take seconds here, minutes under the sanitizers.
#ifdef OSTRIVANE_SLOW_BUILD
constexpr int worked_out_ms = 1'100'000;
#else
constexpr int worked_out_ms = 60'000;
#endif

home_job many_rooms() {
    home_job job;
    job.name = "小区";
    for (int i = 0; i < 300; ++i) {
        job.rooms.push_back(room("房间 " + std::to_string(i + 1),
                                 std::to_string(3 + i % 7) + "." + std::to_string(i % 10),
                                 i % 3 == 0 ? "125" : "95", i % 2 == 0, i % 4 + 1));
    }
    return job;
}

// Every thread the windows hand their work to held until released, so that
// the work waits: what the windows show meanwhile they showed without it.
class held_workers {
  public:
    held_workers() : count_(work_pool().maxThreadCount()) {
        QSemaphore started;
        for (int i = 0; i < count_; ++i) {
            holders_.push_back(QtConcurrent::run(&work_pool(), [this, &started] {
                started.release();
                // A window that waited for its worker would wait for ever:
                // let go in the end, and the test fails on what it then shows.
                release_.tryAcquire(1, let_go_ms);
            }));
        }
        started.acquire(count_);
    }
    held_workers(const held_workers&) = delete;
    held_workers& operator=(const held_workers&) = delete;
    ~held_workers() { release(); }

    void release() {
        if (std::exchange(released_, true)) {
            return;
        }
        release_.release(count_);
        for (QFuture<void>& holder : holders_) {
            holder.waitForFinished();
        }
    }

  private:
    // Well within QtTest's watchdog of a test function.
    static constexpr int let_go_ms = 20'000;
    const int count_;
    QSemaphore release_;
    std::vector<QFuture<void>> holders_;
    bool released_ = false;
};

// A main window of its own for a second job window, as in a second program.
main_window_link link_to_nothing() {
    return {[] { return opening_inputs(); }, [](const typed_inputs&) {}};
}

} // namespace

class job_window_test : public window_fixture {
    Q_OBJECT

    QTemporaryDir folder;
    QStringList messages;             // object names of the message boxes answered, in order
    QStringList said;                 // and their texts, where answered in turn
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
            // Keys reach its buttons once it is the active window.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->isActiveWindow()) {
                timer->deleteLater();
                messages << box->objectName();
                QTest::keyClick(box, Qt::Key(key), modifiers);
            }
        });
        timer->start(20);
    }

    // Modal windows handled in turn as each shows. A turn waits until the
    // active modal window is of its kind and acts on it once the loop is
    // free, since what it does may open the next (a file dialog's question).
    using turn = std::function<bool(QWidget*)>;
    template <class Window> static turn on(std::function<void(Window*)> act) {
        return [act](QWidget* modal) {
            auto* window = qobject_cast<Window*>(modal);
            if (window) {
                QTimer::singleShot(0, window, [act, window] { act(window); });
            }
            return window != nullptr;
        };
    }
    // A key for the question, once it is the active window that keys reach.
    turn press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const turn act = on<QMessageBox>([this, key, modifiers](QMessageBox* box) {
            messages << box->objectName();
            said << box->text();
            QTest::keyClick(box, Qt::Key(key), modifiers);
        });
        return [act](QWidget* modal) { return modal && modal->isActiveWindow() && act(modal); };
    }
    // The file dialog takes the name as typed.
    static turn choose_file(const QString& name) {
        return on<QFileDialog>([name](QFileDialog* files) {
            files->findChild<QLineEdit*>("fileNameEdit")->setText(name);
            static_cast<QDialog*>(files)->accept();
        });
    }
    void answer_in_turn(std::vector<turn> turns) {
        auto* timer = new QTimer(answers.get());
        auto left = std::make_shared<std::deque<turn>>(turns.begin(), turns.end());
        connect(timer, &QTimer::timeout, this, [timer, left] {
            if (!left->empty() && left->front()(QApplication::activeModalWidget())) {
                left->pop_front();
            }
            if (left->empty()) {
                timer->deleteLater();
            }
        });
        timer->start(20);
    }

    QAction* undo_action() const { return jobs().findChild<QAction*>("job_undo"); }

    template <class Widget = QWidget> Widget* in_editor(const QString& name) const {
        Widget* found =
            jobs().findChild<outline_editor*>("outline_editor")->findChild<Widget*>(name);
        [&] { QVERIFY2(found, qPrintable(name)); }();
        return found;
    }
    void show_tab(const char* page) {
        jobs()
            .findChild<QTabWidget*>("job_tabs")
            ->setCurrentWidget(jobs().findChild<QWidget*>(page));
    }
    QWidget* shown_tab() const {
        return jobs().findChild<QTabWidget*>("job_tabs")->currentWidget();
    }
    // A room's shape chosen in its row as a person does: the list box, then a choice.
    void choose_shape(int row, const QString& shape) {
        show_tab("job_rooms_page");
        // The list box of a choice made before goes once the loop is back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        table()->edit(table()->model()->index(row, room_table_model::shape));
        auto* choice = table()->findChild<QComboBox*>("room_choice");
        QVERIFY(choice);
        choice->setCurrentText(shape);
        emit choice->activated(choice->currentIndex());
    }
    // Types a length over the editor's table cell for wall k (from 1), then Enter.
    void type_wall_length(int k, const QString& text) {
        auto* walls = in_editor<QTableWidget>("outline_walls");
        activate(&jobs());
        walls->setFocus();
        walls->setCurrentCell(k - 1, 1);
        // Any key starts an edit over the cell; the rest go to the edit.
        QTest::keyClicks(walls, text.left(1));
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // the table takes the edit when the loop runs
    }
    void activate(QWidget* which) {
        which->activateWindow();
        QTRY_VERIFY(which->isActiveWindow());
    }
    // A key pressed where the focus is in the job window, as a person does.
    void press_in_jobs(QWidget* focus, int key, Qt::KeyboardModifiers modifiers) {
        activate(&jobs());
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key(key), modifiers);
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
        said.clear();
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
        // Inside the screen, and beside the main window, never over it, where
        // the screen has room for both: as the tests' screen, 1280 pixels wide.
        QVERIFY(job->isWindow());
        const QRect free = job->screen()->availableGeometry();
        QVERIFY(free.contains(job->frameGeometry()));
        if (free.width() >= 1280) {
            QVERIFY(!window->frameGeometry().intersects(job->frameGeometry()));
        }
    }

    void every_control_of_the_job_window_has_a_spoken_name_data() {
        QTest::addColumn<QString>("tab");
        QTest::newRow("rooms") << "job_rooms_page";
        QTest::newRow("an outline") << "job_outline";
        QTest::newRow("terms") << "job_terms";
    }
    void every_control_of_the_job_window_has_a_spoken_name() {
        QFETCH(QString, tab);
        open_saved(rooms_with_outlines()); // the L selected: its outline in the editor
        show_tab(qPrintable(tab));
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
        QCOMPARE(cell(0, room_table_model::size), QString("6.75 × 4.6"));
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
        QCOMPARE(cell(1, room_table_model::size), QString("6.7 × 4.6"));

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

        // Delete takes the room out at once, asking nothing; Ctrl+Z puts it
        // back where it was, selected and in the main window; Ctrl+Y takes it again.
        QTest::keyClick(table(), Qt::Key_Delete);
        QCOMPARE(table()->model()->rowCount(), 1);
        QCOMPARE(cell(0, room_table_model::size), QString("6.75 × 4.6"));
        QCOMPARE(main_text("Text_L"), QString("6.75"));
        QTest::keyClick(table(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(table()->model()->rowCount(), 2);
        QCOMPARE(cell(0, 0), QString("Kitchen"));
        QCOMPARE(jobs().selected_room(), 0);
        QCOMPARE(main_text("Text_L"), QString("6.7"));
        QTest::keyClick(table(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(table()->model()->rowCount(), 1);
        QCOMPARE(main_text("Text_L"), QString("6.75"));
        QVERIFY(messages.isEmpty());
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
        QCOMPARE(cell(1, room_table_model::size), length + " × 4.6");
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
            // Keys reach its buttons once it is the active window.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->isActiveWindow()) {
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
            QVERIFY(!ended.write(left, {origin, {}, false}));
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

    // Every kind of change, made as a person makes it, each one step with its
    // name in the 编辑 menu; undone step by step back to the file as it was,
    // with the room it touched shown, then redone to the end.
    void every_change_is_undone_and_redone_back_to_the_same_file_bytes() {
        const QString path = open_saved(three_rooms());
        const QByteArray opened = bytes_of(path);
        const QString rooms_csv = folder.filePath("rooms.csv");
        write_bytes(rooms_csv, "name,room_length,room_width,doors,board_width,board_length,"
                               "direction,pattern\n"
                               "Hall,3,2,1,95,910,vertical,random\n"
                               "Porch,2.5,1.5,0,125,900,horizontal,1/3\n");
        auto* name_box = jobs().findChild<QLineEdit*>("job_name");
        struct edit {
            QString undo_text;
            std::function<void()> make;
            std::function<void(home_job&)> expect; // worked out by hand
        };
        const std::vector<edit> edits{
            {"修改房间“主卧”的房间长度",
             [&] {
                 jobs().select_room(1);
                 activate(window.get());
                 control<QLineEdit>("Text_L")->end(false);
                 QTest::keyClicks(control("Text_L"), "123"); // a burst: one step
             },
             [](home_job& j) { j.rooms[1].room_length = "4.25123"; }},
            {"修改房间“主卧”的拼装方向",
             [&] {
                 QTest::mouseClick(control<QRadioButton>("px"), Qt::LeftButton, {}, {4, 4});
             },
             [](home_job& j) { j.rooms[1].horizontal = true; }},
            {"将房间“书房”改名为“Study”",
             [&] {
                 jobs().select_room(2);
                 press_in_jobs(table(), Qt::Key_F2, Qt::NoModifier);
                 auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                 QVERIFY(editor);
                 editor->selectAll();
                 QTest::keyClicks(editor, "Study");
                 QTest::keyClick(editor, Qt::Key_Return);
                 QTRY_COMPARE(cell(2, 0), QString("Study"));
             },
             [](home_job& j) { j.rooms[2].name = "Study"; }},
            {"上移房间“Study”", [&] { press_in_jobs(table(), Qt::Key_Up, Qt::ControlModifier); },
             [](home_job& j) { std::swap(j.rooms[1], j.rooms[2]); }},
            {"下移房间“客厅”",
             [&] {
                 jobs().select_room(0);
                 press_in_jobs(table(), Qt::Key_Down, Qt::ControlModifier);
             },
             [](home_job& j) { std::swap(j.rooms[0], j.rooms[1]); }},
            {"添加房间“房间 4”", // what the main window shows: the room selected
             [&] {
                 press_in_jobs(table(), Qt::Key_A, Qt::AltModifier);
                 QTRY_COMPARE(table()->model()->rowCount(), 4);
             },
             [](home_job& j) {
                 j.rooms.push_back(j.rooms[1]);
                 j.rooms.back().name = "房间 4";
             }},
            {"删除房间“主卧”",
             [&] {
                 jobs().select_room(2);
                 press_in_jobs(table(), Qt::Key_Delete, Qt::NoModifier);
             },
             [](home_job& j) { j.rooms.erase(j.rooms.begin() + 2); }},
            {"导入 2 个房间",
             [&] {
                 answer_in_turn({choose_file(rooms_csv)});
                 jobs().import_rooms();
             },
             [](home_job& j) {
                 job_room hall = room("Hall", "3", "95", false, 1);
                 hall.room_width = "2";
                 job_room porch = room("Porch", "2.5", "125", true, 3);
                 porch.room_width = "1.5";
                 porch.doors = "0";
                 porch.board_length = "900";
                 j.rooms.push_back(hall);
                 j.rooms.push_back(porch);
             }},
            {"修改客户/工程名称",
             [&] {
                 press_in_jobs(name_box, Qt::Key_End, Qt::NoModifier);
                 QTest::keyClicks(name_box, " Li");
             },
             [](home_job& j) { j.name += " Li"; }},
        };

        std::vector<home_job> states{three_rooms()};
        for (const edit& e : edits) {
            e.make();
            home_job expected = states.back();
            e.expect(expected);
            QCOMPARE(jobs().job(), expected);
            QCOMPARE(undo_action()->text(), "撤销(&U) " + e.undo_text);
            states.push_back(std::move(expected));
        }
        QVERIFY(jobs().isWindowModified());

        // Ctrl+Z undoes the job's steps from the name box too, not its text's own.
        for (std::size_t i = edits.size(); i-- > 0;) {
            QCOMPARE(undo_action()->text(), "撤销(&U) " + edits[i].undo_text);
            press_in_jobs(i % 2 ? static_cast<QWidget*>(name_box) : table(), Qt::Key_Z,
                          Qt::ControlModifier);
            QCOMPARE(jobs().job(), states[i]);
            if (const int row = jobs().selected_room(); row >= 0) {
                expect_main_window_shows(states[i].rooms[static_cast<std::size_t>(row)]);
            }
        }
        QVERIFY(!undo_action()->isEnabled());
        QVERIFY(!jobs().is_modified()); // back where the file is
        QVERIFY(!jobs().isWindowModified());
        QVERIFY(jobs().save());
        QCOMPARE(bytes_of(path), opened);

        for (std::size_t i = 0; i < edits.size(); ++i) {
            press_in_jobs(table(), i % 2 ? Qt::Key_Y : Qt::Key_Z,
                          i % 2 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(jobs().job(), states[i + 1]);
        }
        QVERIFY(jobs().isWindowModified());
        QVERIFY(jobs().save());
        QCOMPARE(bytes_of(path), file_text(states.back()));
        QVERIFY(messages.isEmpty()); // nothing asked on the way
    }

    // A job saved, changed and the change undone is the saved job again, with
    // nothing to recover; one step further back it differs from its file.
    void undoing_back_to_the_saved_job_leaves_nothing_unsaved() {
        open_saved(three_rooms());
        activate(window.get());
        QTest::keyClick(control("Text_L"), Qt::Key_1);
        QVERIFY(jobs().save());
        QTest::keyClick(control("Text_W"), Qt::Key_2);
        QTRY_COMPARE_WITH_TIMEOUT(recovery_files().size(), 1, 5000);
        QVERIFY(jobs().isWindowModified());
        press_in_jobs(table(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!jobs().isWindowModified());
        QVERIFY(recovery_files().isEmpty());
        QCOMPARE(main_text("Text_W"), QString("4.6"));
        press_in_jobs(table(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(jobs().isWindowModified());
        QCOMPARE(main_text("Text_L"), QString("5.2"));
    }

    // With the selection cleared, the main window's inputs are its own; the
    // room chosen again, even the row that was current, is typed back in.
    void with_no_room_selected_the_main_window_changes_no_room() {
        const home_job job = three_rooms();
        open_saved(job);
        activate(&jobs());
        const QPoint first = table()->visualRect(table()->model()->index(0, 0)).center();
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::ControlModifier, first);
        QCOMPARE(jobs().selected_room(), -1);
        activate(window.get());
        control<QLineEdit>("Text_L")->selectAll();
        QTest::keyClicks(control("Text_L"), "9.9");
        QCOMPARE(jobs().job(), job);
        QVERIFY(!jobs().is_modified());

        activate(&jobs());
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(jobs().selected_room(), 0);
        expect_main_window_shows(job.rooms[0]);
        activate(window.get());
        control<QLineEdit>("Text_door")->end(false);
        QTest::keyClick(control("Text_door"), Qt::Key_2);
        home_job expected = job;
        expected.rooms[0].doors = "12";
        QCOMPARE(jobs().job(), expected);
    }

    void a_file_open_in_another_program_opens_only_to_read_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opened");
        QTest::newRow("read only") << int(Qt::Key_Return) << true;
        QTest::newRow("cancel") << int(Qt::Key_Escape) << false;
    }
    // The other program is a second job window on the same file: the lock
    // knows no difference between a program and a window of one.
    void a_file_open_in_another_program_opens_only_to_read() {
        QFETCH(int, key);
        QFETCH(bool, opened);
        const QString path = open_saved(three_rooms());
        const QByteArray bytes = bytes_of(path);
        job_window second(nullptr, link_to_nothing(), folder.filePath("second_recovery"));
        answer_in_turn({press(key)});
        second.open_file(path);
        QCOMPARE(messages, QStringList{"open_elsewhere_prompt"});
        QVERIFY2(said[0].contains("home.ostrivane"), qPrintable(said[0]));
        if (!opened) {
            QVERIFY(second.path().isEmpty());
            QVERIFY(second.job().rooms.empty());
            return;
        }
        QCOMPARE(second.job(), three_rooms());
        QVERIFY(second.is_read_only());
        QCOMPARE(second.windowTitle(), QString("工程 - home.ostrivane [只读][*]"));

        // Saving goes to Save As; over the open file it is refused.
        second.add_room();
        bool asked_for_a_name = false;
        answer_in_turn({on<QFileDialog>([&](QFileDialog* files) {
            asked_for_a_name = true;
            files->reject();
        })});
        QVERIFY(!second.save());
        QVERIFY(asked_for_a_name);
        answer_in_turn({choose_file(path), on<QMessageBox>([](QMessageBox* box) {
                            box->button(QMessageBox::Yes)->click();
                        }),
                        press(Qt::Key_Return)});
        QVERIFY(!second.save_as());
        QCOMPARE(messages.last(), QString("refusal_message"));
        QCOMPARE(bytes_of(path), bytes);
        // The program that has it open saves as ever.
        QTest::keyClick(control("Text_L"), Qt::Key_4);
        QVERIFY(jobs().save());
        QCOMPARE(bytes_of(path), file_text(jobs().job()));
    }

    void saving_over_a_file_changed_on_disk_asks_first_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("overwrite") << "overwrite";
        QTest::newRow("save as") << "save as";
    }
    // Another program writes the file under the open job: the window offers
    // to load it (declined here), and Save asks before writing over it.
    void saving_over_a_file_changed_on_disk_asks_first() {
        QFETCH(QString, answer);
        const QString path = open_saved(three_rooms());
        activate(window.get());
        QTest::keyClick(control("Text_L"), Qt::Key_7);
        const home_job ours = jobs().job();
        home_job theirs = three_rooms();
        theirs.name = "另一个程序";
        answer_in_turn({press(Qt::Key_Escape)});
        write_bytes(path, file_text(theirs));
        QTRY_COMPARE_WITH_TIMEOUT(messages, QStringList{"reload_prompt"}, 5000);
        QVERIFY2(said[0].contains("home.ostrivane"), qPrintable(said[0]));
        QCOMPARE(jobs().job(), ours);

        const QString other = folder.filePath("ours.ostrivane");
        std::vector<turn> turns{
            answer == "cancel"
                ? press(Qt::Key_Escape)
                : press(answer == "overwrite" ? Qt::Key_O : Qt::Key_A, Qt::AltModifier)};
        if (answer == "save as") {
            turns.push_back(choose_file(other));
        }
        answer_in_turn(turns);
        QCOMPARE(jobs().save(), answer != "cancel");
        QCOMPARE(messages, QStringList({"reload_prompt", "changed_on_disk_prompt"}));
        QVERIFY2(said[1].contains("home.ostrivane"), qPrintable(said[1]));
        QCOMPARE(bytes_of(path), file_text(answer == "overwrite" ? ours : theirs));
        if (answer == "save as") {
            QCOMPARE(bytes_of(other), file_text(ours));
            QCOMPARE(jobs().path(), other);
        }
        QCOMPARE(jobs().is_modified(), answer == "cancel");
    }

    void a_file_changed_on_disk_is_offered_to_load_data() {
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("as saved") << false;
        QTest::newRow("unsaved changes, discarded") << true;
    }
    void a_file_changed_on_disk_is_offered_to_load() {
        QFETCH(bool, unsaved);
        const QString path = open_saved(three_rooms());
        if (unsaved) {
            QTest::keyClick(control("Text_L"), Qt::Key_7);
        }
        home_job theirs = three_rooms();
        theirs.rooms.pop_back();
        answer_in_turn({press(Qt::Key_Return), press(Qt::Key_N, Qt::AltModifier)});
        write_bytes(path, file_text(theirs));
        QTRY_COMPARE_WITH_TIMEOUT(jobs().job(), theirs, 5000);
        QCOMPARE(messages, unsaved ? QStringList({"reload_prompt", "unsaved_prompt"})
                                   : QStringList{"reload_prompt"});
        QVERIFY(!jobs().is_modified());
        expect_main_window_shows(theirs.rooms[0]);
    }

    // Typed without its suffix, the name the dialog asks about is the one
    // written: with .ostrivane.
    void save_as_asks_before_writing_over_the_file_it_will_write() {
        const home_job existing = three_rooms();
        const QString path = saved(existing);
        jobs().add_room();
        QString question;
        const auto replace = [&](QMessageBox::StandardButton which) {
            return on<QMessageBox>([&question, which](QMessageBox* box) {
                question = box->text();
                box->button(which)->click();
            });
        };
        const QString typed = folder.filePath("home");
        answer_in_turn({choose_file(typed), replace(QMessageBox::No),
                        on<QFileDialog>([](QFileDialog* files) { files->reject(); })});
        QVERIFY(!jobs().save_as());
        QVERIFY2(question.contains("home.ostrivane"), qPrintable(question));
        QCOMPARE(bytes_of(path), file_text(existing));
        QVERIFY(!QFileInfo::exists(typed));

        question.clear();
        answer_in_turn({choose_file(typed), replace(QMessageBox::Yes)});
        QVERIFY(jobs().save_as());
        QVERIFY2(question.contains("home.ostrivane"), qPrintable(question));
        QCOMPARE(jobs().path(), path);
        QCOMPARE(bytes_of(path), file_text(jobs().job()));
        QVERIFY(!QFileInfo::exists(typed));
    }

    void a_restored_job_is_asked_about_by_name_before_another_opens_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("discarded");
        QTest::newRow("cancel") << int(Qt::Key_Escape) << false;
        QTest::newRow("discard") << int(Qt::Key_D) << true;
    }
    void a_restored_job_is_asked_about_by_name_before_another_opens() {
        QFETCH(int, key);
        QFETCH(bool, discarded);
        home_job left = three_rooms();
        left.rooms[0].room_length = "8.8";
        const QString origin = saved(three_rooms(), "left.ostrivane");
        {
            job_recovery ended;
            QVERIFY(!ended.write(left, {origin, stamp_of_file(origin), false}));
        }
        answer_in_turn({press(Qt::Key_Return)});
        window->jobs().start({});
        QCOMPARE(jobs().job(), left);
        QCOMPARE(recovery_files().size(), 1);

        const QString other = saved(three_rooms(), "other.ostrivane");
        answer_in_turn({press(key, discarded ? Qt::AltModifier : Qt::NoModifier)});
        jobs().open_file(other);
        QCOMPARE(messages, QStringList({"recovery_prompt", "recovered_prompt"}));
        QVERIFY2(said[1].contains("恢复的工程“left.ostrivane”尚未保存"), qPrintable(said[1]));
        QCOMPARE(jobs().path(), discarded ? other : origin);
        QCOMPARE(jobs().is_modified(), !discarded);
        QCOMPARE(recovery_files().size(), discarded ? 0 : 1);
        QCOMPARE(bytes_of(origin), file_text(three_rooms()));
    }

    // The recovery file keeps what the job's file held: written over by
    // another program before the restore, it is not saved over unasked.
    void a_restored_job_asks_before_saving_over_its_file_changed_since() {
        const QString origin = saved(three_rooms(), "left.ostrivane");
        home_job left = three_rooms();
        left.rooms[1].doors = "3";
        {
            job_recovery ended;
            QVERIFY(!ended.write(left, {origin, stamp_of_file(origin), false}));
        }
        home_job theirs = three_rooms();
        theirs.name = "另一个程序";
        write_bytes(origin, file_text(theirs));
        answer_in_turn({press(Qt::Key_Return), press(Qt::Key_Escape)});
        window->jobs().start({});
        QCOMPARE(jobs().job(), left);
        QVERIFY(!jobs().save());
        QCOMPARE(messages, QStringList({"recovery_prompt", "changed_on_disk_prompt"}));
        QCOMPARE(bytes_of(origin), file_text(theirs));
        QVERIFY(jobs().is_modified());
    }

    // The folder the recovery file goes to is a file: the status line says
    // so until a later change is written.
    void a_recovery_file_that_cannot_be_written_is_said_and_tried_again() {
        open_saved(three_rooms());
        const QString recovery = job_recovery::default_folder();
        QDir().mkpath(QFileInfo(recovery).absolutePath());
        write_bytes(recovery, "in the way");
        activate(window.get());
        QTest::keyClick(control("Text_L"), Qt::Key_1);
        auto* status = jobs().findChild<QStatusBar*>("job_status");
        QTRY_VERIFY_WITH_TIMEOUT(status->currentMessage().contains("恢复文件未能写入"), 5000);
        QVERIFY2(status->currentMessage().contains("无法在恢复文件夹中创建文件"),
                 qPrintable(status->currentMessage()));
        QFile::remove(recovery);
        QTest::keyClick(control("Text_L"), Qt::Key_2);
        QTRY_COMPARE_WITH_TIMEOUT(recovery_files().size(), 1, 5000);
        QCOMPARE(status->currentMessage(), QString());
    }

    // The totals are worked out aside: with the workers held, the table
    // still selects a room and the main window shows it, the window saying
    // it is counting; the totals come once the workers are free.
    void the_job_table_answers_while_the_totals_are_worked_out() {
        const home_job job = many_rooms();
        held_workers held;
        open_saved(job);
        QVERIFY(QTest::qWaitForWindowExposed(&jobs()));
        auto* status = jobs().findChild<QLabel*>("totals_status");
        QCOMPARE(status->text(), QString("正在计算 300 个房间的用料…"));
        const QRect row = table()->visualRect(table()->model()->index(5, 0));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(jobs().selected_room(), 5);
        expect_main_window_shows(job.rooms[5]);
        QVERIFY(!jobs().totals_current());
        QCOMPARE(cell(5, room_table_model::boards), QString());

        held.release();
        QTRY_VERIFY_WITH_TIMEOUT(jobs().totals_current(), worked_out_ms);
        QCOMPARE(status->text(), QString());
        QVERIFY(!cell(5, room_table_model::boards).isEmpty());
    }

    // The whole job's figures are worked out aside: with the workers held,
    // the dialog shows its progress and takes typing, marking a refused
    // term, and the job takes the term at once; the sheet comes once the
    // workers are free.
    void the_quote_dialog_answers_while_the_job_is_worked_out() {
        open_saved(many_rooms());
        held_workers held;
        activate(window.get());
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
        quote_dialog* dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<quote_dialog*>("QuoteDialog")) &&
                    dialog->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* progress = dialog->findChild<QProgressBar*>("progress");
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->text(), QString("0/300 个房间"));
        QVERIFY(dialog->findChild<QLabel*>("computing")->isVisible());

        auto* pack_size = dialog->findChild<QLineEdit*>("pack_size");
        pack_size->setFocus();
        QTest::keyClicks(pack_size, "2x");
        QCOMPARE(pack_size->text(), QString("2x"));
        QCOMPARE(pack_size->palette().color(QPalette::Base), QColor(255, 210, 210));
        QVERIFY(!dialog->findChild<QLabel*>("refusals")->text().isEmpty());
        QCOMPARE(jobs().job().terms.pack_size, std::string("2x"));
        QVERIFY(progress->isVisible());
        QVERIFY(!dialog->figures_current());

        held.release();
        QTRY_VERIFY_WITH_TIMEOUT(dialog->figures_current(), worked_out_ms);
        QVERIFY(!progress->isVisible());
        QVERIFY(dialog->findChild<sheet_preview*>("preview")->page_count() > 300);
        dialog->close();
    }

    // Twelve board sizes scroll; the 合计 row below them stays in view.
    void the_total_row_shows_however_many_board_sizes() {
        home_job job;
        for (int width = 90; width < 90 + 12 * 5; width += 5) {
            job.rooms.push_back(room(std::to_string(width), "4", std::to_string(width), false, 1));
        }
        open_saved(job);
        QVERIFY(QTest::qWaitForWindowExposed(&jobs()));
        QTRY_VERIFY(jobs().totals_current()); // worked out aside
        auto* sizes = jobs().findChild<QTableWidget*>("job_totals");
        auto* sum = jobs().findChild<QTableWidget*>("job_sum");
        QCOMPARE(sizes->rowCount(), 12);
        QVERIFY(sizes->verticalScrollBar()->maximum() > 0); // more rows than fit
        QCOMPARE(sum->item(0, 0)->text(), QString("合计"));
        QCOMPARE(sum->item(0, 1)->text(), QString("12"));
        const QRect cell = sum->visualItemRect(sum->item(0, 0));
        QVERIFY(sum->viewport()->rect().contains(cell));
        const QRect in_window(sum->viewport()->mapTo(&jobs(), cell.topLeft()), cell.size());
        QVERIFY(jobs().rect().contains(in_window));
        QVERIFY(sum->isVisible());
    }

    void the_job_window_opens_inside_the_screen() {
        jobs().show_beside_main();
        QVERIFY(QTest::qWaitForWindowExposed(&jobs()));
        const QRect free = jobs().screen()->availableGeometry();
        QVERIFY2(free.contains(jobs().frameGeometry()),
                 qPrintable(QString("%1,%2 %3×%4")
                                .arg(jobs().frameGeometry().x())
                                .arg(jobs().frameGeometry().y())
                                .arg(jobs().frameGeometry().width())
                                .arg(jobs().frameGeometry().height())));
    }

    void placed_beside_stays_on_the_screen_data() {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<bool>("beside");
        const QSize job(736, 560);
        QTest::newRow("1280 wide, main at the left: beside, narrower")
            << QRect(0, 0, 610, 590) << job << QRect(0, 0, 1280, 800) << true;
        QTest::newRow("1920 wide: beside, as large as asked")
            << QRect(100, 100, 610, 590) << job << QRect(0, 0, 1920, 1080) << true;
        QTest::newRow("main at the right: to its left")
            << QRect(1300, 50, 610, 590) << job << QRect(0, 0, 1920, 1080) << true;
        QTest::newRow("800 wide: over the main window")
            << QRect(0, 0, 610, 590) << job << QRect(0, 0, 800, 600) << false;
        QTest::newRow("a panel at the top, main high up")
            << QRect(0, 0, 610, 590) << job << QRect(0, 40, 1280, 760) << true;
        QTest::newRow("second screen, shorter than the window")
            << QRect(1300, 0, 610, 500) << job << QRect(1280, 0, 1024, 480) << false;
    }
    void placed_beside_stays_on_the_screen() {
        QFETCH(QRect, main);
        QFETCH(QSize, size);
        QFETCH(QRect, screen);
        QFETCH(bool, beside);
        const QRect placed = placed_beside(main, size, screen);
        QVERIFY(screen.contains(placed));
        QCOMPARE(!placed.intersects(main), beside);
        QVERIFY(placed.width() >= std::min(size.width(), narrowest_beside));
        QCOMPARE(placed.height(), std::min(size.height(), screen.height()));
        if (!beside) {
            QCOMPARE(placed.width(), std::min(size.width(), screen.width()));
        }
    }

    // The job's terms are typed in its own window, marked where refused with
    // the board named, and undone like every other change; the totals follow.
    void terms_typed_in_the_job_window_are_the_jobs() {
        open_saved(three_rooms());
        auto* terms = jobs().findChild<QWidget*>("job_terms");
        jobs().findChild<QTabWidget*>("job_tabs")->setCurrentWidget(terms);
        auto* pack = terms->findChild<QLineEdit*>("pack_size");
        QTest::keyClicks(pack, "20");
        QCOMPARE(jobs().job().terms.pack_size, std::string("20"));
        QVERIFY(jobs().is_modified());
        QTRY_VERIFY(jobs().totals_current());
        QVERIFY(!jobs().findChild<QTableWidget*>("job_sum")->item(0, 4)->text().isEmpty());

        // 书房's boards are 95 mm wide, the narrowest: a wider rip is refused there.
        auto* rip = terms->findChild<QLineEdit*>("min_rip");
        QTest::keyClicks(rip, "96");
        QVERIFY2(rip->toolTip().contains("95") && rip->toolTip().contains("书房"),
                 qPrintable(rip->toolTip()));
        QCOMPARE(rip->palette().color(QPalette::Base), QColor(255, 210, 210));
        QVERIFY(jobs().findChild<QLabel*>("job_terms_refusals")->text().contains("最窄条"));

        QTest::keyClick(rip, Qt::Key_Z, Qt::ControlModifier);     // the rip, from its own box
        QTest::keyClick(table(), Qt::Key_Z, Qt::ControlModifier); // the pack size
        QCOMPARE(jobs().job().terms, typed_terms{});
        QCOMPARE(pack->text(), QString());
        QVERIFY(!jobs().is_modified());
    }

    // A room's pattern and layout chosen in its row: one step each, and the
    // room bought by what was chosen.
    void pattern_and_layout_are_chosen_in_the_table() {
        open_saved(three_rooms());
        jobs().select_room(1);
        const QModelIndex layout = table()->model()->index(1, room_table_model::layout);
        table()->edit(layout);
        auto* choice = table()->findChild<QComboBox*>("room_choice");
        QVERIFY(choice);
        choice->setCurrentIndex(1);
        emit choice->activated(1);
        QCOMPARE(jobs().job().rooms[1].layout, room_layout::saving);
        QCOMPARE(cell(1, room_table_model::layout), QString("省料铺法"));
        QTRY_VERIFY(jobs().totals_current());
        const pattern_table saving =
            tabulate(inputs_of(jobs().job().rooms[1]), terms_of(jobs().job()).terms,
                     terms_of(jobs().job()).rules, layout_kind::saving);
        QCOMPARE(cell(1, room_table_model::boards), QString::number(bought(saving).boards));

        const QModelIndex pattern = table()->model()->index(2, room_table_model::pattern);
        QVERIFY(table()->model()->setData(pattern, QString("1/2 错缝")));
        QCOMPARE(jobs().job().rooms[2].pattern, 2);
        QVERIFY(chosen("p_0")); // the main window shows the room chosen
        QTest::keyClick(table(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(jobs().job().rooms[2].pattern, 4);
        QTest::keyClick(table(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(jobs().job().rooms[1].layout, room_layout::drawn);
    }

    // A job with outline rooms saves to the bytes it was opened from; an
    // outline edited in the editor is one step, quoted at once, and undone
    // from the editor's own text box back to those bytes, then redone.
    void outline_rooms_save_to_the_same_bytes_and_undo_an_edit_back_to_them() {
        const home_job job = rooms_with_outlines();
        const QString path = open_saved(job);
        const QByteArray opened = bytes_of(path);
        QVERIFY(jobs().save());
        QCOMPARE(bytes_of(path), opened);
        QCOMPARE(cell(0, room_table_model::shape), QString("异形"));
        QCOMPARE(cell(0, room_table_model::size), QString("异形 8 × 5"));
        QCOMPARE(cell(1, room_table_model::shape), QString("矩形"));
        QCOMPARE(cell(1, room_table_model::size), QString("4.25 × 4.6"));

        // Wall 2 of the L, 5 m across, typed 6: the L grows across.
        show_tab("job_outline");
        auto* corners = in_editor<QLineEdit>("outline_corners");
        QCOMPARE(corners->text(), QString("0,0 8,0 8,5 4,5 4,3 0,3"));
        type_wall_length(2, "6");
        home_job edited = job;
        edited.rooms[0] = outlined(job.rooms[0], "0,0 8,0 8,6 4,6 4,4 0,4");
        QCOMPARE(jobs().job(), edited);
        QCOMPARE(undo_action()->text(), QString("撤销(&U) 修改房间“客厅”的轮廓"));
        QCOMPARE(cell(0, room_table_model::size), QString("异形 8 × 6"));
        QTRY_VERIFY(jobs().totals_current());
        const terms_read read = terms_of(edited);
        const outline l = *outline_of(edited.rooms[0]);
        const pattern_table quoted =
            tabulate(inputs_of(edited.rooms[0]), read.terms, read.rules, layout_kind::drawn, &l);
        QCOMPARE(cell(0, room_table_model::boards), QString::number(bought(quoted).boards));

        press_in_jobs(corners, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(jobs().job(), job);
        QCOMPARE(corners->text(), QString("0,0 8,0 8,5 4,5 4,3 0,3"));
        QVERIFY(!jobs().is_modified());
        QVERIFY(jobs().save());
        QCOMPARE(bytes_of(path), opened);
        press_in_jobs(corners, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(jobs().job(), edited);
        QCOMPARE(corners->text(), QString("0,0 8,0 8,6 4,6 4,4 0,4"));
        QVERIFY(jobs().save());
        QCOMPARE(bytes_of(path), file_text(edited));
    }

    // 异形 gives the room the outline of its rectangle, and the editor shows
    // it; 矩形 takes the outline's overall size back as the rectangle. Each
    // is a step, and while the room is an outline the main window is not its.
    void a_room_made_an_outline_and_a_rectangle_again() {
        const home_job job = three_rooms();
        open_saved(job);
        jobs().select_room(1);
        expect_main_window_shows(job.rooms[1]);

        choose_shape(1, "异形");
        home_job as_outline = job;
        as_outline.rooms[1] = outlined(job.rooms[1], "0,0 4.25,0 4.25,4.6 0,4.6");
        QCOMPARE(jobs().job(), as_outline);
        QCOMPARE(undo_action()->text(), QString("撤销(&U) 房间“主卧”的形状改为异形"));
        QCOMPARE(cell(1, room_table_model::shape), QString("异形"));
        QCOMPARE(cell(1, room_table_model::size), QString("异形 4.25 × 4.6"));
        QCOMPARE(shown_tab(), jobs().findChild<QWidget*>("job_outline"));
        QCOMPARE(jobs().findChild<QLabel*>("job_outline_room")->text(),
                 QString("房间“主卧”的轮廓："));
        QVERIFY(in_editor<QLineEdit>("outline_corners")->isVisible());
        QCOMPARE(in_editor<QLineEdit>("outline_corners")->text(),
                 QString("0,0 4.25,0 4.25,4.6 0,4.6"));

        // Typed in the main window, it stays there.
        activate(window.get());
        control<QLineEdit>("Text_L")->end(false);
        QTest::keyClick(control("Text_L"), Qt::Key_9);
        QCOMPARE(main_text("Text_L"), QString("4.259"));
        QCOMPARE(jobs().job(), as_outline);

        // Wall 2 (x = 4.25 m) dragged along the room: the size follows.
        auto* view = in_editor<outline_view>("outline_view");
        const double pixels_a_metre = view->to_screen({1, 0}).y() - view->to_screen({0, 0}).y();
        const QPoint from = view->to_screen({4.25, 2.3}).toPoint();
        const QPoint to = from + QPoint(0, 37);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
        const double moved = 4.25 + 37 / pixels_a_metre;
        const std::string x = metres_text(std::round(moved * 100) / 100);
        home_job dragged = job;
        dragged.rooms[1] = outlined(job.rooms[1], "0,0 " + x + ",0 " + x + ",4.6 0,4.6");
        QCOMPARE(jobs().job(), dragged);
        QCOMPARE(undo_action()->text(), QString("撤销(&U) 修改房间“主卧”的轮廓"));
        QCOMPARE(main_text("Text_L"), QString("4.259"));

        // A rectangle again: the outline's size, shown in the main window.
        choose_shape(1, "矩形");
        home_job as_rectangle = job;
        as_rectangle.rooms[1].room_length = x;
        QCOMPARE(jobs().job(), as_rectangle);
        QCOMPARE(undo_action()->text(), QString("撤销(&U) 房间“主卧”的形状改为矩形"));
        QCOMPARE(cell(1, room_table_model::size), QString::fromStdString(x) + " × 4.6");
        expect_main_window_shows(as_rectangle.rooms[1]);

        // Undone step by step; the main window shows the room once it is a rectangle.
        press_in_jobs(table(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(jobs().job(), dragged);
        QCOMPARE(main_text("Text_L"), QString::fromStdString(x));
        press_in_jobs(table(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(jobs().job(), as_outline);
        press_in_jobs(table(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(jobs().job(), job);
        expect_main_window_shows(job.rooms[1]);
        QVERIFY(!jobs().is_modified());
    }

    // A rectangle longer than any outline stays a rectangle, and says why.
    void a_rectangle_too_long_for_an_outline_stays_one() {
        home_job job = three_rooms();
        job.rooms[1].room_length = "120";
        open_saved(job);
        answer_in_turn({press(Qt::Key_Return)});
        choose_shape(1, "异形");
        QTRY_COMPARE(messages, QStringList{"refusal_message"});
        QVERIFY2(said[0].contains("房间“主卧”不能改为异形") && said[0].contains("120 米"),
                 qPrintable(said[0]));
        QCOMPARE(jobs().job(), job);
        QVERIFY(!undo_action()->isEnabled());
        QCOMPARE(cell(1, room_table_model::shape), QString("矩形"));
        QCOMPARE(shown_tab(), jobs().findChild<QWidget*>("job_rooms_page"));
    }

    // Selecting an outline room types nothing into the main window, what is
    // typed there then is no room's, and the room added is a rectangle of it.
    void the_main_window_is_left_alone_while_an_outline_room_is_selected() {
        const home_job job = rooms_with_outlines();
        open_saved(job);
        QCOMPARE(jobs().selected_room(), 0); // the L
        QCOMPARE(main_text("Text_L"), QString("6.7"));
        QCOMPARE(main_text("Text_W"), QString("4.6"));
        jobs().select_room(1);
        expect_main_window_shows(job.rooms[1]);
        jobs().select_room(2);
        expect_main_window_shows(job.rooms[1]);
        QCOMPARE(shown_tab(), jobs().findChild<QWidget*>("job_rooms_page"));

        activate(window.get());
        control<QLineEdit>("Text_L")->end(false);
        QTest::keyClick(control("Text_L"), Qt::Key_7);
        QCOMPARE(jobs().job(), job);
        QVERIFY(!jobs().is_modified());

        press_in_jobs(table(), Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(table()->model()->rowCount(), 4);
        job_room added = job.rooms[1];
        added.name = "房间 4";
        added.room_length = "4.257";
        QCOMPARE(jobs().job().rooms[3], added);
        QCOMPARE(cell(3, room_table_model::shape), QString("矩形"));
    }

    // In every text box of the editor, as in the job's name, the undo keys
    // take the job's steps back and forth, not the box's own typing.
    void undo_keys_in_the_outline_editor_are_the_jobs_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("corners") << "outline_corners";
        QTest::newRow("the L's length") << "outline_l_length";
        QTest::newRow("a wall's length typed on the picture") << "wall_length_edit";
        QTest::newRow("a wall's length typed in the table") << "outline_walls";
    }
    void undo_keys_in_the_outline_editor_are_the_jobs() {
        QFETCH(QString, box);
        const home_job job = rooms_with_outlines();
        open_saved(job);
        show_tab("job_outline");
        auto* corners = in_editor<QLineEdit>("outline_corners");
        activate(&jobs());
        corners->setFocus();
        corners->selectAll();
        QTest::keyClicks(corners, "0,0 9,0 9,5 4,5 4,3 0,3");
        QTest::keyClick(corners, Qt::Key_Return);
        const home_job edited = jobs().job();
        QCOMPARE(edited.rooms[0], outlined(job.rooms[0], "0,0 9,0 9,5 4,5 4,3 0,3"));

        QWidget* focus = nullptr;
        if (box == "wall_length_edit") {
            auto* view = in_editor<outline_view>("outline_view");
            QTest::mouseDClick(view, Qt::LeftButton, {}, view->to_screen({4.5, 0}).toPoint());
            focus = in_editor<QLineEdit>(box);
            QVERIFY(focus->isVisible());
        } else if (box == "outline_walls") {
            auto* walls = in_editor<QTableWidget>(box);
            walls->setFocus();
            walls->setCurrentCell(0, 1);
            walls->edit(walls->currentIndex());
            focus = QApplication::focusWidget();
            QVERIFY(qobject_cast<QLineEdit*>(focus));
        } else {
            focus = in_editor<QLineEdit>(box);
        }
        press_in_jobs(focus, Qt::Key_End, Qt::NoModifier);
        QTest::keyClicks(focus, "1"); // the box's own typing, never taken
        press_in_jobs(focus, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(jobs().job(), job);
        QCOMPARE(corners->text(), QString("0,0 8,0 8,5 4,5 4,3 0,3"));
        press_in_jobs(corners, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(jobs().job(), edited);
        QCOMPARE(corners->text(), QString("0,0 9,0 9,5 4,5 4,3 0,3"));
    }

    // An outline the editor refuses is marked there with its reason; the
    // room keeps its own and nothing is a change.
    void a_refused_outline_is_marked_and_the_room_keeps_its_own() {
        const home_job job = rooms_with_outlines();
        open_saved(job);
        show_tab("job_outline");
        auto* corners = in_editor<QLineEdit>("outline_corners");
        activate(&jobs());
        corners->setFocus();
        corners->selectAll();
        QTest::keyClicks(corners, "0,0 8,0 7,5 0,5");
        QTest::keyClick(corners, Qt::Key_Return);
        QVERIFY2(corners->toolTip().contains("第 2 面墙"), qPrintable(corners->toolTip()));
        QVERIFY(in_editor<QLabel>("outline_status")->text().contains("仍用上一个轮廓"));
        QCOMPARE(jobs().job(), job);
        QVERIFY(!jobs().is_modified());
        QVERIFY(!undo_action()->isEnabled());
    }

    // The quote dialog of a whole job starts from the job's terms, and what
    // is typed there is the job's.
    void quote_dialog_of_a_job_starts_from_its_terms_and_writes_back() {
        home_job job = three_rooms();
        job.terms.pack_size = "20";
        job.terms.unit_price = "120";
        open_saved(job);
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<QDialog*>("QuoteDialog")) && dialog->isVisible());
        auto* pack = dialog->findChild<QLineEdit*>("pack_size");
        QCOMPARE(pack->text(), QString("20"));
        QCOMPARE(dialog->findChild<QLineEdit*>("unit_price")->text(), QString("120"));
        pack->selectAll();
        QTest::keyClicks(pack, "30");
        QCOMPARE(jobs().job().terms.pack_size, std::string("30"));
        QVERIFY(jobs().is_modified());
        dialog->close();
        QCOMPARE(
            jobs().findChild<QWidget*>("job_terms")->findChild<QLineEdit*>("pack_size")->text(),
            QString("30"));
    }

    // A value of a saved job the window would read otherwise is kept as it
    // stands and marked in its room's row.
    void a_value_the_window_would_replace_is_kept_and_marked() {
        home_job job = three_rooms();
        job.rooms[0].room_length = "6,7";
        open_saved(job);
        const QModelIndex size = table()->model()->index(0, room_table_model::size);
        QCOMPARE(size.data().toString(), QString("6,7 × 4.6"));
        QCOMPARE(size.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 210, 210));
        QVERIFY(size.data(Qt::ToolTipRole).toString().contains("6,7"));
        QVERIFY(!size.data(Qt::AccessibleDescriptionRole).toString().isEmpty());
        QVERIFY(
            !table()->model()->index(1, room_table_model::size).data(Qt::ToolTipRole).isValid());
        QCOMPARE(jobs().job(), job);
    }
};

QTEST_MAIN(job_window_test)
#include "job_window_test.moc"
