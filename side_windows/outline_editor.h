// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The outline editor of a room of any right-angled shape (异形): the outline
// to scale, taken from an L preset, a table of walls or corners, or walls
// dragged or typed in the picture; a refused outline is marked with its
// reason and the last good one kept. Which room, and undo, are the job window's.
#pragma once

#include <array>
#include <optional>

#include <QWidget>

#include "core/outline.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class outline_view;

class outline_editor final : public QWidget {
    Q_OBJECT

  public:
    explicit outline_editor(QWidget* parent = nullptr);
    ~outline_editor() override;

    // Loads an outline's text as the one taken, without outline_changed. A
    // text that is refused is marked with its reason; the outline taken
    // stays as it was.
    void set_outline_text(const QString& text);

    const outline& shape() const { return shape_; }
    // The text of the outline taken last.
    const QString& text() const { return text_; }

  signals:
    // Once for every change taken: the corners as typed where they were
    // typed, else as outline_text writes them.
    void outline_changed(const QString& text);

  private:
    QWidget* preset_box();
    QWidget* walls_box();
    QWidget* corners_box();

    void preset_applied();
    void walls_edited();
    void corners_typed();
    void wall_dragged(std::size_t wall, double position_m);
    void wall_length_typed(std::size_t wall, const QString& length);
    void wall_added();
    void wall_removed();

    // The outline from a source, or why not; taken, or refused and marked
    // on the source.
    void offer(const std::variant<outline, outline_refusal>& made, QWidget* source,
               std::optional<QString> typed = std::nullopt);
    void take(const outline& shape, const QString& text);
    void refuse(const QString& reason, QWidget* source);
    void clear_marks();
    // The table, the corners and the picture as the outline taken stands.
    void show_taken();
    void fill_walls(const std::vector<wall>& walls);
    std::variant<outline, outline_refusal> outline_of_table() const;

    outline shape_;
    QString text_;
    outline_view* view_;
    QLabel* status_;
    std::array<QLineEdit*, 4> preset_fields_{}; // length, width, notch's length and width
    QComboBox* notched_corner_ = nullptr;
    QTableWidget* walls_ = nullptr;
    QLineEdit* corners_ = nullptr;
    bool filling_ = false; // the table is being filled, not edited
};
