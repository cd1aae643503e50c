// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The job's rooms as the job window's table lists them, each with what it is
// bought by once the home's totals have it. It changes the job's
// rooms itself, so that the views hear of every row added, taken or changed;
// which changes to make is the job window's part.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include "job/home_job.h"
#include "job/home_totals.h"

class room_table_model final : public QAbstractTableModel {
  public:
    enum column {
        name,
        shape,
        size,
        doors,
        board,
        direction,
        pattern,
        layout,
        area,
        boards,
        columns
    };

    explicit room_table_model(home_job& job) : job_(job) {}

    // A room edited in the table (its name typed, its shape, pattern or
    // layout chosen), for the window to make a change of; the table shows it
    // once the change is made.
    std::function<void(int row, job_room after, const QString& what)> edited;
    // A choice the room cannot take, and why: a rectangle too large to be an
    // outline chosen as 异形.
    std::function<void(const QString& why)> refused;

    // The choices of a column chosen from a list, in the order of their
    // values (rectangle, outline; patterns 1 to 4; drawn, saving); none for
    // the others.
    static QStringList choices(int column);

    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The count rooms from row replaced by rooms. A room that only moved keeps
    // its figures; an edited one shows its old ones, a new one none, until
    // the next figures.
    void splice(std::size_t row, std::size_t count, const std::vector<job_room>& rooms);
    // The job was replaced as a whole.
    void reset();
    // Each room's figures, in the rooms' order.
    void set_figures(const std::vector<room_total>& estimates);

  private:
    home_job& job_;
    std::vector<std::optional<room_total>> estimates_; // one per room
};

// The room table's cells edited: a column of choices from a list box, taken
// as soon as one is chosen; the name typed.
class room_choice_delegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};
