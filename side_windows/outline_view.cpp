// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/outline_view.h"

#include <algorithm>
#include <cmath>

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Room left round the outline for the walls' lengths.
constexpr double margin_px = 36;
// How near the mouse must come to a wall to take hold of it.
constexpr double reach_px = 6;
// How far a wall's length is written from the wall.
constexpr double label_offset_px = 14;

// Wall k runs from corner k to corner k + 1, and the index wraps, so the last wall ends at corner
// 0.
const corner& corner_at(const outline& shape, std::size_t k) {
    return shape.corners[k % shape.corners.size()];
}

// A wall lies along x when its two ends share y.
bool along_x(const outline& shape, std::size_t wall) {
    return corner_at(shape, wall).y == corner_at(shape, wall + 1).y;
}

// Even-odd over the walls along x, as the floor lies on the plan.
bool inside(const outline& shape, corner p) {
    bool in = false;
    for (std::size_t k = 0; k < shape.corners.size(); ++k) {
        const corner& a = corner_at(shape, k);
        const corner& b = corner_at(shape, k + 1);
        // The ray runs from p toward greater y. A wall along x lying beyond p counts when it spans
        // p's x. The half-open test (a.x > p.x) != (b.x > p.x) counts a ray through a corner once,
        // not twice.
        if (a.y == b.y && a.y > p.y && (a.x > p.x) != (b.x > p.x)) {
            in = !in;
        }
    }
    return in;
}

double distance_to(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // t is p's projection onto the wall, clamped to the wall's ends, so a point past b is measured
    // to b. A wall of zero length is measured to a.
    const double t =
        length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

// "2600", "2612.5": to a tenth, without the locale.
QString millimetres(double metres) {
    // Metres times 10000, rounded, then divided by 10 gives millimetres to a tenth. For example,
    // 2.61254 m becomes 26125.4, rounds to 26125, and is shown as 2612.5.
    return QString::fromStdString(metres_text(std::round(metres * 10000) / 10));
}

} // namespace

outline_view::outline_view(QWidget* parent) : QWidget(parent), length_edit_(new QLineEdit(this)) {
    setObjectName("outline_view");
    // Lets mouseMoveEvent run with no button held, so the cursor can show when the mouse is over a
    // wall.
    setMouseTracking(true);
    setMinimumSize(240, 240);
    setAccessibleName("轮廓图");
    setToolTip(outline_view_hint);
    length_edit_->setObjectName("wall_length_edit");
    length_edit_->setAccessibleName("墙长（米）");
    length_edit_->hide();
    connect(length_edit_, &QLineEdit::returnPressed, this, &outline_view::length_typed);
    // The length field hides when Return is pressed and also when it loses focus.
    connect(length_edit_, &QLineEdit::editingFinished, length_edit_, &QWidget::hide);
}

void outline_view::set_outline(const outline& shape) {
    shape_ = shape;
    // A drag or an open length field would refer to walls of the old shape, so both are dropped.
    drag_.reset();
    length_edit_->hide();
    update();
}

QSize outline_view::sizeHint() const {
    return {420, 420};
}

// Pixels per metre, so the outline's box fits within the margins both ways. Each extent is at
// least min_wall_m, so a flat box never divides by zero. A widget smaller than its margins gives
// 0. For example, 6.7 × 4.6 m in 420 × 420 px gives min(348 / 4.6, 348 / 6.7) ≈ 51.9.
double outline_view::scale() const {
    const box_m box = bounding_box(shape_);
    const double across = std::max(box.y1 - box.y0, min_wall_m);
    const double down = std::max(box.x1 - box.x0, min_wall_m);
    return std::max(
        0.0, std::min((width() - 2 * margin_px) / across, (height() - 2 * margin_px) / down));
}

QPointF outline_view::to_screen(corner c) const {
    const box_m box = bounding_box(shape_);
    const double s = scale();
    // Centred: the room's width across, its length down.
    const double left = (width() - (box.y1 - box.y0) * s) / 2;
    const double top = (height() - (box.x1 - box.x0) * s) / 2;
    // A corner's y gives the screen x and its x gives the screen y, measured from the box's low
    // corner.
    return {left + (c.y - box.y0) * s, top + (c.x - box.x0) * s};
}

std::optional<std::size_t> outline_view::wall_at(QPointF point) const {
    std::optional<std::size_t> found;
    // Only walls within reach_px count. Because the test is <=, a later wall at the same distance
    // wins.
    double best = reach_px;
    for (std::size_t k = 0; k < shape_.corners.size(); ++k) {
        const double d = distance_to(point, to_screen(corner_at(shape_, k)),
                                     to_screen(corner_at(shape_, k + 1)));
        if (d <= best) {
            best = d;
            found = k;
        }
    }
    return found;
}

QPointF outline_view::label_at(const outline& shape, std::size_t wall) const {
    const corner& a = corner_at(shape, wall);
    const corner& b = corner_at(shape, wall + 1);
    const corner middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
    // A step off the wall each way: the label goes to the side without floor.
    const double step = 1e-3 * std::max(1.0, std::abs(b.x - a.x) + std::abs(b.y - a.y));
    const corner side = along_x(shape, wall) ? corner{middle.x, middle.y + step}
                                             : corner{middle.x + step, middle.y};
    const double away = inside(shape, side) ? -1 : 1;
    const QPointF normal = along_x(shape, wall) ? QPointF(away, 0) : QPointF(0, away);
    return to_screen(middle) + label_offset_px * normal;
}

void outline_view::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    // With too few corners, only the background is painted.
    if (shape_.corners.size() < min_outline_corners) {
        return;
    }
    const auto path_of = [&](const outline& shape) {
        QPainterPath path;
        path.moveTo(to_screen(shape.corners.front()));
        for (const corner& c : shape.corners) {
            path.lineTo(to_screen(c));
        }
        path.closeSubpath();
        return path;
    };
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
    painter.setBrush(QColor(240, 170, 110, 120));
    painter.drawPath(path_of(shape_));

    // During a drag, the moved outline is drawn dashed over the taken one, and the lengths are
    // written from the moved outline, so they follow the mouse.
    const outline shown = drag_ ? moved_wall(shape_, drag_->wall, drag_->to_m) : shape_;
    if (drag_) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path_of(shown));
    }
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetricsF metrics(font());
    const std::vector<wall> walls = walls_of(shown);
    for (std::size_t k = 0; k < walls.size(); ++k) {
        const QString text = millimetres(walls[k].length_m);
        const QSizeF size(metrics.horizontalAdvance(text) + 4, metrics.height());
        QRectF box(QPointF(), size);
        box.moveCenter(label_at(shown, k));
        painter.drawText(box, Qt::AlignCenter, text);
    }
}

void outline_view::mousePressEvent(QMouseEvent* event) {
    const std::optional<std::size_t> wall = wall_at(event->position());
    // Only a left press on a wall starts a drag. to_m starts equal to from_m, so a click without a
    // move emits nothing.
    if (event->button() != Qt::LeftButton || !wall) {
        QWidget::mousePressEvent(event);
        return;
    }
    const corner& a = corner_at(shape_, *wall);
    // The position that moves: y for a wall along x, x for a wall along y.
    const double at = along_x(shape_, *wall) ? a.y : a.x;
    drag_ = drag{*wall, at, event->position(), at};
}

void outline_view::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_) {
        const std::optional<std::size_t> wall = wall_at(event->position());
        if (!wall) {
            unsetCursor();
        } else {
            setCursor(along_x(shape_, *wall) ? Qt::SizeHorCursor : Qt::SizeVerCursor);
        }
        return;
    }
    // A wall along x moves across the screen, one along y up and down.
    const QPointF moved = event->position() - drag_->from;
    // Only the mouse's motion along the wall's moving axis counts, turned into metres by scale and
    // rounded to drag_step_m. For example, at 50 px/m a 13 px move from 1.0 m gives 1.26 m.
    const double by = (along_x(shape_, drag_->wall) ? moved.x() : moved.y()) / scale();
    drag_->to_m = std::round((drag_->from_m + by) / drag_step_m) * drag_step_m;
    update();
}

void outline_view::mouseReleaseEvent(QMouseEvent* event) {
    if (!drag_ || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The drag ends before the signal, so the picture shows the taken shape until the editor sends
    // a new one through set_outline.
    const drag done = *drag_;
    drag_.reset();
    update();
    if (done.to_m != done.from_m) {
        emit wall_dragged(done.wall, done.to_m);
    }
}

void outline_view::mouseDoubleClickEvent(QMouseEvent* event) {
    // Drops the drag started by the double-click's first press.
    drag_.reset();
    if (const std::optional<std::size_t> wall = wall_at(event->position())) {
        type_length(*wall);
    }
}

void outline_view::resizeEvent(QResizeEvent*) {
    // The field was placed for the old scale, so it is hidden rather than left in the wrong place.
    length_edit_->hide();
}

void outline_view::type_length(std::size_t wall) {
    edited_wall_ = wall;
    // The field opens on the wall's current length, at least 80 px wide and centred on its label.
    // The text is selected, so typing replaces it.
    length_edit_->setText(QString::fromStdString(metres_text(walls_of(shape_)[wall].length_m)));
    length_edit_->adjustSize();
    QRect box = length_edit_->rect();
    box.setWidth(std::max(box.width(), 80));
    box.moveCenter(label_at(shape_, wall).toPoint());
    length_edit_->setGeometry(box);
    length_edit_->show();
    length_edit_->selectAll();
    length_edit_->setFocus();
}

void outline_view::length_typed() {
    length_edit_->hide();
    // The text goes out unread; the editor checks whether it is a number.
    emit wall_length_typed(edited_wall_, length_edit_->text());
}
