// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The quote sheet of the opening inputs, both pages, laid out into a PDF in
// memory; and the program's --table json as a whole process, start to exit,
// as a script calling it waits for it.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDate>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QProcess>

#include "core/typed_inputs.h"
#include "quote/quote_request.h"
#include "quote/quote_sheet.h"

namespace {

const input_snapshot opening = opening_inputs();

void sheet_into_pdf_in_memory(benchmark::State& state) {
    const quote_request request{opening, {20, 5, 120}, "张三", QDate(2026, 3, 14)};
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(quote_page_layout());
        if (paint_quote_sheet(pdf, request)) {
            state.SkipWithError("the sheet could not be painted");
            break;
        }
        benchmark::DoNotOptimize(buffer.data().size());
    }
}
BENCHMARK(sheet_into_pdf_in_memory)->Unit(benchmark::kMillisecond);

void table_json_process(benchmark::State& state) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(OSTRIVANE_PROGRAM), {"--table", "json"});
        if (!program.waitForFinished(10'000) || program.exitCode() != 0) {
            state.SkipWithError("the program failed");
            break;
        }
        benchmark::DoNotOptimize(program.readAllStandardOutput());
    }
}
BENCHMARK(table_json_process)->Unit(benchmark::kMillisecond)->UseRealTime();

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
