// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Ways to the quote sheet that leave the main window as it is: a tool button
// in the free strip at its top right that takes no Tab stop, Ctrl+P from any
// control, and a context menu on the plan and the result grid. The dialog
// itself is quote_dialog's.
#pragma once

#include <functional>

#include <QObject>

#include "core/job_state.h"
#include "job/home_job.h"
#include "quote/quote_presets.h"

class QWidget;

class quote_actions final : public QObject {
  public:
    // inputs reads the window's controls as they stand.
    quote_actions(QWidget* window, std::function<input_snapshot()> inputs);

    // A right-click on the widget or on any child that does not take it itself.
    void add_context_menu(QWidget* widget);
    void set_presets(const quote_presets& presets) { presets_ = presets; }
    // Where the open whole-home job is found (nullptr when none with rooms is
    // open), and how changes of its terms and name made in the dialog reach
    // it. The dialog quotes the whole job when there is one.
    void set_job(std::function<const home_job*()> job,
                 std::function<void(const typed_terms&, const QString&)> edit) {
        job_ = std::move(job);
        edit_job_ = std::move(edit);
    }
    const home_job* open_job() const { return job_ ? job_() : nullptr; }

    void open_dialog();
    // The four patterns and the saving layout on the clipboard, worked out aside.
    void copy();

  private:
    QWidget* window_;
    std::function<input_snapshot()> inputs_;
    quote_presets presets_;
    std::function<const home_job*()> job_;
    std::function<void(const typed_terms&, const QString&)> edit_job_;
};
