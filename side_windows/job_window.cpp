// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/job_window.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "job/job_file.h"
#include "pricing/pattern_table.h"

namespace {

constexpr int recent_count = 8;
const char* const recent_key = "jobs/recent";
const QString job_filter = "Ostrivane 工程 (*.ostrivane);;所有文件 (*)";
const QString room_list_filter = "房间表 (*.csv);;Ostrivane 工程 (*.ostrivane);;所有文件 (*)";

QString text_of(const std::string& text) {
    return QString::fromStdString(text);
}

QString whole(double value) {
    return QString::number(value, 'f', 0);
}

// A question with the window's own buttons; the role of the one chosen.
QMessageBox::ButtonRole
ask(QWidget* parent, const QString& name, const QString& title, const QString& text,
    std::initializer_list<std::pair<QString, QMessageBox::ButtonRole>> buttons) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    box.setObjectName(name);
    QAbstractButton* first = nullptr;
    for (const auto& [caption, role] : buttons) {
        QPushButton* button = box.addButton(caption, role);
        if (!first) {
            first = button;
            box.setDefaultButton(button);
        }
        if (role == QMessageBox::RejectRole) {
            box.setEscapeButton(button);
        }
    }
    box.exec();
    return box.clickedButton() ? box.buttonRole(box.clickedButton()) : QMessageBox::RejectRole;
}

// Widths in pixels; the last column takes what is left.
void size_columns(QTableView* table, std::initializer_list<int> widths) {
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
    return failure.system_text.isEmpty() || failure.reason == save_failure_reason::disk_full
               ? reason
               : reason + "\n系统提示：" + failure.system_text;
}

} // namespace

QString dropped_file(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().front().isLocalFile()) {
        return {};
    }
    return data->urls().front().toLocalFile();
}

// The rooms as the table lists them, each with its own pattern's figures once
// they are computed.
class room_table_model final : public QAbstractTableModel {
  public:
    enum column { name, size, doors, board, direction, pattern, area, boards, columns };

    explicit room_table_model(home_job& job) : job_(job) {}

    std::vector<room_total> estimates;
    std::function<void()> renamed;

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(job_.rooms.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : columns;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const std::array<const char*, columns> headers{
            "名称", "尺寸(米)", "门", "地板(mm)", "拼装方向", "错缝", "面积(平方)", "块数"};
        if (role != Qt::DisplayRole) {
            return {};
        }
        if (orientation == Qt::Vertical) {
            return section + 1;
        }
        return QString::fromUtf8(headers[static_cast<std::size_t>(section)]);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const auto row = static_cast<std::size_t>(index.row());
        if (!index.isValid() || row >= job_.rooms.size()) {
            return {};
        }
        if (role == Qt::TextAlignmentRole && index.column() >= area) {
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        if (role != Qt::DisplayRole && role != Qt::EditRole) {
            return {};
        }
        const job_room& room = job_.rooms[row];
        const room_total* estimate = row < estimates.size() ? &estimates[row] : nullptr;
        switch (index.column()) {
        case name:
            return text_of(room.name);
        case size:
            return text_of(room.room_length) + " × " + text_of(room.room_width);
        case doors:
            return text_of(room.doors);
        case board:
            return text_of(room.board_width) + " × " + text_of(room.board_length);
        case direction:
            return room.horizontal ? "横拼" : "竖拼";
        case pattern:
            return QString::fromUtf8(
                pattern_captions[static_cast<std::size_t>(std::clamp(room.pattern, 1, 4) - 1)]);
        case area:
            return estimate ? QString::number(estimate->area_m2, 'f', 2) : QVariant();
        case boards:
            return estimate ? whole(estimate->boards) : QVariant();
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        return index.column() == name ? flags | Qt::ItemIsEditable : flags;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || index.column() != name) {
            return false;
        }
        const std::string text = value.toString().toStdString();
        std::string& room_name = job_.rooms[static_cast<std::size_t>(index.row())].name;
        if (!fits_room_name(text) || text == room_name) {
            return false;
        }
        room_name = text;
        emit dataChanged(index, index);
        renamed();
        return true;
    }

    // Rooms added at the end, and one taken out, told to the views.
    void append(const std::vector<job_room>& rooms) {
        const int first = rowCount({});
        beginInsertRows({}, first, first + static_cast<int>(rooms.size()) - 1);
        job_.rooms.insert(job_.rooms.end(), rooms.begin(), rooms.end());
        endInsertRows();
    }
    void erase(int row) {
        beginRemoveRows({}, row, row);
        job_.rooms.erase(job_.rooms.begin() + row);
        if (static_cast<std::size_t>(row) < estimates.size()) {
            estimates.erase(estimates.begin() + row);
        }
        endRemoveRows();
    }
    void reset() {
        beginResetModel();
        endResetModel();
    }
    void rows_changed(int first, int last) {
        emit dataChanged(index(first, 0), index(last, columns - 1));
    }
    void figures_changed() {
        if (!job_.rooms.empty()) {
            emit dataChanged(index(0, area), index(rowCount({}) - 1, boards));
        }
    }

  private:
    home_job& job_;
};

job_window::job_window(QWidget* main_window, main_window_link link, QString recovery_folder)
    : QMainWindow(main_window, Qt::Window), main_(main_window), link_(std::move(link)),
      recovery_(std::move(recovery_folder)), model_(std::make_unique<room_table_model>(job_)) {
    setObjectName("JobWindow");
    setAcceptDrops(true);
    resize(720, 520);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(central);
    name_->setObjectName("job_name");
    name_->setAccessibleName("客户/工程");
    form->addRow("客户/工程(&J)：", name_);
    layout->addLayout(form);

    rooms_ = new QTableView(central);
    rooms_->setObjectName("job_rooms");
    rooms_->setAccessibleName("房间");
    rooms_->setModel(model_.get());
    rooms_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rooms_->setSelectionMode(QAbstractItemView::SingleSelection);
    rooms_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    rooms_->setTabKeyNavigation(false); // Tab leaves the table for the buttons
    const int row_height = fontMetrics().height() + 6;
    rooms_->verticalHeader()->setDefaultSectionSize(row_height);
    size_columns(rooms_, {120, 90, 36, 90, 64, 76, 80});
    layout->addWidget(rooms_, 3);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const QString& caption, auto action) {
        auto* b = new QPushButton(caption, central);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
        return b;
    };
    add_ = button("job_add", "添加当前房间(&A)", &job_window::add_room);
    remove_ = button("job_remove", "删除(&R)…", &job_window::remove_room);
    up_ = button("job_up", "上移(&U)", [this] { move_room(-1); });
    down_ = button("job_down", "下移(&D)", [this] { move_room(1); });
    add_->setToolTip("把主窗口中的房间作为新房间加入工程");
    remove_->setToolTip("删除所选房间 (Delete)");
    up_->setToolTip("所选房间上移 (Ctrl+↑)");
    down_->setToolTip("所选房间下移 (Ctrl+↓)");
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* totals_caption = new QLabel("合计(按地板规格)：", central);
    layout->addWidget(totals_caption);
    totals_ = new QTableWidget(0, 7, central);
    totals_->setObjectName("job_totals");
    totals_->setAccessibleName("合计");
    totals_caption->setBuddy(totals_);
    totals_status_ = new QLabel(central);
    totals_status_->setObjectName("totals_status");
    layout->addWidget(totals_status_);
    totals_->setHorizontalHeaderLabels(
        {"地板(mm)", "房间", "面积(平方)", "购买块数", "包数", "余料(块)", "金额(元)"});
    totals_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    totals_->setTabKeyNavigation(false);
    totals_->verticalHeader()->hide();
    totals_->verticalHeader()->setDefaultSectionSize(row_height);
    size_columns(totals_, {100, 50, 80, 70, 60, 70});
    layout->addWidget(totals_, 2);
    setCentralWidget(central);

    // Delete belongs to the table alone: in the name boxes it deletes text.
    const auto table_key = [this](const QKeySequence& key, auto action) {
        auto* a = new QAction(rooms_);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, action);
        rooms_->addAction(a);
    };
    table_key(QKeySequence::Delete, &job_window::remove_room);
    table_key(QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { move_room(-1); });
    table_key(QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { move_room(1); });

    build_menu();

    model_->renamed = [this] { changed(); };
    connect(rooms_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { type_into_main(current.row()); });
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        job_.name = text.toStdString();
        changed();
    });

    // Started by a change and not restarted by the next: steady typing never
    // puts the recovery file off by more than this.
    recovery_timer_.setSingleShot(true);
    recovery_timer_.setInterval(2000);
    connect(&recovery_timer_, &QTimer::timeout, this, &job_window::write_recovery);
    // The home's totals wait for a pause in typing.
    totals_timer_.setSingleShot(true);
    totals_timer_.setInterval(150);
    connect(&totals_timer_, &QTimer::timeout, this, &job_window::refresh_totals);
    connect(&totals_worker_, &QFutureWatcher<home_totals>::finished, this, &job_window::totals_in);

    set_job({}, {}, false);
}

job_window::~job_window() = default;

void job_window::build_menu() {
    QMenu* file = menuBar()->addMenu("文件(&F)");
    const auto item = [&](const QString& caption, const QKeySequence& key, auto action) {
        QAction* a = file->addAction(caption, this, action);
        a->setShortcut(key);
        return a;
    };
    item("新建工程(&N)", QKeySequence::New, &job_window::new_job);
    item("打开(&O)…", QKeySequence::Open, &job_window::open);
    recent_ = file->addMenu("最近的工程(&R)");
    recent_->setObjectName("job_recent");
    connect(recent_, &QMenu::aboutToShow, this, &job_window::fill_recent_menu);
    item("保存(&S)", QKeySequence::Save, &job_window::save);
    item("另存为(&A)…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &job_window::save_as);
    file->addSeparator();
    item("从 CSV 导入房间(&I)…", {}, &job_window::import_rooms);
    file->addSeparator();
    item("关闭工程(&C)", QKeySequence::Close, &QWidget::close);
}

int job_window::selected_room() const {
    return rooms_->selectionModel()->hasSelection() ? rooms_->currentIndex().row() : -1;
}

void job_window::set_job(home_job job, QString path, bool modified) {
    job_ = std::move(job);
    path_ = std::move(path);
    modified_ = modified;
    model_->estimates.clear();
    model_->reset();
    totals_for_.reset();
    name_->setText(text_of(job_.name));
    refresh_totals();
    show_title();
    if (!job_.rooms.empty()) {
        select_room(0);
    }
    if (modified_) {
        recovery_timer_.start();
    }
}

void job_window::changed() {
    modified_ = true;
    show_title();
    if (!recovery_timer_.isActive()) {
        recovery_timer_.start();
    }
    totals_timer_.start();
}

void job_window::write_recovery() {
    if (modified_) {
        // Nothing to tell: a full disk leaves the person with the window's job.
        (void)recovery_.write(job_, path_);
    }
}

void job_window::refresh_totals() {
    totals_timer_.stop();
    if (totals_current()) {
        return;
    }
    totals_worker_.cancel();
    totals_working_ = job_;
    totals_status_->setText(job_.rooms.empty()
                                ? QString()
                                : QString("正在计算 %1 个房间的用料…").arg(job_.rooms.size()));
    totals_worker_.setFuture(QtConcurrent::run([job = job_](QPromise<home_totals>& promise) {
        promise.setProgressRange(0, static_cast<int>(job.rooms.size()));
        const std::vector<pattern_table> tables =
            room_tables(job, false, [&promise](std::size_t done) {
                promise.setProgressValue(static_cast<int>(done));
                return !promise.isCanceled();
            });
        if (tables.size() == job.rooms.size()) {
            promise.addResult(totals_of(job, tables));
        }
    }));
}

bool job_window::totals_current() const {
    return totals_for_ && totals_for_->rooms == job_.rooms && totals_for_->terms == job_.terms;
}

void job_window::totals_in() {
    if (totals_worker_.isCanceled() || totals_worker_.future().resultCount() == 0) {
        return;
    }
    totals_for_ = totals_working_;
    if (!totals_current()) {
        refresh_totals(); // changed meanwhile
        return;
    }
    totals_status_->clear();
    show_totals(totals_worker_.result());
}

void job_window::show_totals(const home_totals& totals) {
    model_->estimates = totals.rooms;
    model_->figures_changed();

    totals_->setRowCount(static_cast<int>(totals.sizes.size()) + 1);
    const auto put = [this](int row, int column, const QString& text) {
        auto* cell = new QTableWidgetItem(text);
        if (column > 0) {
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        totals_->setItem(row, column, cell);
    };
    const auto optional = [](const std::optional<double>& value, auto format) {
        return value ? format(*value) : QString();
    };
    const auto money = [](const std::optional<std::int64_t>& fen, bool beyond) {
        return fen ? QString::fromStdString(money_text(*fen)) : beyond ? QString("—") : QString();
    };
    double bought = 0;
    double left_over = 0;
    for (std::size_t s = 0; s < totals.sizes.size(); ++s) {
        const board_size_total& size = totals.sizes[s];
        double area = 0;
        for (std::size_t room : size.rooms) {
            area += totals.rooms[room].area_m2;
        }
        const int row = static_cast<int>(s);
        put(row, 0, QString("%1 × %2").arg(size.board_width_mm).arg(size.board_length_mm));
        put(row, 1, QString::number(size.rooms.size()));
        put(row, 2, QString::number(area, 'f', 2));
        put(row, 3, whole(size.quote.boards_bought));
        put(row, 4, optional(size.quote.packs, whole));
        put(row, 5, optional(size.quote.left_over, whole));
        put(row, 6, money(size.quote.cost_fen, size.quote.cost_beyond_limit));
        bought += size.quote.boards_bought;
        left_over += size.quote.left_over.value_or(0);
    }
    const int last = static_cast<int>(totals.sizes.size());
    put(last, 0, "合计");
    put(last, 1, QString::number(job_.rooms.size()));
    put(last, 2, QString::number(totals.floor_area, 'f', 2));
    put(last, 3, whole(bought));
    put(last, 4, optional(totals.packs, whole));
    put(last, 5, totals.packs ? whole(left_over) : QString());
    put(last, 6, money(totals.cost_fen, totals.cost_beyond_limit));
}

void job_window::set_terms_and_name(const typed_terms& terms, const std::string& name) {
    if (job_.terms == terms && job_.name == name) {
        return;
    }
    job_.terms = terms;
    job_.name = name;
    if (name_->text() != QString::fromStdString(name)) {
        name_->setText(QString::fromStdString(name));
    }
    changed();
}

void job_window::show_title() {
    const QString file = path_.isEmpty() ? "未命名" : QFileInfo(path_).fileName();
    setWindowTitle("工程 - " + file + "[*]");
    setWindowModified(modified_);
    add_->setEnabled(job_.rooms.size() < max_job_rooms);
}

void job_window::select_room(int row) {
    if (row < 0 || row >= model_->rowCount({})) {
        return;
    }
    const QModelIndex index = model_->index(row, room_table_model::name);
    rooms_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    rooms_->scrollTo(index);
}

void job_window::type_into_main(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= job_.rooms.size()) {
        return;
    }
    typing_ = true;
    link_.type(typed_inputs_of(job_.rooms[static_cast<std::size_t>(row)]));
    typing_ = false;
}

void job_window::follow_main_window() {
    const int row = selected_room();
    if (typing_ || row < 0) {
        return;
    }
    job_room& room = job_.rooms[static_cast<std::size_t>(row)];
    job_room now = room_of(room.name, link_.inputs());
    now.layout = room.layout;
    if (now == room) {
        return;
    }
    room = std::move(now);
    model_->rows_changed(row, row);
    changed();
}

void job_window::add_room() {
    if (job_.rooms.size() >= max_job_rooms) {
        return;
    }
    const int row = static_cast<int>(job_.rooms.size());
    model_->append({room_of("房间 " + std::to_string(row + 1), link_.inputs())});
    changed();
    select_room(row);
    rooms_->setFocus();
}

void job_window::remove_room() {
    const int row = selected_room();
    if (row < 0) {
        return;
    }
    const QString name = text_of(job_.rooms[static_cast<std::size_t>(row)].name);
    if (ask(this, "remove_prompt", "删除房间", QString("从工程中删除房间“%1”吗？").arg(name),
            {{"删除(&D)", QMessageBox::AcceptRole}, {"取消", QMessageBox::RejectRole}}) !=
        QMessageBox::AcceptRole) {
        return;
    }
    model_->erase(row);
    changed();
    select_room(std::min(row, model_->rowCount({}) - 1));
}

void job_window::move_room(int by) {
    const int row = selected_room();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= model_->rowCount({})) {
        return;
    }
    std::swap(job_.rooms[static_cast<std::size_t>(row)], job_.rooms[static_cast<std::size_t>(to)]);
    if (std::max(row, to) < static_cast<int>(model_->estimates.size())) {
        std::swap(model_->estimates[static_cast<std::size_t>(row)],
                  model_->estimates[static_cast<std::size_t>(to)]);
    }
    model_->rows_changed(std::min(row, to), std::max(row, to));
    changed();
    select_room(to);
}

void job_window::new_job() {
    if (settle_changes()) {
        set_job({}, {}, false);
        show_beside_main();
    }
}

void job_window::open() {
    const QString start = path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath();
    const QString file = QFileDialog::getOpenFileName(this, "打开工程", start, job_filter);
    if (!file.isEmpty()) {
        open_file(file);
    }
}

void job_window::open_file(const QString& file) {
    opened_file opened = open_job_or_rooms(file);
    if (const auto* refused = std::get_if<file_refusal>(&opened)) {
        refuse("无法打开", text_of(refused->chinese));
        return;
    }
    if (!settle_changes()) {
        return;
    }
    if (auto* job = std::get_if<home_job>(&opened)) {
        set_job(std::move(*job), QFileInfo(file).absoluteFilePath(), false);
        remember_recent(QFileInfo(file).absoluteFilePath());
    } else {
        home_job listed;
        listed.rooms = std::get<std::vector<job_room>>(std::move(opened));
        set_job(std::move(listed), {}, true);
    }
    show_beside_main();
}

bool job_window::save() {
    if (path_.isEmpty()) {
        return save_as();
    }
    if (const auto failed = save_job_file(path_, job_)) {
        refuse("无法保存", QString("%1：%2").arg(path_, said(*failed)));
        return false;
    }
    modified_ = false;
    recovery_timer_.stop();
    recovery_.remove();
    remember_recent(path_);
    show_title();
    return true;
}

bool job_window::save_as() {
    QString proposed = path_;
    if (proposed.isEmpty()) {
        proposed = (job_.name.empty() ? QString("工程") : text_of(job_.name)) + ".ostrivane";
    }
    QString file = QFileDialog::getSaveFileName(this, "工程另存为", proposed, job_filter);
    if (file.isEmpty()) {
        return false;
    }
    if (QFileInfo(file).suffix().isEmpty()) {
        file += ".ostrivane";
    }
    const QString previous = path_;
    path_ = QFileInfo(file).absoluteFilePath();
    if (!save()) {
        path_ = previous;
        return false;
    }
    return true;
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
    std::vector<job_room> rooms = std::holds_alternative<home_job>(opened)
                                      ? std::get<home_job>(std::move(opened)).rooms
                                      : std::get<std::vector<job_room>>(std::move(opened));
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
    const int first = static_cast<int>(job_.rooms.size());
    model_->append(rooms);
    changed();
    select_room(first);
}

bool job_window::settle_changes() {
    if (!modified_) {
        return true;
    }
    const QString name = path_.isEmpty() ? QString("未命名工程") : QFileInfo(path_).fileName();
    QWidget* parent = isVisible() ? static_cast<QWidget*>(this) : main_;
    switch (ask(parent, "unsaved_prompt", "工程未保存",
                QString("工程“%1”的修改还没有保存。关闭前保存吗？").arg(name),
                {{"保存(&S)", QMessageBox::AcceptRole},
                 {"不保存(&N)", QMessageBox::DestructiveRole},
                 {"取消", QMessageBox::RejectRole}})) {
    case QMessageBox::AcceptRole:
        return save();
    case QMessageBox::DestructiveRole:
        modified_ = false;
        recovery_timer_.stop();
        recovery_.remove();
        show_title();
        return true;
    default:
        return false;
    }
}

bool job_window::offer_recovery() {
    for (left_recovery& left : recovery_.left_behind()) {
        const QString name =
            left.origin.isEmpty() ? QString("未命名工程") : QFileInfo(left.origin).fileName();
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
            QString origin = std::move(left.origin);
            recovery_.adopt(std::move(left));
            set_job(std::move(job), std::move(origin), true);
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
    if (!placed_ && main_) {
        const QRect main = main_->frameGeometry();
        move(main.right() + 8, main.top());
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
    rooms_->setFocus();
}

void job_window::closeEvent(QCloseEvent* event) {
    if (!settle_changes()) {
        event->ignore();
        return;
    }
    set_job({}, {}, false);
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

void job_window::remember_recent(const QString& file) {
    QSettings settings;
    QStringList recent = settings.value(recent_key).toStringList();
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
    QMessageBox box(QMessageBox::Warning, title, why, QMessageBox::Ok,
                    isVisible() ? static_cast<QWidget*>(this) : main_);
    box.setObjectName("refusal_message");
    box.exec();
}
