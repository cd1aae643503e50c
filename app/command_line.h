// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The program's command line: inputs to preset as if typed, the quote's terms,
// and what to write instead of opening the window. It is read before any
// window system is needed, so that --help, --version and the outputs work
// without a display. Opening the window with the presets is main's part.
#pragma once

#include <optional>
#include <variant>

#include <QString>
#include <QStringList>

#include "core/quote.h"
#include "core/typed_inputs.h"
#include "job/home_job.h"
#include "quote/quote_presets.h"

enum class table_format { text, csv, json };

struct command_line {
    typed_inputs inputs;
    quote_presets quote;
    std::optional<QString> pdf_path;
    std::optional<table_format> table;
    bool cut_plan_json = false;   // the detailed layout's plan on standard output
    std::optional<outline> shape; // --outline: a room that is no rectangle
    // --job: the job or room list read from job_path, with the terms, rules
    // and name given on the command line written over its own. Without an
    // output the window is to open with it.
    std::optional<home_job> job;
    QString job_path;
    std::optional<QString> save_job_path; // --save-job: where to write the job
    // A job file to open in the window.
    std::optional<QString> job_file;

    // The terms given, against the one room's boards; those not given are
    // none here, whatever the dialog remembers, so that a command gives the
    // same result on every machine.
    terms_read terms() const;
    bool writes_output() const { return pdf_path || table || cut_plan_json || save_job_path; }
};

// What to print before exiting at once, and the exit status: 0 for --help and
// --version on standard output, 2 for a bad option on standard error.
struct command_line_answer {
    QString text;
    int status = 0;
    // Refused, but the command would open the window, and the refused words may
    // be Qt's own options (-style, -reverse), which only the window's
    // application object takes out of the arguments: read them again after it.
    bool qt_may_take = false;
};

std::variant<command_line, command_line_answer> read_command_line(const QStringList& arguments);

// Prints the answer; its status, or 1 when standard output could not take it.
int print_answer(const command_line_answer& answer);

// Writes what the options ask for, the job file first, then the PDF, then the
// table on standard output; the exit status: 0, or 1 when something could not
// be written (said on standard error with the path and the reason), and
// nothing more is written after it.
int write_outputs(const command_line& options);
