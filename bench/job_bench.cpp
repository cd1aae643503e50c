// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A home of 1000 rooms, as large as a job may be: its file's text written,
// read from memory and saved to disk, the home's totals computed, its
// --table json and --pdf as whole processes and its sheet's summary page.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include "job/home_job.h"
#include "job/home_totals.h"
#include "job/job_file.h"
#include "job/job_text.h"
#include "quote/job_sheet.h"
#include "quote/sheet_document.h"

#include "large_job.h"

namespace {

const home_job job = large_job();

void write_text(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(job_file_text(job));
    }
}
BENCHMARK(write_text)->Unit(benchmark::kMillisecond);

void read_from_memory(benchmark::State& state) {
    const std::string text = job_file_text(job);
    for (auto _ : state) {
        auto read = job_from_bytes(text, "large.ostrivane");
        if (!std::holds_alternative<home_job>(read)) {
            state.SkipWithError("the job was refused");
            break;
        }
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(read_from_memory)->Unit(benchmark::kMillisecond);

// Through the file system, as the window saves and opens it.
void save_and_open(benchmark::State& state) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("large.ostrivane");
    for (auto _ : state) {
        if (save_job_file(path, job)) {
            state.SkipWithError("the job could not be saved");
            break;
        }
        benchmark::DoNotOptimize(open_job_or_rooms(path));
    }
}
BENCHMARK(save_and_open)->Unit(benchmark::kMillisecond);

void totals(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(totals_of(job));
    }
}
BENCHMARK(totals)->Unit(benchmark::kMillisecond);

// The program on the saved job with the arguments given, start to exit, as
// a script calling it waits.
void whole_program(benchmark::State& state, const QStringList& arguments) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("large.ostrivane");
    if (save_job_file(path, job)) {
        state.SkipWithError("the job could not be saved");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(name);
    }
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(OSTRIVANE_PROGRAM), QStringList{"--job", path} + arguments);
        if (!program.waitForFinished(600'000) || program.exitCode() != 0) {
            state.SkipWithError("the program failed");
            break;
        }
        benchmark::DoNotOptimize(program.readAllStandardOutput());
    }
}

// Every room's quote with its saving layout, and the totals; the goal is 1 s.
void table_json_process(benchmark::State& state) {
    whole_program(state, {"--table", "json"});
}
BENCHMARK(table_json_process)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The summary and every room's pages; the goal is 5 s.
void pdf_process(benchmark::State& state) {
    const QTemporaryDir folder;
    whole_program(state, {"--pdf", folder.filePath("large.pdf")});
}
BENCHMARK(pdf_process)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The summary's first page into a PDF in memory, from the figures a window
// works out aside.
void summary_page(benchmark::State& state) {
    const job_quote_request request{job, QDate(2026, 3, 14)};
    const sheet_document document =
        job_document(request, std::make_shared<const job_figures>(*job_figures_of(request)));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(quote_page_layout());
        QPageRanges first;
        first.addPage(1);
        pdf.setPageRanges(first);
        if (paint_document(pdf, document)) {
            state.SkipWithError("the summary could not be painted");
            break;
        }
        benchmark::DoNotOptimize(buffer.data().size());
    }
}
BENCHMARK(summary_page)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
