// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// How long the interface thread is held up while a person works through a
// job in the real windows, offscreen: the job opened, a room selected, a
// digit typed in the main window, the quote dialog opened, a digit typed in
// each term field, the PDF exported. A step's figure is the worst lateness
// of a 10 ms timer while it runs, up to the end of its work (figures, totals
// and preview current, the file written); the goal is 100 ms at most. Run
// by hand, in Release: build/r/bench/window_latency.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "job/job_file.h"
#include "side_windows/job_actions.h"
#include "side_windows/job_window.h"
#include "side_windows/quote_dialog.h"
#include "side_windows/sheet_preview.h"
#include "tests/widgets_application.h"
#include "window/main_window.h"

#include "large_job.h"

namespace {

// The probe's period: about a frame, so that a lateness past it is a frame lost.
constexpr int probe_ms = 10;
// The longest a step's work may take before the run is given up.
constexpr int step_limit_ms = 600'000;
// Run on after a step's work is done, so that a block at its very end is
// seen by the next tick.
constexpr int after_step_ms = 3 * probe_ms;
// The table's row clicked: in sight as the job opens, not the first.
constexpr int clicked_row = 3;

// The worst lateness of a repeating timer since the last restart.
class latency_probe final : public QObject {
  public:
    latency_probe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(probe_ms);
        connect(&timer_, &QTimer::timeout, this, [this] {
            worst_ms_ = std::max(worst_ms_, since_.nsecsElapsed() / 1e6 - probe_ms);
            since_.start();
        });
    }
    void restart() {
        worst_ms_ = 0;
        since_.start();
        timer_.start();
    }
    double worst_ms() const { return worst_ms_; }

  private:
    QTimer timer_;
    QElapsedTimer since_;
    double worst_ms_ = 0;
};

// Runs the event loop until done holds, waiting on events rather than
// sleeping, which would make the probe late itself; false past the limit.
bool run_until(const std::function<bool()>& done, int limit_ms = step_limit_ms) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    check.start(1);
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
    double blocked_ms = -1; // -1: the step's work did not finish
    double done_ms = 0;
};

struct walk_figures {
    std::vector<step_figure> steps;
    double peak_after_dialog_mb = 0;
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
        probe.restart();
        QElapsedTimer since;
        since.start();
        act();
        const bool finished = run_until(done);
        const double done_ms = static_cast<double>(since.elapsed());
        run_for(after_step_ms);
        figures.steps.push_back({std::move(name), finished ? probe.worst_ms() : -1, done_ms});
        return finished;
    };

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
    return figures;
}

QString saved(const QTemporaryDir& folder, const home_job& job, const QString& name) {
    const QString path = folder.filePath(name);
    return save_job_file(path, job) ? QString() : path;
}

QString milliseconds(double ms) {
    return ms < 0 ? QString("unfinished") : QString::number(ms, 'f', 1);
}

void print_table(const walk_figures& small, const walk_figures& large, std::size_t small_rooms) {
    std::printf("Longest block of the interface thread per step, ms (goal <= 100); "
                "in brackets, the step's work done after, s\n");
    std::printf("%-34s %24s %24s\n", "step", (std::to_string(small_rooms) + " rooms").c_str(),
                "1000 rooms");
    const std::size_t rows = std::max(small.steps.size(), large.steps.size());
    for (std::size_t i = 0; i < rows; ++i) {
        const auto cell = [i](const walk_figures& walk) {
            if (i >= walk.steps.size()) {
                return QString("-");
            }
            const step_figure& s = walk.steps[i];
            return QString("%1 (%2)").arg(milliseconds(s.blocked_ms),
                                          QString::number(s.done_ms / 1000, 'f', 2));
        };
        const std::string name = i < large.steps.size() ? large.steps[i].name : small.steps[i].name;
        std::printf("%-34s %24s %24s\n", name.c_str(), qPrintable(cell(small)),
                    qPrintable(cell(large)));
    }
    std::printf("%-34s %21.0f MB %21.0f MB\n", "peak memory (VmHWM) after the dialog",
                small.peak_after_dialog_mb, large.peak_after_dialog_mb);
}

} // namespace

int main(int argc, char** argv) {
    // Recovery files, locks and remembered settings of this run alone.
    const QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    return with_widgets(argc, argv, [&] {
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
    });
}
