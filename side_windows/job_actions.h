// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Ways to the job window that leave the main window as it is: a tool button
// beside the quote button with no Tab stop, Ctrl+J and the file shortcuts,
// job files dropped on it, the question before it closes with unsaved work,
// and its inputs followed by the selected room. The window is job_window's.
#pragma once

#include <functional>
#include <optional>

#include <QString>

#include <QObject>

#include "core/job_state.h"
#include "core/typed_inputs.h"
#include "job/home_job.h"

class QWidget;
class job_window;

class job_actions final : public QObject {
  public:
    // inputs reads the main window's controls as they stand; type puts
    // inputs into them as a person would.
    job_actions(QWidget* main_window, std::function<input_snapshot()> inputs,
                std::function<void(const typed_inputs&)> type);

    // Once the main window shows: work a program that ended without saving
    // left behind is offered back, then the file given opens.
    void start(const std::optional<QString>& file);
    // Made on first use, hidden until asked for.
    job_window& window();
    void show_window();
    // The open job when it has rooms, for a quote of the whole home.
    const home_job* job_with_rooms() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* main_;
    std::function<input_snapshot()> inputs_;
    std::function<void(const typed_inputs&)> type_;
    job_window* window_ = nullptr;
};
