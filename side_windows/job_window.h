// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The job window (工程) beside the main one: the job's rooms and the home's
// totals, the room selected being the one the main window shows and edits,
// the job's files, and the question and recovery file that keep unsaved work.
// The figures are job/'s; how the main window is reached is job_actions'.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QFutureWatcher>
#include <QMainWindow>
#include <QTimer>

#include "job/home_job.h"
#include "job/home_totals.h"
#include "side_windows/job_recovery.h"
#include "side_windows/main_window_link.h"

class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPushButton;
class QTableView;
class QTableWidget;
class room_table_model;

// The local file a drag carries when it is one file, else empty.
QString dropped_file(const QMimeData* data);

class job_window final : public QMainWindow {
    Q_OBJECT

  public:
    job_window(QWidget* main_window, main_window_link link,
               QString recovery_folder = job_recovery::default_folder());
    ~job_window() override;

    const home_job& job() const { return job_; }
    // The job file, empty for a job never saved.
    const QString& path() const { return path_; }
    bool is_modified() const { return modified_; }
    // The selected room, or -1.
    int selected_room() const;

    void new_job();
    void open();
    // A job opens in place of the open one, after the question about its
    // unsaved changes; the rooms of a room list open as a new job. A refused
    // file says why once and leaves the open job as it was.
    void open_file(const QString& file);
    bool save();
    bool save_as();
    void import_rooms();
    void add_room();
    void remove_room(); // after a question
    void move_room(int by);
    void select_room(int row);

    // Asks whether to save unsaved changes: true once they are saved or
    // discarded, or when there were none; false to keep working.
    bool settle_changes();
    // Offers each job left by a program that did not end as it should, until
    // one is restored; true when one was.
    bool offer_recovery();
    // Shown beside the main window, in front, active.
    void show_beside_main();
    // The main window's inputs changed: the selected room takes them.
    void follow_main_window();
    // The job's terms and name as typed elsewhere (the quote dialog).
    void set_terms_and_name(const typed_terms& terms, const std::string& name);
    // Whether the totals shown are those of the job as it stands.
    bool totals_current() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void build_menu();
    void set_job(home_job job, QString path, bool modified);
    void changed();
    // The home's totals worked out aside for the job as it stands, the
    // window answering meanwhile; shown once they are in.
    void refresh_totals();
    void totals_in();
    void show_totals(const home_totals& totals);
    void show_title();
    void type_into_main(int row);
    void remember_recent(const QString& file);
    void fill_recent_menu();
    void refuse(const QString& title, const QString& why);
    void write_recovery();

    QWidget* main_;
    main_window_link link_;
    home_job job_;
    QString path_;
    bool modified_ = false;
    bool typing_ = false; // the window is typing a room into the main window
    bool placed_ = false;
    job_recovery recovery_;
    QTimer recovery_timer_;
    QTimer totals_timer_;
    QFutureWatcher<home_totals> totals_worker_;
    std::optional<home_job> totals_for_;     // the job the totals shown are of
    std::optional<home_job> totals_working_; // and the one being worked out
    QLabel* totals_status_ = nullptr;
    std::unique_ptr<room_table_model> model_;
    QLineEdit* name_ = nullptr;
    QTableView* rooms_ = nullptr;
    QTableWidget* totals_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QMenu* recent_ = nullptr;
};
