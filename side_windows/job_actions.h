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

#include "job/home_job.h"
#include "side_windows/main_window_link.h"

class QWidget;
class job_window;

class job_actions final : public QObject {
  public:
    job_actions(QWidget* main_window, main_window_link link);

    // Once the main window shows: work a program that ended without saving
    // left behind is offered back, then the file given opens.
    void start(const std::optional<QString>& file);
    // Made on first use, hidden until asked for.
    job_window& window();
    void show_window();
    // The open job when it has rooms, for a quote of the whole home.
    const home_job* job_with_rooms() const;
    // The main window's inputs changed (it has recalculated): the selected
    // room takes them.
    void follow_main_window();
    // The open job's terms and name as the quote dialog changed them.
    void edit_terms_and_name(const typed_terms& terms, const std::string& name);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* main_;
    main_window_link link_;
    job_window* window_ = nullptr;
};
