// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// How long the interface thread is held up while a person works through a
// job in the real windows, offscreen: the job opened, a room selected, a
// digit typed in the main window, the quote dialog opened, a digit typed in
// each term field, the preview paged through while its figures are worked
// out, the PDF exported. A step's figure is the worst lateness of a 10 ms
// timer while it runs, up to the end of its work (figures, totals and
// preview current, the file written); the goal is 100 ms at most. Run by
// hand, in Release: build/r/bench/window_latency.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "job/job_file.h"
#include "look/look.h"
#include "side_windows/job_actions.h"
#include "side_windows/job_window.h"
#include "side_windows/quote_dialog.h"
#include "side_windows/sheet_preview.h"
#include "window/main_window.h"

#include "large_job.h"

namespace {

// The probe's period: about a frame, so that a lateness past it is a frame lost.
constexpr int probe_ms = 10;
// The longest a step's work may take before the run is given up.
constexpr int step_limit_ms = 600'000;
// How often a step's end is looked for: seldom enough that looking (which
// compares the dialog's fields with its figures' job) costs the thread
// little, often enough to end the step soon after its work.
constexpr int check_ms = 20;
// Run on after a step's work is done, so that a block at its very end is
// seen by the next tick.
constexpr int after_step_ms = 3 * probe_ms;
// Long enough to meet the machine's other work at its usual worst.
constexpr int idle_ms = 3000;
// A person paging through the preview, a page at a time.
constexpr int page_ms = 250;
// The table's row clicked: in sight as the job opens, not the first.
constexpr int clicked_row = 3;

// The interface thread's own processor time, ms: set beside a lateness, it
// tells work done on the thread from time the thread was kept waiting (by
// the workers or other programs on a busy machine). A virtual machine may
// count in it the time its host took the processor away, some 10 ms at once.
double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The name of the benchmark's own timers, whose events are not the windows'.
const QString bench_object = "window_latency";

// The worst lateness of a repeating timer since the last restart, and the
// thread's processor time over that worst interval.
class latency_probe final : public QObject {
  public:
    latency_probe() {
        timer_.setObjectName(bench_object);
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(probe_ms);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const double late = static_cast<double>(since_.nsecsElapsed()) / 1e6 - probe_ms;
            const double cpu = thread_cpu_ms();
            if (late > worst_ms_) {
                worst_ms_ = late;
                worst_running_ms_ = cpu - cpu_at_;
            }
            since_.start();
            cpu_at_ = cpu;
        });
    }
    void restart() {
        worst_ms_ = 0;
        worst_running_ms_ = 0;
        since_.start();
        cpu_at_ = thread_cpu_ms();
        timer_.start();
    }
    double worst_ms() const { return worst_ms_; }
    double worst_running_ms() const { return worst_running_ms_; }

  private:
    QTimer timer_;
    QElapsedTimer since_;
    double cpu_at_ = 0;
    double worst_ms_ = 0;
    double worst_running_ms_ = 0;
};

// Every event delivered but the benchmark's own, timed by the thread's
// processor time and by the clock, less the time of the events delivered
// inside it (a paint sent from a click): the longest since the last restart
// name what held the thread. An event that ran an event loop of its own (a
// modal dialog's) is left out of the clock's ranking, which would count the
// loop's waiting.
class timed_application final : public QApplication {
  public:
    using QApplication::QApplication;

    struct event_time {
        QString what; // the event, the receiver and its parent
        double cpu_ms = 0;
        double wall_ms = 0;
    };
    void restart() { by_cpu_ = by_wall_ = {}; }
    const event_time& longest_by_cpu() const { return by_cpu_; }
    const event_time& longest_by_wall() const { return by_wall_; }

    bool notify(QObject* receiver, QEvent* event) override {
        // Taken first: the event may delete its receiver (a deferred delete).
        if (receiver->objectName() == bench_object) {
            return QApplication::notify(receiver, event);
        }
        const QPointer<QObject> alive(receiver);
        const QMetaObject* kind = receiver->metaObject();
        const QEvent::Type type = event->type();
        const int level = QThread::currentThread()->loopLevel();
        if (!open_.empty() && level > open_.back().level) {
            for (frame& outer : open_) {
                outer.looped = outer.looped || level > outer.level;
            }
        }
        open_.push_back({level});
        QElapsedTimer wall;
        wall.start();
        const double cpu_start = thread_cpu_ms();
        const bool taken = QApplication::notify(receiver, event);
        const double cpu = thread_cpu_ms() - cpu_start;
        const double clock = static_cast<double>(wall.nsecsElapsed()) / 1e6;
        const frame done = open_.back();
        open_.pop_back();
        if (!open_.empty()) {
            open_.back().inner_cpu_ms += cpu;
            open_.back().inner_wall_ms += clock;
        }
        const event_time own{{}, cpu - done.inner_cpu_ms, clock - done.inner_wall_ms};
        if (own.cpu_ms > by_cpu_.cpu_ms) {
            by_cpu_ = own;
            by_cpu_.what = described(alive, kind, type);
        }
        if (!done.looped && own.wall_ms > by_wall_.wall_ms) {
            by_wall_ = own;
            by_wall_.what = described(alive, kind, type);
        }
        return taken;
    }

  private:
    struct frame {
        int level = 0; // the event loops running when it came
        double inner_cpu_ms = 0;
        double inner_wall_ms = 0;
        bool looped = false;
    };

    static QString named(const QObject* object) {
        return object->objectName().isEmpty()
                   ? QString(object->metaObject()->className())
                   : QString("%1 %2").arg(object->metaObject()->className(), object->objectName());
    }
    static QString described(const QObject* receiver, const QMetaObject* kind, QEvent::Type type) {
        QString to = QString("a deleted %1").arg(kind->className());
        if (receiver) {
            to = named(receiver);
            if (receiver->parent()) {
                to += " in " + named(receiver->parent());
            }
            // A member timer has no parent; its interval tells which it is.
            if (const auto* timer = qobject_cast<const QTimer*>(receiver)) {
                to += QString(" of %1 ms").arg(timer->interval());
            }
        }
        return QString("%1 to %2").arg(QMetaEnum::fromType<QEvent::Type>().valueToKey(type), to);
    }

    std::vector<frame> open_; // the events being delivered, outermost first
    event_time by_cpu_;
    event_time by_wall_;
};

// Runs the event loop until done holds, waiting on events rather than
// sleeping, which would make the probe late itself; false past the limit.
bool run_until(const std::function<bool()>& done, int limit_ms = step_limit_ms) {
    QEventLoop loop;
    QTimer check;
    check.setObjectName(bench_object);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    check.start(check_ms);
    QTimer::singleShot(limit_ms, &loop, &QEventLoop::quit);
    if (!done()) {
        loop.exec();
    }
    return done();
}

void run_for(int ms) {
    QElapsedTimer since;
    since.start();
    run_until([&] { return since.elapsed() >= ms; }, ms + 1000);
}

// Peak resident memory of the process so far, from the kernel's own count.
double peak_mb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
        }
    }
    return 0;
}

struct step_figure {
    std::string name;
    double blocked_ms = -1;                // -1: the step's work did not finish
    double running_ms = 0;                 // of it, the interface thread's own processor time
    timed_application::event_time by_cpu;  // the longest event by processor time
    timed_application::event_time by_wall; // and by the clock
    double done_ms = 0;
};

struct walk_figures {
    std::vector<step_figure> steps;
    double peak_after_dialog_mb = 0;
    double peak_at_end_mb = 0;
};

// A digit typed at the end of each term field, in the dialog's order: each
// a value the field takes, so that every keystroke asks for new figures.
struct term_keystroke {
    const char* field;
    Qt::Key digit;
};
constexpr term_keystroke term_keystrokes[] = {
    {"pack_size", Qt::Key_0},  {"spare_percent", Qt::Key_0}, {"unit_price", Qt::Key_5},
    {"gap", Qt::Key_8},        {"kerf", Qt::Key_2},          {"min_piece", Qt::Key_4},
    {"min_offset", Qt::Key_5}, {"h_joint", Qt::Key_0},       {"min_rip", Qt::Key_6},
};

// One person's way through the job saved at path, in a main window of its own.
walk_figures walk_through(const QString& path, const home_job& job, const QString& pdf) {
    walk_figures figures;
    main_window window;
    window.show();
    if (!QTest::qWaitForWindowActive(&window)) {
        return figures;
    }
    job_window& jobs = window.jobs().window();
    auto* length = window.findChild<QLineEdit*>("Text_L");
    const auto dialog = [&window] { return window.findChild<quote_dialog*>("QuoteDialog"); };
    const auto room_shown = [&](int row) {
        return jobs.selected_room() == row &&
               length->text().toStdString() ==
                   jobs.job().rooms[static_cast<std::size_t>(row)].room_length;
    };
    const auto dialog_current = [&] {
        quote_dialog* d = dialog();
        return d && d->isVisible() && d->figures_current() &&
               d->findChild<sheet_preview*>("preview")->settled() && jobs.totals_current();
    };

    latency_probe probe;
    const auto step = [&](std::string name, const std::function<void()>& act,
                          const std::function<bool()>& done) {
        auto* application = static_cast<timed_application*>(qApp);
        application->restart();
        probe.restart();
        QElapsedTimer since;
        since.start();
        act();
        const bool finished = run_until(done);
        const double done_ms = static_cast<double>(since.elapsed());
        run_for(after_step_ms);
        figures.steps.push_back({std::move(name), finished ? probe.worst_ms() : -1,
                                 probe.worst_running_ms(), application->longest_by_cpu(),
                                 application->longest_by_wall(), done_ms});
        return finished;
    };

    // Nothing asked of the windows: what the machine's other work costs the
    // probe, beside which the steps' figures are read.
    QElapsedTimer idle;
    idle.start();
    step(
        "nothing, 3 s (the machine's noise)", [] {}, [&] { return idle.elapsed() >= idle_ms; });

    if (!step(
            "open the job", [&] { jobs.open_file(path); },
            [&] { return jobs.isVisible() && jobs.totals_current() && room_shown(0); })) {
        return figures;
    }
    auto* table = jobs.findChild<QTableView*>("job_rooms");
    const QRect row = table->visualRect(table->model()->index(clicked_row, 0));
    step(
        "select a room",
        [&] { QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row.center()); },
        [&] { return room_shown(clicked_row) && jobs.totals_current(); });

    window.activateWindow(); // as a person's click does, for the window's shortcuts
    if (!QTest::qWaitForWindowActive(&window)) {
        return figures;
    }
    length->setFocus();
    const std::string typed_length = job.rooms[clicked_row].room_length + "5";
    step(
        "type in the main window", [&] { QTest::keyClick(length, Qt::Key_5); },
        [&] {
            return jobs.job().rooms[clicked_row].room_length == typed_length &&
                   jobs.totals_current();
        });

    if (!step(
            "open the quote dialog (Ctrl+P)",
            [&] { QTest::keyClick(length, Qt::Key_P, Qt::ControlModifier); }, dialog_current)) {
        return figures;
    }
    figures.peak_after_dialog_mb = peak_mb();

    for (const term_keystroke& key : term_keystrokes) {
        auto* field = dialog()->findChild<QLineEdit*>(key.field);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End);
        const QString before = field->text();
        step(
            std::string("type in ") + key.field, [&] { QTest::keyClick(field, key.digit); },
            [&] { return field->text() != before && dialog_current(); });
    }

    // Paged through while the figures of the last rule's change are worked
    // out: each page repaints the scroll bar, whose fill Qt Gui splits over
    // its own thread pool and waits for.
    auto* pages = dialog()->findChild<sheet_preview*>("preview")->verticalScrollBar();
    QTimer paging;
    QObject::connect(&paging, &QTimer::timeout, pages,
                     [pages] { pages->setValue(pages->value() + pages->pageStep()); });
    auto* last_rule = dialog()->findChild<QLineEdit*>(std::end(term_keystrokes)[-1].field);
    step(
        "page the preview while it is worked out",
        [&] {
            QTest::keyClick(last_rule, Qt::Key_Backspace);
            paging.start(page_ms);
        },
        [&] { return dialog_current(); });
    paging.stop();

    // The save dialog answered as a person does: the name typed, then saved.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, &answer, [&answer, &pdf] {
        if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            answer.stop();
            files->findChild<QLineEdit*>("fileNameEdit")->setText(pdf);
            static_cast<QDialog*>(files)->accept();
        }
    });
    answer.start(20);
    QFile::remove(pdf);
    step(
        "export the PDF", [&] { dialog()->findChild<QPushButton*>("export_pdf")->click(); },
        [&] {
            quote_dialog* d = dialog();
            return !d->busy() && QApplication::activeModalWidget() == d && QFile::exists(pdf);
        });
    dialog()->reject();
    run_for(after_step_ms);
    figures.peak_at_end_mb = peak_mb();
    return figures;
}

QString saved(const QTemporaryDir& folder, const home_job& job, const QString& name) {
    const QString path = folder.filePath(name);
    return save_job_file(path, job) ? QString() : path;
}

// "blocked/running (done)": the worst lateness, the thread's own time in it,
// and the seconds until the step's work was done.
QString cell(const step_figure& s) {
    if (s.blocked_ms < 0) {
        return "unfinished";
    }
    return QString("%1/%2 (%3)")
        .arg(QString::number(s.blocked_ms, 'f', 1), QString::number(s.running_ms, 'f', 1),
             QString::number(s.done_ms / 1000, 'f', 2));
}

void print_table(const walk_figures& small, const walk_figures& large, std::size_t small_rooms) {
    std::printf("Longest block of the interface thread per step: the timer's lateness / the "
                "thread's own processor time in it, ms (goal <= 100); in brackets, s until the "
                "step's work was done\n");
    std::printf("%-34s %24s %24s\n", "step", (std::to_string(small_rooms) + " rooms").c_str(),
                "1000 rooms");
    const std::size_t rows = std::max(small.steps.size(), large.steps.size());
    for (std::size_t i = 0; i < rows; ++i) {
        const auto shown = [i](const walk_figures& walk) {
            return i < walk.steps.size() ? cell(walk.steps[i]) : QString("-");
        };
        const std::string name = i < large.steps.size() ? large.steps[i].name : small.steps[i].name;
        std::printf("%-34s %24s %24s\n", name.c_str(), qPrintable(shown(small)),
                    qPrintable(shown(large)));
    }
    std::printf("%-34s %21.0f MB %21.0f MB\n", "peak memory (VmHWM) after the dialog",
                small.peak_after_dialog_mb, large.peak_after_dialog_mb);
    std::printf("%-34s %21.0f MB %21.0f MB\n", "peak memory (VmHWM) at the end",
                small.peak_at_end_mb, large.peak_at_end_mb);
    std::printf("\nThe longest event of each step with 1000 rooms, by the thread's processor "
                "time, then by the clock (its processor time in brackets), ms\n");
    for (const step_figure& s : large.steps) {
        std::printf("%-34s %6.1f  %s\n%-34s %6.1f  (%.1f) %s\n", s.name.c_str(), s.by_cpu.cpu_ms,
                    qPrintable(s.by_cpu.what), "", s.by_wall.wall_ms, s.by_wall.cpu_ms,
                    qPrintable(s.by_wall.what));
    }
}

} // namespace

int main(int argc, char** argv) {
    // Recovery files, locks and remembered settings of this run alone.
    const QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    timed_application application(argc, argv);
    apply_look(application);
    const home_job large = large_job();
    home_job small = large;
    small.rooms.resize(7);
    const QString small_path = saved(home, small, "small.ostrivane");
    const QString large_path = saved(home, large, "large.ostrivane");
    if (small_path.isEmpty() || large_path.isEmpty()) {
        std::fprintf(stderr, "the jobs could not be saved\n");
        return 1;
    }
    // The small job first: the peak memory is the process's so far.
    const walk_figures small_walk = walk_through(small_path, small, home.filePath("small.pdf"));
    const walk_figures large_walk = walk_through(large_path, large, home.filePath("large.pdf"));
    print_table(small_walk, large_walk, small.rooms.size());
    return 0;
}
