// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/job_window.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "job/home_totals.h"
#include "job/job_file.h"
#include "job/job_text.h"
#include "side_windows/beside_placement.h"
#include "side_windows/outline_editor.h"
#include "side_windows/room_table_model.h"
#include "side_windows/totals_table.h"
#include "side_windows/work_pool.h"

namespace {

// The length of the recent-jobs list kept in the settings and shown in the menu.
constexpr int recent_count = 8;
// A default-constructed QSettings is used with this key in both remember_recent and
// fill_recent_menu.
const char* const recent_key = "jobs/recent";
const QString job_filter = "Ostrivane 工程 (*.ostrivane);;所有文件 (*)";
// Job files are accepted too: import_rooms takes their rooms.
const QString room_list_filter = "房间表 (*.csv);;Ostrivane 工程 (*.ostrivane);;所有文件 (*)";
// Steps kept for undo: more than a long session makes. Each holds only the
// rooms it changed (bench/job_window_bench measures a 1000-room job's
// history at this limit), the oldest going first.
constexpr int history_steps = 1000;
// Long enough not to busy the loop while a question waits, short enough to
// follow its answer at once.
constexpr int reload_retry_ms = 500;

QString text_of(const std::string& text) {
    return QString::fromStdString(text);
}

// A name inside a menu's text, where & would mark a key.
QString in_quotes(const std::string& name) {
    return "“" + text_of(name).replace('&', "&&") + "”";
}

// A question with the window's own buttons, the first the default; the role
// of the one chosen.
QMessageBox::ButtonRole
ask(QWidget* parent, const QString& name, const QString& title, const QString& text,
    std::initializer_list<std::pair<QString, QMessageBox::ButtonRole>> buttons) {
    // No standard buttons are given, so only the caller's buttons appear, in the caller's order.
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    box.setObjectName(name);
    QAbstractButton* first = nullptr;
    for (const auto& [caption, role] : buttons) {
        QPushButton* button = box.addButton(caption, role);
        if (!first) {
            first = button;
            box.setDefaultButton(button);
        }
        // The cancel-like button also answers Esc and the title bar's close.
        if (role == QMessageBox::RejectRole) {
            box.setEscapeButton(button);
        }
    }
    box.exec();
    // A box closed with no button clicked counts as RejectRole. Every caller takes that as cancel,
    // or as "later" in the recovery question.
    return box.clickedButton() ? box.buttonRole(box.clickedButton()) : QMessageBox::RejectRole;
}

// Widths in pixels; the last column takes what is left, at least its own
// width, so that a narrow window scrolls to no more than the columns need.
void size_columns(QTableView* table, std::initializer_list<int> widths) {
    // Widths are set from column 0 onward; columns past the list keep their default width.
    int column = 0;
    for (int width : widths) {
        table->setColumnWidth(column++, width);
    }
    table->horizontalHeader()->setStretchLastSection(true);
}

// Why a file was not saved, in the window's language, with the system's own
// words where it gave any.
QString said(const save_failure& failure) {
    QString reason;
    switch (failure.reason) {
    case save_failure_reason::not_a_regular_file:
        reason = "这不是普通文件（而是文件夹、设备或管道），不能保存到这里。";
        break;
    case save_failure_reason::cannot_open:
        reason = "无法在此处创建文件。";
        break;
    case save_failure_reason::disk_full:
        reason = "磁盘已满，文件没有保存（原有的文件保持不变）。";
        break;
    case save_failure_reason::too_large:
        reason = "工程太大（超过 1000 个房间或 4 MiB），保存后将无法再打开。";
        break;
    case save_failure_reason::cannot_write:
    case save_failure_reason::cannot_commit:
    case save_failure_reason::not_written:
        reason = "无法写入文件（原有的文件保持不变）。";
        break;
    }
    // The disk-full text already says everything, so the system's wording is added only for the
    // other reasons, and only when there is some.
    return failure.system_text.isEmpty() || failure.reason == save_failure_reason::disk_full
               ? reason
               : reason + "\n系统提示：" + failure.system_text;
}

// Why the recovery file was not written, for the status line, which stays
// until a write succeeds.
QString recovery_said(const save_failure& failure) {
    QString reason;
    switch (failure.reason) {
    case save_failure_reason::not_a_regular_file:
        reason = "它的位置被文件夹、设备或管道占用";
        break;
    case save_failure_reason::cannot_open:
        reason = "无法在恢复文件夹中创建文件";
        break;
    case save_failure_reason::disk_full:
        reason = "磁盘已满";
        break;
    case save_failure_reason::too_large:
        reason = "工程太大";
        break;
    case save_failure_reason::cannot_write:
    case save_failure_reason::cannot_commit:
    case save_failure_reason::not_written:
        reason = "无法写入";
        break;
    }
    // The text promises another try on the next change; changed() restarts the recovery timer
    // whenever it is not already running.
    const QString text = "恢复文件未能写入（" + reason +
                         "），未保存的修改现在只在窗口中，请尽快保存。下次修改时会再试。";
    return failure.system_text.isEmpty() || failure.reason == save_failure_reason::disk_full
               ? text
               : text + " 系统提示：" + failure.system_text;
}

// Each side's thickness is the gap between the frame and the client area. For example, a 30-pixel
// title bar gives top 30. This lets a size be converted between a window's inside and its frame.
QMargins frame_margins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(),
            frame.right() - inside.right(), frame.bottom() - inside.bottom()};
}

} // namespace

// An empty result means "not ours to open". It is empty unless exactly one URL is dragged and it
// is a local file. Both windows' drag handling uses it.
QString dropped_file(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().front().isLocalFile()) {
        return {};
    }
    return data->urls().front().toLocalFile();
}

job_window::job_window(QWidget* main_window, main_window_link link, QString recovery_folder,
                       QString lock_folder)
    : QMainWindow(main_window, Qt::Window), main_(main_window), link_(std::move(link)),
      recovery_(std::move(recovery_folder)), file_(std::move(lock_folder)),
      model_(std::make_unique<room_table_model>(job_)) {
    setObjectName("JobWindow");
    setAcceptDrops(true);
    // QUndoStack accepts a new limit only while the stack is empty, so the limit is set before
    // anything is pushed.
    history_.setUndoLimit(history_steps);
    // Tall enough for an outline's editor beside its walls, yet inside a
    // laptop's 800 pixels.
    resize(720, 700);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(central);
    name_->setObjectName("job_name");
    name_->setAccessibleName("客户/工程");
    // The filter makes the undo keys here undo job steps, as eventFilter below explains.
    name_->installEventFilter(this);
    form->addRow("客户/工程(&J)：", name_);
    layout->addLayout(form);

    // The rooms, the selected room's outline and the terms the rooms are
    // quoted by, a tab each.
    tabs_ = new QTabWidget(central);
    tabs_->setObjectName("job_tabs");
    tabs_->setAccessibleName("房间、轮廓和报价条件");
    auto* rooms_page = new QWidget(tabs_);
    rooms_page->setObjectName("job_rooms_page");
    auto* rooms_layout = new QVBoxLayout(rooms_page);
    rooms_ = new QTableView(rooms_page);
    rooms_->setObjectName("job_rooms");
    rooms_->setAccessibleName("房间");
    rooms_->setModel(model_.get());
    rooms_->setItemDelegate(new room_choice_delegate(rooms_));
    rooms_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rooms_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts only on the edit key or a double-click, so keys pressed on a row reach the
    // table's own actions instead of opening an editor.
    rooms_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    rooms_->setTabKeyNavigation(false); // Tab leaves the table for the buttons
    // The same row height is given to the totals table so that both tables line up.
    const int row_height = fontMetrics().height() + 6;
    rooms_->verticalHeader()->setDefaultSectionSize(row_height);
    size_columns(rooms_, {72, 40, 92, 26, 70, 58, 58, 56, 64, 44});
    rooms_layout->addWidget(rooms_, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const QString& caption, auto action) {
        auto* b = new QPushButton(caption, rooms_page);
        b->setObjectName(name);
        // With auto-default off, Enter pressed elsewhere in the window does not press Add.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
        return b;
    };
    add_ = button("job_add", "添加当前房间(&A)", &job_window::add_room);
    remove_ = button("job_remove", "删除(&R)", &job_window::remove_room);
    up_ = button("job_up", "上移(&U)", [this] { move_room(-1); });
    down_ = button("job_down", "下移(&D)", [this] { move_room(1); });
    add_->setToolTip("把主窗口中的房间作为新房间加入工程");
    remove_->setToolTip("删除所选房间 (Delete)，可撤销 (Ctrl+Z)");
    up_->setToolTip("所选房间上移 (Ctrl+↑)");
    down_->setToolTip("所选房间下移 (Ctrl+↓)");
    buttons->addStretch();
    rooms_layout->addLayout(buttons);

    tabs_->addTab(rooms_page, "房间(&M)");
    tabs_->addTab(build_outline_tab(tabs_), "轮廓(&O)");
    auto* terms_page = new QWidget(tabs_);
    terms_page->setObjectName("job_terms");
    auto* terms_form = new QFormLayout(terms_page);
    // The callback gets the index of the edited terms field. It reads that box's text and pushes a
    // header step named after the field.
    terms_ = std::make_unique<terms_fields>(terms_page, terms_form, [this](std::size_t field) {
        // Read before change_header is called. The edit lambda captures it by reference, which is
        // fine because change_header runs the edit at once.
        const std::string text = terms_->fields()[field]->text().toStdString();
        change_header(
            "修改" + QString::fromUtf8(term_fields[field].caption.data(),
                                       static_cast<qsizetype>(term_fields[field].caption.size())),
            [field, &text](home_job& job) { text_of(job.terms, field) = text; },
            typing_place{job_terms_field << field, 0});
    });
    // The terms' boxes get the same undo-key filter as the name box.
    for (QLineEdit* field : terms_->fields()) {
        field->installEventFilter(this);
    }
    terms_refusals_ = new QLabel(terms_page);
    terms_refusals_->setObjectName("job_terms_refusals");
    terms_refusals_->setWordWrap(true);
    QPalette red = terms_refusals_->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    terms_refusals_->setPalette(red);
    terms_form->addRow(terms_refusals_);
    tabs_->addTab(terms_page, "报价条件(&T)");
    layout->addWidget(tabs_, 3);

    auto* totals_caption = new QLabel("合计(按地板规格)：", central);
    layout->addWidget(totals_caption);
    totals_status_ = new QLabel(central);
    totals_status_->setObjectName("totals_status");
    layout->addWidget(totals_status_);
    totals_ = new totals_table(central, row_height);
    totals_caption->setBuddy(totals_->sizes());
    layout->addWidget(totals_, 1);
    setCentralWidget(central);
    statusBar()->setObjectName("job_status");

    // Delete belongs to the table alone: in the name boxes it deletes text.
    const auto table_key = [this](const QKeySequence& key, auto action) {
        // A widget shortcut fires only while the table itself has the focus.
        auto* a = new QAction(rooms_);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, action);
        rooms_->addAction(a);
    };
    table_key(QKeySequence::Delete, &job_window::remove_room);
    table_key(QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { move_room(-1); });
    table_key(QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { move_room(1); });

    build_menus();

    // Called when a cell of the table is edited. The whole room after the edit becomes a
    // single-room step.
    model_->edited = [this](int row, job_room after, const QString& what) {
        // A room just made an outline is drawn next.
        const bool outlined =
            job_.rooms[static_cast<std::size_t>(row)].outline.empty() && !after.outline.empty();
        change_room(row, std::move(after), what);
        if (outlined) {
            tabs_->setCurrentWidget(outline_tab_);
        }
    };
    model_->refused = [this](const QString& why) {
        // Once the table's list box has closed.
        QTimer::singleShot(0, this, [this, why] { refuse("无法修改形状", why); });
    };
    // A row chosen again after the selection was cleared is typed in too.
    connect(rooms_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        type_into_main(selected_room());
        show_outline(true);
    });
    connect(outline_, &outline_editor::outline_changed, this, &job_window::outline_edited);
    // Text boxes the editor makes as it goes (a wall's length typed in its
    // table or picture) are watched for the undo keys once they have the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && outline_->isAncestorOf(now)) {
            now->installEventFilter(this);
        }
    });
    // textEdited fires only for the user's typing, not for setText, so apply putting a name back
    // pushes no new step.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        change_header(
            "修改客户/工程名称", [&text](home_job& job) { job.name = text.toStdString(); },
            typing_place{job_name_field, 0});
    });
    // Reaching or leaving the saved state, through a save or by undo and redo, updates the title
    // and may remove the recovery file.
    connect(&history_, &QUndoStack::cleanChanged, this, &job_window::saved_state_changed);
    connect(&file_, &held_job_file::changed_on_disk, this, &job_window::offer_reload);

    // Started by a change and not restarted by the next: steady typing never
    // puts the recovery file off by more than this.
    recovery_timer_.setSingleShot(true);
    recovery_timer_.setInterval(2000);
    // A change restarts this timer only when it is not already running, so writes come at most
    // every two seconds.
    connect(&recovery_timer_, &QTimer::timeout, this, &job_window::write_recovery);
    // The home's totals wait for a pause in typing.
    totals_timer_.setSingleShot(true);
    // Unlike the recovery timer, changed() restarts this one on every change. Totals wait until
    // 150 ms pass with no change.
    totals_timer_.setInterval(150);
    connect(&totals_timer_, &QTimer::timeout, this, &job_window::refresh_totals);
    connect(&totals_worker_, &QFutureWatcher<home_totals>::finished, this, &job_window::totals_in);

    // An empty, saved job, so the window starts unmodified and with no recovery timer running.
    set_job({}, true);
}

job_window::~job_window() {
    // The history clears itself as it goes, after the timers and the
    // recovery file it would touch: that is no change of the job's.
    disconnect(&history_, nullptr, this, nullptr);
}

QWidget* job_window::build_outline_tab(QWidget* parent) {
    // Two pages: a note when no outline room is selected, and a scrolled page with the room's
    // heading and the editor. show_outline switches between them.
    outline_tab_ = new QWidget(parent);
    outline_tab_->setObjectName("job_outline");
    outline_pages_ = new QStackedWidget(outline_tab_);
    outline_note_ = new QLabel("在房间表中选一个异形房间，它的轮廓就在这里编辑。\n"
                               "矩形房间的尺寸在主窗口中输入；在房间表的“形状”一栏选“异形”，"
                               "可把它改为任意直角轮廓（如 L 形）。",
                               outline_pages_);
    outline_note_->setObjectName("job_outline_note");
    outline_note_->setWordWrap(true);
    outline_note_->setAlignment(Qt::AlignCenter);
    // Scrolled rather than pushing the window past a small screen.
    auto* scrolled = new QScrollArea(outline_pages_);
    scrolled->setAccessibleName("所选房间的轮廓");
    scrolled->setFrameShape(QFrame::NoFrame);
    scrolled->setWidgetResizable(true);
    auto* page = new QWidget(scrolled);
    outline_heading_ = new QLabel(page);
    outline_heading_->setObjectName("job_outline_room");
    outline_ = new outline_editor(page);
    auto* page_layout = new QVBoxLayout(page);
    page_layout->setContentsMargins(0, 0, 0, 0);
    page_layout->addWidget(outline_heading_);
    page_layout->addWidget(outline_, 1);
    scrolled->setWidget(page);
    outline_page_ = scrolled;
    outline_pages_->addWidget(outline_note_);
    outline_pages_->addWidget(outline_page_);
    auto* layout = new QVBoxLayout(outline_tab_);
    layout->addWidget(outline_pages_);
    return outline_tab_;
}

void job_window::build_menus() {
    QMenu* file = menuBar()->addMenu("文件(&F)");
    const auto item = [&](const QString& caption, const QKeySequence& key, auto action) {
        // These keys are the same ones job_actions binds on the main window, so they work
        // whichever of the two windows has the focus.
        QAction* a = file->addAction(caption, this, action);
        a->setShortcut(key);
        return a;
    };
    item("新建工程(&N)", QKeySequence::New, &job_window::new_job);
    item("打开(&O)…", QKeySequence::Open, &job_window::open);
    recent_ = file->addMenu("最近的工程(&R)");
    recent_->setObjectName("job_recent");
    // The list is read from the settings each time the menu opens, not kept in the window.
    connect(recent_, &QMenu::aboutToShow, this, &job_window::fill_recent_menu);
    item("保存(&S)", QKeySequence::Save, &job_window::save);
    item("另存为(&A)…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &job_window::save_as);
    file->addSeparator();
    item("从 CSV 导入房间(&I)…", {}, &job_window::import_rooms);
    file->addSeparator();
    // Closing goes through closeEvent, which asks about unsaved work.
    item("关闭工程(&C)", QKeySequence::Close, &QWidget::close);

    QMenu* edit = menuBar()->addMenu("编辑(&E)");
    // Qt's undo and redo actions take the current step's text after the prefix given here, and are
    // disabled when there is nothing to undo or redo.
    QAction* undo = history_.createUndoAction(edit, "撤销(&U)");
    undo->setObjectName("job_undo");
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = history_.createRedoAction(edit, "重做(&R)");
    redo->setObjectName("job_redo");
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(undo);
    edit->addAction(redo);
}

int job_window::selected_room() const {
    const QModelIndexList rows = rooms_->selectionModel()->selectedRows();
    // Single selection, so the first selected row is the only one; -1 when none is selected.
    return rows.isEmpty() ? -1 : rows.front().row();
}

void job_window::change(const QString& text, job_edit edit, std::optional<typing_place> place,
                        std::optional<int> select) {
    // The selection before the step is recorded only when the step selects a row. Otherwise both
    // stay nullopt, and undo and redo leave the selection alone.
    const std::optional<int> selected_before =
        select ? std::optional<int>(selected_room()) : std::nullopt;
    // QUndoStack::push calls redo at once, so the edit reaches the job through apply here. When
    // the top step has the same typing place, Qt merges the two.
    history_.push(new job_step(text, std::move(edit), place, {selected_before, select},
                               [this](const job_edit& e, bool undoing, std::optional<int> row) {
                                   apply(e, undoing, row);
                               }));
}

void job_window::change_room(int row, job_room after, const QString& text,
                             std::optional<typing_place> place) {
    const auto at = static_cast<std::size_t>(row);
    // An edit of one room: one room replaced by one, at its row.
    change(text, rooms_splice{at, {job_.rooms[at]}, {std::move(after)}}, place, row);
}

void job_window::change_header(const QString& text, const std::function<void(home_job&)>& edit,
                               std::optional<typing_place> place) {
    // Both copies leave out the rooms, so a header step holds no room however large the job is.
    home_job before = header_of(job_);
    home_job after = before;
    edit(after);
    change(text, header_edit{std::move(before), std::move(after)}, place);
}

void job_window::apply(const job_edit& edit, bool undoing, std::optional<int> select) {
    if (const auto* splice = std::get_if<rooms_splice>(&edit)) {
        // Undo swaps the two lists. For a move at row 2, redo removes {A, B} and inserts {B, A};
        // undo removes {B, A} and puts {A, B} back.
        const std::vector<job_room>& gone = undoing ? splice->after : splice->before;
        const std::vector<job_room>& come = undoing ? splice->before : splice->after;
        model_->splice(splice->row, gone.size(), come);
    } else {
        const header_edit& header = std::get<header_edit>(edit);
        // put_header keeps the job's rooms and replaces everything else.
        put_header(job_, undoing ? header.before : header.after);
        // setText is called only when the text differs, since it would move the cursor to the end
        // while the user is typing in the box.
        if (const QString name = text_of(job_.name); name_->text() != name) {
            name_->setText(name);
        }
        terms_->set(job_.terms);
    }
    show_selected(select);
    // false keeps the editor's text unless the room's outline differs, so an outline edit in
    // progress is not reset by its own step.
    show_outline(false);
    changed();
}

void job_window::set_job(home_job job, bool saved) {
    // A cleared history with resetClean has no clean state at all. An imported room list or a
    // restored job therefore stays modified even when every step is undone.
    history_.clear();
    // Clearing an empty history keeps its clean state as it was.
    if (saved) {
        history_.setClean();
    } else {
        history_.resetClean();
    }
    // offer_recovery sets this again after set_job has cleared it.
    recovered_ = false;
    job_ = std::move(job);
    // Forgetting the last totals makes refresh_totals compute afresh, even if the new job's rooms
    // and terms equal the old ones.
    totals_for_.reset();
    model_->reset();
    name_->setText(text_of(job_.name));
    terms_->set(job_.terms);
    refresh_totals();
    show_title();
    if (!job_.rooms.empty()) {
        select_room(0);
    }
    // A selection reset by the model emits nothing, so the outline page is brought up to date
    // here.
    show_outline(true); // a reset selection says nothing
    if (!saved) {
        // An unsaved job given whole, such as an imported list or recovered work, gets its
        // recovery file within the timer's interval.
        recovery_timer_.start();
    }
}

void job_window::changed() {
    show_title();
    // Against the job's smallest boards, which the rooms just changed may have changed.
    terms_refusals_->setText(terms_->mark(smallest_board(job_)).join('\n'));
    if (!recovery_timer_.isActive()) {
        recovery_timer_.start();
    }
    // Restarted on every change, so the totals wait for a pause in typing.
    totals_timer_.start();
}

// Back where the file stands, by a save or by undoing, there is nothing to recover.
void job_window::saved_state_changed(bool clean) {
    if (clean) {
        // Stopping the timer keeps a pending write from bringing back the file just removed.
        recovery_timer_.stop();
        recovery_.remove();
        statusBar()->clearMessage();
    }
    show_title();
}

void job_window::write_recovery() {
    // A timer that fires after the job got back to its saved state writes nothing.
    if (!is_modified()) {
        return;
    }
    // The origin holds the current path, the held file's stamp and read-only state, so a restored
    // job is saved with the same checks as this one.
    if (const auto failed = recovery_.write(job_, {path(), file_.stamp(), is_read_only()})) {
        statusBar()->showMessage(recovery_said(*failed));
    } else {
        statusBar()->clearMessage();
    }
}

void job_window::refresh_totals() {
    // A pending timer would only start the same work again.
    totals_timer_.stop();
    if (totals_current()) {
        return;
    }
    // The running calculation is cancelled. totals_in ignores a cancelled or empty result.
    totals_worker_.cancel();
    // The job being computed, compared again with job_ when the result comes in.
    totals_working_ = job_;
    totals_status_->setText(job_.rooms.empty()
                                ? QString()
                                : QString("正在计算 %1 个房间的用料…").arg(job_.rooms.size()));
    totals_worker_.setFuture(
        QtConcurrent::run(&work_pool(), [job = job_](QPromise<home_totals>& promise) {
            const std::vector<pattern_table> tables =
                room_tables(job, false, [&promise](std::size_t) { return !promise.isCanceled(); });
            // Only a full set of tables, one per room, yields a result. Otherwise the future
            // finishes with none.
            if (tables.size() == job.rooms.size()) {
                promise.addResult(totals_of(job, tables));
            }
        }));
}

bool job_window::totals_current() const {
    // Only rooms and terms count, so editing the name alone starts no new calculation.
    return totals_for_ && totals_for_->rooms == job_.rooms && totals_for_->terms == job_.terms;
}

void job_window::totals_in() {
    if (totals_worker_.isCanceled() || totals_worker_.future().resultCount() == 0) {
        return;
    }
    // Recorded before the check, so a job edited meanwhile is computed again. A job edited and
    // then put back as it was takes this result.
    totals_for_ = totals_working_;
    if (!totals_current()) {
        // The "calculating" text stays up until the new result arrives.
        refresh_totals(); // changed meanwhile
        return;
    }
    totals_status_->clear();
    const home_totals totals = totals_worker_.result();
    // The per-room figures go into the rooms table, and the totals by board size go into the
    // totals table.
    model_->set_figures(totals.rooms);
    totals_->show_totals(job_, totals);
}

void job_window::set_terms_and_name(const typed_terms& terms, const std::string& name) {
    // Nothing changed, so no step. Otherwise a single header step with no typing place, which
    // never merges.
    if (job_.terms == terms && job_.name == name) {
        return;
    }
    change_header("修改报价条件", [&](home_job& job) {
        job.terms = terms;
        job.name = name;
    });
}

QString job_window::shown_name() const {
    return path().isEmpty() ? QString("未命名工程") : QFileInfo(path()).fileName();
}

void job_window::show_title() {
    const QString file = path().isEmpty() ? "未命名" : QFileInfo(path()).fileName();
    // "[*]" is Qt's placeholder, shown as a modified mark while setWindowModified is true.
    setWindowTitle("工程 - " + file + (is_read_only() ? " [只读]" : "") + "[*]");
    setWindowModified(is_modified());
    // Add is disabled once the job has max_job_rooms rooms, matching the check in add_room.
    add_->setEnabled(job_.rooms.size() < max_job_rooms);
}

void job_window::select_room(int row) {
    // Out-of-range rows select nothing. An example is -1, after the only room is removed.
    if (row < 0 || row >= model_->rowCount({})) {
        return;
    }
    const QModelIndex index = model_->index(row, room_table_model::name);
    // Changing the selection emits selectionChanged, which loads the room into the main window.
    rooms_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    rooms_->scrollTo(index);
}

// The room chosen, else the one selected, as the main window shows it.
void job_window::show_selected(std::optional<int> select) {
    if (select && *select != selected_room()) {
        // The handler of the new selection loads the main window, so there is nothing more to do
        // here.
        select_room(*select);
        return;
    }
    const int row = selected_room();
    if (row < 0) {
        return;
    }
    const job_room& room = job_.rooms[static_cast<std::size_t>(row)];
    // The layout is copied from the room, so a difference in layout alone never sends the room to
    // the main window.
    job_room shown = room_of(room.name, link_.inputs());
    shown.layout = room.layout;
    if (shown != room) {
        // The main window is loaded only when it shows something else, which saves it a needless
        // recalculation.
        type_into_main(row);
    }
}

void job_window::type_into_main(int row) {
    // An outline is no room the main window could show: it is left as it is.
    if (row < 0 || static_cast<std::size_t>(row) >= job_.rooms.size() ||
        !job_.rooms[static_cast<std::size_t>(row)].outline.empty()) {
        return;
    }
    // If the main window's recalculation calls follow_main_window while link_.type runs, the flag
    // makes it return, so the values typed in do not come back as a step.
    typing_ = true;
    link_.type(typed_inputs_of(job_.rooms[static_cast<std::size_t>(row)]));
    typing_ = false;
}

void job_window::follow_main_window() {
    const int row = selected_room();
    if (typing_ || row < 0) {
        return;
    }
    const job_room& room = job_.rooms[static_cast<std::size_t>(row)];
    if (!room.outline.empty()) {
        return; // not the main window's
    }
    // The main window's inputs, taken as a room with this room's name and layout, then compared
    // field by field.
    job_room now = room_of(room.name, link_.inputs());
    now.layout = room.layout;
    if (now == room) {
        return;
    }
    // With only the width changed, the bits are 1 << 2 and the step is named after that field.
    // Several fields changed give the general text.
    const unsigned fields = changed_room_fields(room, now);
    const QString field = room_field_caption(fields);
    const QString text = field.isEmpty()
                             ? QString("修改房间%1").arg(in_quotes(room.name))
                             : QString("修改房间%1的%2").arg(in_quotes(room.name), field);
    // The place is the changed fields and the row, so changes of the same field of the same room
    // merge, while a width change followed by a length change makes two steps.
    change_room(row, std::move(now), text, typing_place{fields, static_cast<std::size_t>(row)});
}

void job_window::show_outline(bool fresh) {
    const int row = selected_room();
    // With no room selected, or a rectangle room selected, the note page is shown instead of the
    // editor.
    if (row < 0 || job_.rooms[static_cast<std::size_t>(row)].outline.empty()) {
        outline_pages_->setCurrentWidget(outline_note_);
        return;
    }
    const job_room& room = job_.rooms[static_cast<std::size_t>(row)];
    outline_heading_->setText(QString("房间%1的轮廓：").arg(in_quotes(room.name)));
    // fresh is true for a new selection or a new job, which always reloads the editor. Otherwise
    // only a differing outline replaces the editor's text.
    if (const QString text = text_of(room.outline); fresh || text != outline_->text()) {
        outline_->set_outline_text(text);
    }
    outline_pages_->setCurrentWidget(outline_page_);
}

void job_window::outline_edited(const QString& text) {
    const int row = selected_room();
    // Corners typed and left unconfirmed are taken as the editor hides,
    // which may be once a rectangle room is selected.
    if (row < 0 || job_.rooms[static_cast<std::size_t>(row)].outline.empty()) {
        // The row may be a rectangle room, selected just as the editor hid and handed in its last
        // edit; that edit is dropped.
        return;
    }
    const auto at = static_cast<std::size_t>(row);
    job_room after = job_.rooms[at];
    // The editor's shape is passed along with its text, and set_outline brings the room's other
    // values into line with them.
    set_outline(after, text.toStdString(), outline_->shape());
    // Each edit is finished as it is taken (Enter, a wall let go): a step of its own.
    change_room(row, std::move(after),
                QString("修改房间%1的%2")
                    .arg(in_quotes(job_.rooms[at].name), room_field_caption(room_outline_field)));
}

void job_window::add_room() {
    // The same limit disables the Add button, which show_title sets.
    if (job_.rooms.size() >= max_job_rooms) {
        return;
    }
    const std::size_t row = job_.rooms.size();
    // Named by count: with 3 rooms the new one is "房间 4". After a removal a name may repeat.
    job_room room = room_of("房间 " + std::to_string(row + 1), link_.inputs());
    const QString text = QString("添加房间%1").arg(in_quotes(room.name));
    // The room is appended and selected, so undo removes it and selects the row that was selected
    // before.
    change(text, rooms_splice{row, {}, {std::move(room)}}, {}, static_cast<int>(row));
    rooms_->setFocus();
}

void job_window::remove_room() {
    const int row = selected_room();
    if (row < 0) {
        return;
    }
    const auto at = static_cast<std::size_t>(row);
    const job_room& room = job_.rooms[at];
    // The room after it takes its place, else the one before.
    const int next = std::min(row, static_cast<int>(job_.rooms.size()) - 2);
    change(QString("删除房间%1").arg(in_quotes(room.name)), rooms_splice{at, {room}, {}}, {}, next);
}

void job_window::move_room(int by) {
    const int row = selected_room();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= model_->rowCount({})) {
        return;
    }
    // A move is a two-room splice at the upper of the two rows. Moving row 3 up replaces {r2, r3}
    // at row 2 with {r3, r2} and selects row 2.
    const auto first = static_cast<std::size_t>(std::min(row, to));
    const job_room& upper = job_.rooms[first];
    const job_room& lower = job_.rooms[first + 1];
    const QString text = QString(by < 0 ? "上移房间%1" : "下移房间%1")
                             .arg(in_quotes(job_.rooms[static_cast<std::size_t>(row)].name));
    // upper and lower refer into job_.rooms; they are copied into the splice before push applies
    // it and changes the vector.
    change(text, rooms_splice{first, {upper, lower}, {lower, upper}}, {}, to);
}

void job_window::new_job() {
    if (settle_changes()) {
        // The old file's lock is given up before the empty job is shown.
        file_.release();
        set_job({}, true);
        show_beside_main();
    }
}

void job_window::open() {
    const QString start = path().isEmpty() ? QString() : QFileInfo(path()).absolutePath();
    const QString file = QFileDialog::getOpenFileName(this, "打开工程", start, job_filter);
    if (!file.isEmpty()) {
        open_file(file);
    }
}

void job_window::open_file(const QString& file) {
    // Taken before reading: a change after it is asked about before saving over it.
    const file_stamp stamp = stamp_of_file(file);
    // The result is a refusal, a job from a job file, or a bare list of rooms from a room list.
    opened_file opened = open_job_or_rooms(file);
    if (const auto* refused = std::get_if<file_refusal>(&opened)) {
        refuse("无法打开", text_of(refused->chinese));
        return;
    }
    if (auto* job = std::get_if<home_job>(&opened)) {
        const QString path = QFileInfo(file).absoluteFilePath();
        // A null lock means another running program holds the file.
        std::shared_ptr<QLockFile> lock = file_.claim(path);
        // Loaded again only to read, it is not asked about again.
        const bool known_read_only = is_read_only() && path == this->path();
        // The read-only question comes first, then any unsaved work. Cancelling either leaves the
        // window's job as it was.
        if ((!lock && !known_read_only && !open_only_to_read(path)) || !settle_changes()) {
            return;
        }
        // The stamp taken before reading is held, so a change made while reading counts as a
        // change made elsewhere.
        file_.hold(path, std::move(lock), stamp);
        set_job(std::move(*job), true);
        remember_recent(path);
    } else {
        if (!settle_changes()) {
            // A room list is no job file: it becomes an untitled, unsaved job with no file held,
            // and so gets a recovery file.
            return;
        }
        home_job listed;
        listed.rooms = std::get<std::vector<job_room>>(std::move(opened));
        file_.release();
        set_job(std::move(listed), false);
    }
    show_beside_main();
}

bool job_window::open_only_to_read(const QString& file) {
    // The question's parent is the job window when shown, else the main window, as at program
    // start.
    return ask(isVisible() ? static_cast<QWidget*>(this) : main_, "open_elsewhere_prompt",
               "工程已打开",
               QString("工程“%1”已在另一个正在运行的 Ostrivane 中打开。\n"
                       "以只读方式打开吗？修改后只能另存为新文件。")
                   .arg(QFileInfo(file).fileName()),
               {{"只读打开(&R)", QMessageBox::AcceptRole}, {"取消", QMessageBox::RejectRole}}) ==
           QMessageBox::AcceptRole;
}

bool job_window::save() {
    // An untitled job, or one opened only to read, cannot be saved in place, so Save asks for a
    // name.
    if (path().isEmpty() || is_read_only()) {
        return save_as();
    }
    if (file_.changed_elsewhere()) {
        // The file was changed by others since it was opened or last saved. Save As keeps both,
        // Overwrite goes on, and anything else cancels.
        switch (ask(this, "changed_on_disk_prompt", "文件已被修改",
                    QString("工程文件“%1”在打开或上次保存后已被其他程序修改。\n"
                            "覆盖它，那些修改就会丢失；另存为新文件，两者都保留。")
                        .arg(QFileInfo(path()).fileName()),
                    {{"另存为(&A)…", QMessageBox::AcceptRole},
                     {"覆盖(&O)", QMessageBox::DestructiveRole},
                     {"取消", QMessageBox::RejectRole}})) {
        case QMessageBox::AcceptRole:
            return save_as();
        case QMessageBox::DestructiveRole:
            break;
        default:
            return false;
        }
    }
    return write_to(path(), file_.claim(path()));
}

bool job_window::save_as() {
    // The proposed name is the job's path, else its name plus ".ostrivane", else "工程.ostrivane".
    const QString proposed =
        path().isEmpty() ? (job_.name.empty() ? QString("工程") : text_of(job_.name)) + ".ostrivane"
                         : path();
    // The dialog adds the suffix itself, so that it asks about the file it
    // will really write over.
    QFileDialog dialog(this, "工程另存为", proposed, job_filter);
    dialog.setObjectName("save_as_dialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("ostrivane");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    const QString file = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    std::shared_ptr<QLockFile> lock = file_.claim(file);
    // Another running program holds the chosen file, so it is not written and the user is told
    // why.
    if (!lock) {
        refuse("无法保存", QString("%1：这个工程已在另一个正在运行的 Ostrivane 中打开，"
                                   "不能覆盖。请另选一个文件名。")
                               .arg(file));
        return false;
    }
    return write_to(file, std::move(lock));
}

bool job_window::write_to(const QString& file, std::shared_ptr<QLockFile> lock) {
    // On failure nothing else changes: the held file, the history's clean state and the recent
    // list stay as they were.
    if (const auto failed = save_job_file(file, job_)) {
        refuse("无法保存", QString("%1：%2").arg(file, said(*failed)));
        return false;
    }
    file_.hold(file, std::move(lock),
               stamp_of_bytes(QByteArray::fromStdString(job_file_text(job_))));
    recovered_ = false;
    // Reaching the clean state fires cleanChanged, and saved_state_changed then removes the
    // recovery file.
    history_.setClean();
    remember_recent(file);
    show_title();
    return true;
}

// Asked only once the file has changed to bytes not asked about before; a
// job with unsaved changes is asked about those first.
void job_window::offer_reload() {
    // Not over another question: once it is answered, if the file still differs.
    if (QApplication::activeModalWidget()) {
        // Tried again every 500 ms while another dialog is open.
        QTimer::singleShot(reload_retry_ms, this, &job_window::offer_reload);
        return;
    }
    // Checked after any wait, so nothing is asked if the file has gone back or was reloaded
    // meanwhile.
    if (!file_.changed_elsewhere()) {
        return;
    }
    const QString text =
        QString("工程文件“%1”已被其他程序修改。\n重新载入它吗？").arg(shown_name());
    if (ask(isVisible() ? static_cast<QWidget*>(this) : main_, "reload_prompt", "文件已被修改",
            text,
            {{"重新载入(&L)", QMessageBox::AcceptRole},
             {"保留窗口中的工程", QMessageBox::RejectRole}}) == QMessageBox::AcceptRole) {
        // open_file asks about unsaved work before reading the file again.
        open_file(path());
    }
}

void job_window::import_rooms() {
    const QString file =
        QFileDialog::getOpenFileName(this, "从 CSV 导入房间", {}, room_list_filter);
    if (file.isEmpty()) {
        return;
    }
    opened_file opened = open_job_or_rooms(file);
    if (const auto* refused = std::get_if<file_refusal>(&opened)) {
        refuse("无法导入", text_of(refused->chinese));
        return;
    }
    // From a job file only the rooms are taken; its name and terms are left out.
    std::vector<job_room> rooms = std::holds_alternative<home_job>(opened)
                                      ? std::get<home_job>(std::move(opened)).rooms
                                      : std::get<std::vector<job_room>>(std::move(opened));
    // All or nothing: an import that would take the job past max_job_rooms adds no room at all.
    if (job_.rooms.size() + rooms.size() > max_job_rooms) {
        refuse("无法导入", QString("%1：工程最多 %2 个房间，导入后将有 %3 个")
                               .arg(file)
                               .arg(max_job_rooms)
                               .arg(job_.rooms.size() + rooms.size()));
        return;
    }
    if (rooms.empty()) {
        return;
    }
    const std::size_t first = job_.rooms.size();
    const QString text = QString("导入 %1 个房间").arg(rooms.size());
    // The whole import is one step: appended at the end, with its first room selected.
    change(text, rooms_splice{first, {}, std::move(rooms)}, {}, static_cast<int>(first));
}

bool job_window::settle_changes() {
    if (!is_modified()) {
        return true;
    }
    QWidget* parent = isVisible() ? static_cast<QWidget*>(this) : main_;
    const QMessageBox::ButtonRole answer =
        recovered_
            ? ask(parent, "recovered_prompt", "恢复的工程未保存",
                  QString("恢复的工程“%1”尚未保存。先保存它吗？\n放弃后，恢复的修改将无法找回。")
                      .arg(shown_name()),
                  {{"保存(&S)", QMessageBox::AcceptRole},
                   {"放弃恢复的工程(&D)", QMessageBox::DestructiveRole},
                   {"取消", QMessageBox::RejectRole}})
            : ask(parent, "unsaved_prompt", "工程未保存",
                  QString("工程“%1”的修改还没有保存。关闭前保存吗？").arg(shown_name()),
                  {{"保存(&S)", QMessageBox::AcceptRole},
                   {"不保存(&N)", QMessageBox::DestructiveRole},
                   {"取消", QMessageBox::RejectRole}});
    switch (answer) {
    case QMessageBox::AcceptRole:
        // save may open Save As; cancelling or failing there keeps the caller from going on.
        return save();
    case QMessageBox::DestructiveRole:
        // Nothing of it is kept: the recovery file goes, as after a save.
        recovered_ = false;
        // The emptied history marked clean leaves nothing to undo back into the dropped changes,
        // and the job counts as unmodified.
        history_.clear();
        history_.setClean();
        return true;
    default:
        return false;
    }
}

bool job_window::offer_recovery() {
    // Left files come newest first and are asked about one by one. The first one restored ends the
    // loop; any files after it are not asked about this time.
    for (left_recovery& left : recovery_.left_behind()) {
        const QString name = left.origin.file.isEmpty() ? QString("未命名工程")
                                                        : QFileInfo(left.origin.file).fileName();
        const QString text =
            QString(
                "上次运行没有正常结束，工程“%1”（%2 个房间，%3）的修改没有保存。恢复这些修改吗？")
                .arg(name)
                .arg(left.job.rooms.size())
                .arg(left.written.toString("yyyy-MM-dd HH:mm:ss"));
        switch (ask(main_, "recovery_prompt", "恢复工程", text,
                    {{"恢复(&R)", QMessageBox::AcceptRole},
                     {"丢弃(&D)", QMessageBox::DestructiveRole},
                     {"以后再说", QMessageBox::RejectRole}})) {
        case QMessageBox::AcceptRole: {
            home_job job = std::move(left.job);
            const job_origin origin = left.origin;
            // Its file open here again, or only to read as before or when
            // another program has it open now.
            std::shared_ptr<QLockFile> lock;
            // No lock is sought for a job that had no file or was open only to read; such a job is
            // held without a lock.
            if (!origin.file.isEmpty() && !origin.read_only) {
                lock = file_.claim(origin.file);
            }
            // The stamp is what the file held when the job was last opened or saved, so a change
            // to the file since then can be found on saving.
            file_.hold(origin.file, std::move(lock), origin.stamp);
            // Unsaved, so set_job starts the recovery timer; the adopt below makes that write go
            // to the left file.
            set_job(std::move(job), false);
            recovery_.adopt(std::move(left));
            // Set after set_job, which clears it.
            recovered_ = true;
            show_beside_main();
            return true;
        }
        case QMessageBox::DestructiveRole:
            job_recovery::discard(std::move(left));
            break;
        default:
            break; // kept for the next start
        }
    }
    return false;
}

void job_window::show_beside_main() {
    // Placed beside the main window only on first showing; later showings keep wherever the user
    // left it.
    if (!placed_ && main_) {
        const QMargins frame = frame_margins(main_);
        // placed_beside works with frame sizes. For example, an inside of 720×700 with margins of
        // 8, 31, 8 and 8 is a 736×739 frame, and the result is shrunk back.
        const QRect placed = placed_beside(main_->frameGeometry(), size().grownBy(frame),
                                           main_->screen()->availableGeometry());
        resize(placed.size().shrunkBy(frame));
        move(placed.topLeft());
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
    rooms_->setFocus();
}

void job_window::closeEvent(QCloseEvent* event) {
    // A close the user cancels keeps the window and its job as they are.
    if (!settle_changes()) {
        event->ignore();
        return;
    }
    file_.release();
    // Closing empties the window and gives up its file; the window object stays for the next show.
    set_job({}, true);
    event->accept();
}

void job_window::dragEnterEvent(QDragEnterEvent* event) {
    if (!dropped_file(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void job_window::dropEvent(QDropEvent* event) {
    const QString file = dropped_file(event->mimeData());
    if (file.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // Questions wait until the drag is over.
    QTimer::singleShot(0, this, [this, file] { open_file(file); });
}

// The own undo of the name box, the terms' and the outline editor's text boxes would
// step around the job's history: there, too, the keys undo and redo the job's
// steps, the name's typing and the outline's edits among them.
bool job_window::eventFilter(QObject* watched, QEvent* event) {
    // Only the name box, the terms' boxes and the widgets inside the outline editor are treated as
    // job text.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    const bool terms_field = std::find(terms_->fields().begin(), terms_->fields().end(), watched) !=
                             terms_->fields().end();
    const bool job_text =
        watched == name_ || terms_field || (widget && outline_->isAncestorOf(widget));
    // Ignoring ShortcutOverride tells Qt the text box does not want the key, so the window's undo
    // or redo action fires. Returning true keeps the box's own undo from seeing it.
    if (job_text && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y)) {
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void job_window::remember_recent(const QString& file) {
    QSettings settings;
    QStringList recent = settings.value(recent_key).toStringList();
    // A file opened again moves to the front instead of appearing twice; the list is then cut to
    // its limit.
    recent.removeAll(file);
    recent.prepend(file);
    while (recent.size() > recent_count) {
        recent.removeLast();
    }
    settings.setValue(recent_key, recent);
}

void job_window::fill_recent_menu() {
    recent_->clear();
    const QStringList recent = QSettings().value(recent_key).toStringList();
    // Capped at the limit as well, in case the stored list holds more.
    for (qsizetype i = 0; i < recent.size() && i < recent_count; ++i) {
        const QString file = recent[i];
        recent_
            ->addAction(QString("&%1 %2").arg(i + 1).arg(QFileInfo(file).fileName()), this,
                        [this, file] { open_file(file); })
            ->setToolTip(file);
    }
    if (recent.isEmpty()) {
        recent_->addAction("（无）")->setEnabled(false);
    }
}

void job_window::refuse(const QString& title, const QString& why) {
    // A warning with only OK, parented like the questions so it shows even while the job window is
    // hidden.
    QMessageBox box(QMessageBox::Warning, title, why, QMessageBox::Ok,
                    isVisible() ? static_cast<QWidget*>(this) : main_);
    box.setObjectName("refusal_message");
    box.exec();
}
