// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A room's outline drawn to scale for editing, the room's length down and its
// width across as on the plan, every wall with its length in millimetres. A
// wall dragged with the mouse moves in steps of 10 mm; a wall double-clicked
// takes its length typed in place. What becomes of a move is the editor's.
#pragma once

#include <cstddef>
#include <optional>

#include <QWidget>

#include "core/outline.h"

class QLineEdit;

// Walls dragged come to rest on multiples of this, in metres.
inline constexpr double drag_step_m = 0.01;

// What the picture takes, as its tooltip says.
inline constexpr const char* outline_view_hint =
    "拖动一面墙可移动它（每次 10 毫米）；双击一面墙可输入它的长度（米）。";

class outline_view final : public QWidget {
    Q_OBJECT

  public:
    explicit outline_view(QWidget* parent = nullptr);

    void set_outline(const outline& shape);

    // Where a point of the outline shows in the widget.
    QPointF to_screen(corner c) const;

    QSize sizeHint() const override;

  signals:
    // Wall k (from 0) dragged to lie at position: its y for a wall along x,
    // its x for a wall along y.
    void wall_dragged(std::size_t wall, double position_m);
    // Wall k given a length typed on it, in metres, as typed.
    void wall_length_typed(std::size_t wall, const QString& length);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct drag {
        std::size_t wall;
        double from_m; // where the wall lay
        QPointF from;  // where the mouse was pressed
        double to_m;   // where it lies now
    };

    // Pixels a metre, and the corner of the outline's box on screen.
    double scale() const;
    std::optional<std::size_t> wall_at(QPointF point) const;
    // Where a wall's length is written: beside its middle, outside the floor.
    QPointF label_at(const outline& shape, std::size_t wall) const;
    void type_length(std::size_t wall);
    void length_typed();

    outline shape_;
    std::optional<drag> drag_;
    QLineEdit* length_edit_;
    std::size_t edited_wall_ = 0;
};
