// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The job window (工程) beside the main one: the job's rooms and the home's
// totals, the rectangle room selected being the one the main window shows and
// edits and an outline room's outline edited here, every change a step that
// can be undone, the job's files, and the questions and recovery file that
// keep unsaved and other programs' work. The figures are job/'s; how the main
// window is reached is job_actions'.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QFutureWatcher>
#include <QMainWindow>
#include <QTimer>
#include <QUndoStack>

#include "job/home_job.h"
#include "job/home_totals.h"
#include "side_windows/held_job_file.h"
#include "side_windows/job_recovery.h"
#include "side_windows/job_steps.h"
#include "side_windows/main_window_link.h"
#include "side_windows/terms_fields.h"

class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableView;
class outline_editor;
class room_table_model;
class totals_table;

// The local file a drag carries when it is one file, else empty.
QString dropped_file(const QMimeData* data);

class job_window final : public QMainWindow {
    Q_OBJECT

  public:
    job_window(QWidget* main_window, main_window_link link,
               QString recovery_folder = job_recovery::default_folder(),
               QString lock_folder = held_job_file::default_lock_folder());
    ~job_window() override;

    const home_job& job() const { return job_; }
    // The job file, empty for a job never saved.
    const QString& path() const { return file_.file(); }
    // Unsaved: not as the job file holds it, or never saved.
    bool is_modified() const { return !history_.isClean(); }
    // Open from a file another running program has open: saved under another name.
    bool is_read_only() const { return file_.read_only(); }
    // The selected room, or -1.
    int selected_room() const;

    void new_job();
    void open();
    // A job opens in place of the open one, after the question about its
    // unsaved changes, and only to read when another running program has
    // its file open; the rooms of a room list open as a new job. A refused
    // file says why once and leaves the open job as it was.
    void open_file(const QString& file);
    // Asks before writing over a file another program has written since.
    bool save();
    // Asks before writing over an existing file, under the name it will have.
    bool save_as();
    void import_rooms();
    void add_room();
    void remove_room(); // undone like every other change, so not asked about
    void move_room(int by);
    void select_room(int row);

    // Asks whether to save unsaved changes: true once they are saved or
    // discarded, or when there were none; false to keep working. A restored
    // job is asked about as such, and only discarded by name.
    bool settle_changes();
    // Offers each job left by a program that did not end as it should, until
    // one is restored; true when one was.
    bool offer_recovery();
    // Shown beside the main window, inside the screen, in front, active.
    void show_beside_main();
    // The main window's inputs changed: the selected room takes them, unless
    // it is an outline room, which the main window does not show.
    void follow_main_window();
    // The job's terms and name as typed elsewhere (the quote dialog): one
    // step of the job's history.
    void set_terms_and_name(const typed_terms& terms, const std::string& name);
    // Whether the totals shown are those of the job as it stands.
    bool totals_current() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build_menus();
    QWidget* build_outline_tab(QWidget* parent);
    // Every change of the job goes through here, as a step of its history
    // that is applied at once; a step typed at the same place as the last
    // joins it. select is the room to select once it is made.
    void change(const QString& text, job_edit edit, std::optional<typing_place> place = {},
                std::optional<int> select = {});
    // The room at row replaced by after, selected.
    void change_room(int row, job_room after, const QString& text,
                     std::optional<typing_place> place = {});
    // The job's own values beside its rooms, as edit leaves a copy of them.
    void change_header(const QString& text, const std::function<void(home_job&)>& edit,
                       std::optional<typing_place> place = {});
    void apply(const job_edit& edit, bool undoing, std::optional<int> select);
    // The job replaced as a whole, with no history; saved: as its file holds it.
    void set_job(home_job job, bool saved);
    void changed();
    void saved_state_changed(bool clean);
    bool write_to(const QString& file, std::shared_ptr<QLockFile> lock);
    bool open_only_to_read(const QString& file);
    void offer_reload();
    // The home's totals worked out aside for the job as it stands, the
    // window answering meanwhile; shown once they are in.
    void refresh_totals();
    void totals_in();
    void show_title();
    QString shown_name() const;
    void show_selected(std::optional<int> select);
    void type_into_main(int row);
    // The selected room's outline in the editor, or a note where it has
    // none; fresh: loaded again even as the editor holds it, for another room.
    void show_outline(bool fresh);
    void outline_edited(const QString& text);
    void remember_recent(const QString& file);
    void fill_recent_menu();
    void refuse(const QString& title, const QString& why);
    void write_recovery();

    QWidget* main_;
    main_window_link link_;
    home_job job_;
    bool typing_ = false; // the window is typing a room into the main window
    bool placed_ = false;
    bool recovered_ = false; // restored from a recovery file and not saved since
    job_recovery recovery_;
    held_job_file file_;
    QUndoStack history_;
    QTimer recovery_timer_;
    QTimer totals_timer_;
    QFutureWatcher<home_totals> totals_worker_;
    std::optional<home_job> totals_for_;     // the job the totals shown are of
    std::optional<home_job> totals_working_; // and the one being worked out
    QLabel* totals_status_ = nullptr;
    std::unique_ptr<terms_fields> terms_;
    QLabel* terms_refusals_ = nullptr;
    std::unique_ptr<room_table_model> model_;
    QLineEdit* name_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableView* rooms_ = nullptr;
    QWidget* outline_tab_ = nullptr;
    QStackedWidget* outline_pages_ = nullptr;
    QLabel* outline_note_ = nullptr;
    QWidget* outline_page_ = nullptr;
    QLabel* outline_heading_ = nullptr;
    outline_editor* outline_ = nullptr;
    totals_table* totals_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QMenu* recent_ = nullptr;
};
