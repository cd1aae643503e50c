// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/room_table_model.h"

#include <algorithm>
#include <array>
#include <variant>

#include <QColor>
#include <QComboBox>

namespace {

QString text_of(const std::string& text) {
    return QString::fromStdString(text);
}

QString in_quotes(const std::string& text) {
    // As setData names rooms in the text it hands to edited.
    return "“" + text_of(text) + "”";
}

// Where a value the window would not take as it stands shows: its column.
int column_of(room_value value) {
    // Both sizes share the size cell and doors has its own; every other value, a new kind
    // included, marks the board cell.
    switch (value) {
    case room_value::room_length:
    case room_value::room_width:
        return room_table_model::size;
    case room_value::doors:
        return room_table_model::doors;
    default:
        return room_table_model::board;
    }
}

const QColor refused_colour{255, 210, 210};

// A rectangle room as an outline: its size as the window reads it, from (0, 0).
std::variant<outline, outline_refusal> outline_of_rectangle(const job_room& room) {
    // The corners use the size in metres as readdata reads the room's inputs, not the raw strings.
    job_state read{};
    readdata(read, inputs_of(room));
    const double length = read.room_length_m;
    const double width = read.room_width_m;
    // A 4 by 3 room gives (0, 0), (4, 0), (4, 3), (0, 3).
    const outline shape{{{0, 0}, {length, 0}, {length, width}, {0, width}}};
    if (std::optional<outline_refusal> problem = check_outline(shape)) {
        return *problem;
    }
    return shape;
}

// The room given the shape chosen: an outline of its rectangle, or the
// rectangle of its outline's overall size, which its size already is.
std::variant<job_room, outline_refusal> shaped(job_room room, bool outlined) {
    // Choosing the rectangle drops any outline; the length and width strings stay, being the
    // outline's overall size already.
    if (!outlined) {
        room.outline.clear();
    } else if (room.outline.empty()) {
        const auto made = outline_of_rectangle(room);
        if (const auto* refusal = std::get_if<outline_refusal>(&made)) {
            return *refusal;
        }
        const outline& shape = std::get<outline>(made);
        set_outline(room, outline_text(shape), shape);
    }
    return room;
}

} // namespace

// A caption's index is its stored value: shape 0 for no outline and 1 for one, a pattern's index
// its value minus 1, a layout's its room_layout value.
QStringList room_table_model::choices(int column) {
    QStringList list;
    if (column == shape) {
        list = {"矩形", "异形"};
    } else if (column == pattern) {
        for (const std::string_view caption : pattern_captions) {
            list << QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
        }
    } else if (column == layout) {
        // data and setData cast between this order and room_layout.
        list << "按图"
             << QString::fromUtf8(saving_caption.data(),
                                  static_cast<qsizetype>(saving_caption.size()));
    }
    // An empty list marks a column not chosen from a list, for flags and the delegate alike.
    return list;
}

int room_table_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(job_.rooms.size());
}

int room_table_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns;
}

QVariant room_table_model::headerData(int section, Qt::Orientation orientation, int role) const {
    // section indexes the array unchecked, so a horizontal section must lie below columns.
    static const std::array<const char*, columns> headers{
        "名称",     "形状", "尺寸(米)", "门",         "地板(mm)",
        "拼装方向", "错缝", "铺法",     "面积(平方)", "块数"};
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Vertical) {
        return section + 1;
    }
    return QString::fromUtf8(headers[static_cast<std::size_t>(section)]);
}

QVariant room_table_model::data(const QModelIndex& index, int role) const {
    const auto row = static_cast<std::size_t>(index.row());
    if (!index.isValid() || row >= job_.rooms.size()) {
        return {};
    }
    if (role == Qt::TextAlignmentRole && index.column() >= area) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    const job_room& room = job_.rooms[row];
    // A value the window would not take as it stands is kept as typed, and
    // marked: pink, with what the window makes of it to see and to hear.
    if (role == Qt::BackgroundRole || role == Qt::ToolTipRole ||
        role == Qt::AccessibleDescriptionRole) {
        QStringList said;
        for (const room_fault& fault : faults_of(room)) {
            // The background is per cell, from faults whose value lands in this column; the
            // tooltip and spoken description list every fault of the room in any cell of its row.
            if (role != Qt::BackgroundRole || column_of(fault.value) == index.column()) {
                said << text_of(fault.chinese);
            }
        }
        if (said.isEmpty()) {
            return {};
        }
        // Two faults in a row give a two-line tooltip.
        return role == Qt::BackgroundRole ? QVariant(refused_colour) : QVariant(said.join('\n'));
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        return {};
    }
    // splice, reset and set_figures keep one estimates_ slot per room, so the row indexes it
    // directly.
    const std::optional<room_total>& estimate = estimates_[row];
    switch (index.column()) {
    case name:
        return text_of(room.name);
    case shape:
        // The caption says only whether an outline exists: none gives index 0, any gives 1.
        return choices(shape).value(room.outline.empty() ? 0 : 1);
    case size: {
        // An outline room's size is its outline's overall size.
        const QString size = text_of(room.room_length) + " × " + text_of(room.room_width);
        return room.outline.empty() ? size : choices(shape).value(1) + " " + size;
    }
    case doors:
        return text_of(room.doors);
    case board:
        return text_of(room.board_width) + " × " + text_of(room.board_length);
    case direction:
        return room.horizontal ? "横拼" : "竖拼";
    case pattern:
        // Clamped to 1 to 4, then made an index: pattern 0 shows the first caption, 7 the fourth.
        return choices(pattern).value(std::clamp(room.pattern, 1, 4) - 1);
    case layout:
        return choices(layout).value(static_cast<int>(room.layout));
    case area:
        // Empty until figures arrive; area to two decimals, so 12.3 shows 12.30.
        return estimate ? QString::number(estimate->area_m2, 'f', 2) : QVariant();
    case boards:
        return estimate ? QString::number(estimate->boards, 'f', 0) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags room_table_model::flags(const QModelIndex& index) const {
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only the name and the three list columns are editable.
    const bool editable = index.column() == name || !choices(index.column()).isEmpty();
    return editable ? flags | Qt::ItemIsEditable : flags;
}

bool room_table_model::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid()) {
        return false;
    }
    const job_room& room = job_.rooms[static_cast<std::size_t>(index.row())];
    // The edit goes to a copy handed to edited; the job changes only when the window splices it
    // back.
    job_room after = room;
    QString what;
    const QString text = value.toString();
    switch (index.column()) {
    case name:
        after.name = text.toStdString();
        if (!fits_room_name(after.name)) {
            return false;
        }
        what = QString("将房间%1改名为%2").arg(in_quotes(room.name), in_quotes(after.name));
        break;
    case shape: {
        if (!choices(shape).contains(text)) {
            return false;
        }
        // Caption index 1 is the outline; shaped makes or drops it.
        auto made = shaped(room, choices(shape).indexOf(text) == 1);
        if (const auto* refusal = std::get_if<outline_refusal>(&made)) {
            // With refused unset the refusal goes unreported, but the edit is still turned down.
            if (refused) {
                refused(QString("房间%1不能改为%2：%3")
                            .arg(in_quotes(room.name), text, text_of(refusal->chinese)));
            }
            return false;
        }
        after = std::get<job_room>(std::move(made));
        what = QString("房间%1的形状改为%2").arg(in_quotes(room.name), text);
        break;
    }
    case pattern:
        if (!choices(pattern).contains(text)) {
            return false;
        }
        // Caption index 0 stores pattern 1.
        after.pattern = static_cast<int>(choices(pattern).indexOf(text)) + 1;
        what = QString("房间%1改为%2").arg(in_quotes(room.name), text);
        break;
    case layout:
        if (!choices(layout).contains(text)) {
            return false;
        }
        after.layout = static_cast<room_layout>(choices(layout).indexOf(text));
        what = QString("房间%1的铺法改为%2").arg(in_quotes(room.name), text);
        break;
    default:
        return false;
    }
    // Choosing what is already shown gives an equal room, so nothing is sent.
    if (after == room) {
        return false;
    }
    // edited is called unchecked, so it must be set before the table is edited.
    edited(index.row(), std::move(after), what);
    return true;
}

void room_table_model::splice(std::size_t row, std::size_t count,
                              const std::vector<job_room>& rooms) {
    // Equal counts keep the rows in place, only changed; otherwise the old rows are removed and
    // the new inserted.
    const bool in_place = count == rooms.size();
    std::vector<std::optional<room_total>> figures(rooms.size());
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        // Each new room takes the figures of the first equal old room in the range, so a room that
        // only moved keeps them.
        for (std::size_t j = 0; j < count && !figures[i]; ++j) {
            if (job_.rooms[row + j] == rooms[i]) {
                figures[i] = estimates_[row + j];
            }
        }
        // In place, a room with no equal keeps its own slot's figures; when the count changes it
        // gets none.
        if (!figures[i] && in_place) {
            figures[i] = std::move(estimates_[row + i]);
        }
    }
    const auto first = static_cast<int>(row);
    const auto at = static_cast<std::ptrdiff_t>(row);
    if (in_place) {
        std::copy(rooms.begin(), rooms.end(), job_.rooms.begin() + at);
        std::move(figures.begin(), figures.end(), estimates_.begin() + at);
        if (count > 0) {
            // Row 2 with count 3 announces rows 2 to 4 in every column.
            emit dataChanged(index(first, 0),
                             index(first + static_cast<int>(count) - 1, columns - 1));
        }
        return;
    }
    if (count > 0) {
        // Row 1, count 2 and three rooms removes rows 1 to 2, then inserts rows 1 to 3; rooms and
        // estimates_ change together in each step.
        beginRemoveRows({}, first, first + static_cast<int>(count) - 1);
        const auto end = at + static_cast<std::ptrdiff_t>(count);
        job_.rooms.erase(job_.rooms.begin() + at, job_.rooms.begin() + end);
        estimates_.erase(estimates_.begin() + at, estimates_.begin() + end);
        endRemoveRows();
    }
    if (!rooms.empty()) {
        beginInsertRows({}, first, first + static_cast<int>(rooms.size()) - 1);
        job_.rooms.insert(job_.rooms.begin() + at, rooms.begin(), rooms.end());
        estimates_.insert(estimates_.begin() + at, std::make_move_iterator(figures.begin()),
                          std::make_move_iterator(figures.end()));
        endInsertRows();
    }
}

void room_table_model::reset() {
    beginResetModel();
    // One empty slot per room keeps estimates_ in step with the new rooms.
    estimates_.assign(job_.rooms.size(), std::nullopt);
    endResetModel();
}

void room_table_model::set_figures(const std::vector<room_total>& estimates) {
    estimates_.assign(estimates.begin(), estimates.end());
    // Padded with empty figures or cut to the rooms' count: three figures for five rooms leave
    // rows 3 and 4 empty.
    estimates_.resize(job_.rooms.size());
    if (!job_.rooms.empty()) {
        emit dataChanged(index(0, area), index(rowCount({}) - 1, boards));
    }
}

QWidget* room_choice_delegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    const QStringList choices = room_table_model::choices(index.column());
    // Other columns keep the default editor, which serves the name.
    if (choices.isEmpty()) {
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    auto* box = new QComboBox(parent);
    box->setObjectName("room_choice");
    box->addItems(choices);
    // activated comes from a person's pick, even of the item already shown, so the choice is
    // committed and the editor closed at once.
    connect(box, &QComboBox::activated, this, [this, box] {
        emit const_cast<room_choice_delegate*>(this)->commitData(box);
        emit const_cast<room_choice_delegate*>(this)->closeEditor(box);
    });
    return box;
}

void room_choice_delegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        box->setCurrentText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void room_choice_delegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // The caption itself is written; setData looks it up in choices again.
        model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
