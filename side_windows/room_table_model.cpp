// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/room_table_model.h"

#include <algorithm>
#include <array>

namespace {

QString text_of(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

int room_table_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(job_.rooms.size());
}

int room_table_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns;
}

QVariant room_table_model::headerData(int section, Qt::Orientation orientation, int role) const {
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

QVariant room_table_model::data(const QModelIndex& index, int role) const {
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
    const std::optional<room_total>& estimate = estimates_[row];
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
        return estimate ? QString::number(estimate->boards, 'f', 0) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags room_table_model::flags(const QModelIndex& index) const {
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return index.column() == name ? flags | Qt::ItemIsEditable : flags;
}

bool room_table_model::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != name) {
        return false;
    }
    std::string text = value.toString().toStdString();
    if (!fits_room_name(text) || text == job_.rooms[static_cast<std::size_t>(index.row())].name) {
        return false;
    }
    renamed(index.row(), std::move(text));
    return true;
}

void room_table_model::splice(std::size_t row, std::size_t count,
                              const std::vector<job_room>& rooms) {
    const bool in_place = count == rooms.size();
    std::vector<std::optional<room_total>> figures(rooms.size());
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        for (std::size_t j = 0; j < count && !figures[i]; ++j) {
            if (job_.rooms[row + j] == rooms[i]) {
                figures[i] = estimates_[row + j];
            }
        }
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
            emit dataChanged(index(first, 0),
                             index(first + static_cast<int>(count) - 1, columns - 1));
        }
        return;
    }
    if (count > 0) {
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
    estimates_.assign(job_.rooms.size(), std::nullopt);
    endResetModel();
}

void room_table_model::set_figures(const std::vector<room_total>& estimates) {
    estimates_.assign(estimates.begin(), estimates.end());
    estimates_.resize(job_.rooms.size());
    if (!job_.rooms.empty()) {
        emit dataChanged(index(0, area), index(rowCount({}) - 1, boards));
    }
}
