// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/outline_editor.h"

#include <string>

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include "side_windows/outline_view.h"
#include "side_windows/refused_field.h"

namespace {

// By wall_direction, as the picture shows them: x (the room's length) down,
// y (its width) across.
const std::array<QString, 4> direction_captions{"↓ 向下", "→ 向右", "↑ 向上", "← 向左"};
// By box_corner, likewise.
const std::array<QString, 4> corner_captions{"左上", "左下", "右下", "右上"};
// Captions of the four L sizes; this array, preset_names, preset_defaults and preset_fields_ all
// share one index order.
const std::array<QString, 4> preset_captions{"总长", "总宽", "缺角长", "缺角宽"};
const std::array<const char*, 4> preset_names{"outline_l_length", "outline_l_width",
                                              "outline_notch_length", "outline_notch_width"};
// The flat's L: 6.7 × 4.6 m less a 3 × 2 m notch.
const std::array<QString, 4> preset_defaults{"6.7", "4.6", "3", "2"};
// Used both for the constructor's starting L and for the combo box's first index, so at start the
// box names the corner the picture shows.
constexpr box_corner default_notch = box_corner::low_x_high_y;

// The corners field's own tooltip; refuse replaces it with a reason, and clear_marks puts this
// back.
const QString corners_hint = "各角的坐标 x,y（米），按顺序绕房间一周，以空格分开；回车采用。";
const QString closing_hint = "最后一面墙回到起点，由其余各墙推出。";

// Puts a built shape into the variant that offer takes: the refusal that check_outline finds, else
// the shape itself. Shapes from outline_of_walls, moved_wall and with_wall_length pass through
// here before they reach offer.
std::variant<outline, outline_refusal> checked(const outline& shape) {
    if (std::optional<outline_refusal> problem = check_outline(shape)) {
        return *problem;
    }
    return shape;
}

// A wall's length in the table that is no number.
outline_refusal length_not_a_number(int row, const QString& typed) {
    // Rows count from 0 but the messages count walls from 1, so row 0 is reported as wall 1. Only
    // the Chinese text reaches the window, through refuse.
    return {outline_fault::not_numbers,
            "the length of wall " + std::to_string(row + 1) + " is not a number",
            QString("第 %1 面墙的长度“%2”不是一个数（米）").arg(row + 1).arg(typed).toStdString()};
}

// Metres as metres_text writes them, for the table's length cells and the perimeter in the status
// line.
QString plain(double x) {
    return QString::fromStdString(metres_text(x));
}

} // namespace

outline_editor::outline_editor(QWidget* parent)
    : QWidget(parent), view_(new outline_view(this)), status_(new QLabel(this)) {
    setObjectName("outline_editor");
    status_->setObjectName("outline_status");
    status_->setWordWrap(true);
    // The picture's two signals go to private handlers of the same names, which check the result
    // and then offer it.
    connect(view_, &outline_view::wall_dragged, this, &outline_editor::wall_dragged);
    connect(view_, &outline_view::wall_length_typed, this, &outline_editor::wall_length_typed);

    // The picture and the walls' table take the height the other boxes
    // leave, so that in a short window none of those is scrolled away.
    view_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    // The picture and the walls' box each get stretch 1, so the extra height goes to them.
    auto* picture = new QVBoxLayout;
    picture->addWidget(view_, 1);
    picture->addWidget(status_);
    auto* inputs = new QVBoxLayout;
    inputs->addWidget(preset_box());
    inputs->addWidget(walls_box(), 1);
    inputs->addWidget(corners_box());
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(picture, 1);
    layout->addLayout(inputs);

    // The first outline uses the same numbers as preset_defaults and default_notch, so the fields
    // agree with the picture. std::get throws if l_outline returns a refusal, so these numbers
    // must stay acceptable. take, rather than offer, means no outline_changed is emitted while the
    // editor is being built.
    const auto preset = l_outline({6.7, 4.6, 3, 2, default_notch});
    take(std::get<outline>(preset),
         QString::fromStdString(outline_text(std::get<outline>(preset))));
}

// The sizes two to a row, the length beside the width, so that the box
// leaves the walls' table room in a short window.
QWidget* outline_editor::preset_box() {
    auto* box = new QGroupBox("L 形预设", this);
    auto* grid = new QGridLayout(box);
    // Two sizes to a row: i / 2 gives the row, and (i % 2) * 2 gives the label's column, with the
    // field one column to its right. For example, i = 3 puts its label at row 1, column 2 and its
    // field at column 3. Return in any of the fields applies the preset.
    for (std::size_t i = 0; i < preset_fields_.size(); ++i) {
        auto* field = new QLineEdit(preset_defaults[i], box);
        field->setObjectName(preset_names[i]);
        field->setAccessibleName(preset_captions[i]);
        connect(field, &QLineEdit::returnPressed, this, &outline_editor::preset_applied);
        auto* label = new QLabel(preset_captions[i] + "（米）", box);
        label->setBuddy(field);
        const int row = static_cast<int>(i / 2);
        const int column = static_cast<int>(i % 2) * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(field, row, column + 1);
        preset_fields_[i] = field;
    }
    notched_corner_ = new QComboBox(box);
    notched_corner_->setObjectName("outline_notch_corner");
    notched_corner_->setAccessibleName("缺角位置");
    // Items are added in corner_captions order, which follows box_corner, so preset_applied can
    // cast the current index straight to box_corner.
    for (const QString& caption : corner_captions) {
        notched_corner_->addItem(caption);
    }
    notched_corner_->setCurrentIndex(static_cast<int>(default_notch));
    auto* corner_label = new QLabel("缺角位置", box);
    corner_label->setBuddy(notched_corner_);
    grid->addWidget(corner_label, 2, 0);
    grid->addWidget(notched_corner_, 2, 1);
    auto* apply = new QPushButton("生成 L 形", box);
    apply->setObjectName("outline_apply_l");
    // Keeps the button from becoming a dialog's default, so a Return typed in a size field does
    // not press it as well.
    apply->setAutoDefault(false);
    connect(apply, &QPushButton::clicked, this, &outline_editor::preset_applied);
    grid->addWidget(apply, 2, 2, 1, 2);
    return box;
}

QWidget* outline_editor::walls_box() {
    auto* box = new QGroupBox("逐面墙", this);
    // Column 0 holds each wall's direction as a combo box cell widget, and column 1 holds its
    // length as an item. fill_walls always makes the last row the closing wall.
    walls_ = new QTableWidget(0, 2, box);
    walls_->setObjectName("outline_walls");
    walls_->setAccessibleName("各面墙");
    walls_->setHorizontalHeaderLabels({"方向", "长度（米）"});
    walls_->horizontalHeader()->setStretchLastSection(true);
    walls_->setSelectionBehavior(QAbstractItemView::SelectRows);
    walls_->setSelectionMode(QAbstractItemView::SingleSelection);
    walls_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored); // as the picture
    // fill_walls sets items itself, so filling_ keeps those changes from being read back as edits.
    connect(walls_, &QTableWidget::itemChanged, this, [this] {
        if (!filling_) {
            walls_edited();
        }
    });
    auto* add = new QPushButton("添加墙", box);
    add->setObjectName("outline_add_wall");
    add->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &outline_editor::wall_added);
    auto* remove = new QPushButton("删除墙", box);
    remove->setObjectName("outline_remove_wall");
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, &outline_editor::wall_removed);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(walls_);
    layout->addLayout(buttons);
    return box;
}

QWidget* outline_editor::corners_box() {
    auto* box = new QGroupBox("角点坐标", this);
    corners_ = new QLineEdit(box);
    corners_->setObjectName("outline_corners");
    corners_->setAccessibleName("角点坐标");
    corners_->setToolTip(corners_hint);
    // editingFinished also fires when the field only loses focus. corners_typed ignores it when
    // the text is still the one taken.
    connect(corners_, &QLineEdit::editingFinished, this, &outline_editor::corners_typed);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(corners_);
    return box;
}

// Closing the editor takes the focus from the corners field, whose
// editingFinished must not reach an editor half destroyed.
outline_editor::~outline_editor() {
    disconnect(corners_, nullptr, this, nullptr);
}

void outline_editor::set_outline_text(const QString& text) {
    // If the text is refused, it is left in the field and marked there, while shape_ and text_
    // stay as they were. If it is accepted, it is taken without emitting outline_changed.
    const auto read = read_outline(text.toStdString());
    if (const auto* refusal = std::get_if<outline_refusal>(&read)) {
        corners_->setText(text);
        refuse(QString::fromStdString(refusal->chinese), corners_);
        return;
    }
    take(std::get<outline>(read), text);
}

// The four sizes are read in order, and the first one that is no number stops the apply and is
// marked. A refusal from l_outline itself is marked on the total-length field, whichever size
// caused it.
void outline_editor::preset_applied() {
    std::array<double, 4> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::optional<double> value = read_number(preset_fields_[i]->text().toStdString());
        if (!value) {
            refuse(preset_captions[i] + "须为一个数（米）", preset_fields_[i]);
            return;
        }
        values[i] = *value;
    }
    // The combo's index is the notched corner, in box_corner order.
    const l_preset preset{values[0], values[1], values[2], values[3],
                          static_cast<box_corner>(notched_corner_->currentIndex())};
    offer(l_outline(preset), preset_fields_[0]);
}

// The table's last row is the closing wall, so it is never read; outline_of_walls derives it from
// the other walls. With three rows, only rows 0 and 1 are read. A missing or empty length cell is
// read as text that is no number and is refused. The walls start from the taken outline's first
// corner, or from (0, 0) when there is none, so the shape keeps its place.
std::variant<outline, outline_refusal> outline_editor::outline_of_table() const {
    std::vector<wall> leading;
    for (int row = 0; row + 1 < walls_->rowCount(); ++row) {
        const auto* direction = qobject_cast<QComboBox*>(walls_->cellWidget(row, 0));
        const QString typed = walls_->item(row, 1) ? walls_->item(row, 1)->text() : QString();
        const std::optional<double> length = read_number(typed.toStdString());
        if (!length) {
            return length_not_a_number(row, typed);
        }
        // The direction combo's index is the wall_direction, because its items follow
        // direction_captions.
        leading.push_back({static_cast<wall_direction>(direction->currentIndex()), *length});
    }
    const corner start = shape_.corners.empty() ? corner{0, 0} : shape_.corners.front();
    return checked(outline_of_walls(start, leading));
}

void outline_editor::walls_edited() {
    offer(outline_of_table(), walls_);
}

void outline_editor::corners_typed() {
    // Stops a focus change with no edit from offering the same text again. The typed text is
    // passed on, so outline_changed carries it as it was typed.
    if (corners_->text() == text_) {
        return;
    }
    offer(read_outline(corners_->text().toStdString()), corners_, corners_->text());
}

void outline_editor::wall_dragged(std::size_t wall, double position_m) {
    // moved_wall's result is not checked by anything else, so it goes through checked before
    // offer.
    offer(checked(moved_wall(shape_, wall, position_m)), view_);
}

void outline_editor::wall_length_typed(std::size_t wall, const QString& length) {
    const std::optional<double> metres = read_number(length.toStdString());
    // Same message as length_not_a_number, but the mark goes on the picture, where the length was
    // typed.
    if (!metres) {
        refuse(QString("第 %1 面墙的长度“%2”不是一个数（米）").arg(wall + 1).arg(length), view_);
        return;
    }
    offer(checked(with_wall_length(shape_, wall, *metres)), view_);
}

void outline_editor::wall_added() {
    // A wall turning from the one before the closing wall, 1 m long; the
    // outline takes it once the walls close again.
    const int row = std::max(0, walls_->rowCount() - 1);
    const auto* before =
        row > 0 ? qobject_cast<QComboBox*>(walls_->cellWidget(row - 1, 0)) : nullptr;
    // Turns one step on from the direction of the wall above, in direction_captions order: a wall
    // above at index 1 gives 2, and index 3 wraps to 0. With no wall above, the new wall takes
    // index 0.
    const int turned = before ? (before->currentIndex() + 1) % 4 : 0;
    std::vector<wall> walls;
    // Every row is read back, and lengths that are no number become 0. fill_walls then rebuilds
    // the table with the new wall inserted. If walls_edited refuses the result, the extra row
    // stays in the table while the outline taken is unchanged.
    for (int k = 0; k < walls_->rowCount(); ++k) {
        const auto* direction = qobject_cast<QComboBox*>(walls_->cellWidget(k, 0));
        const std::optional<double> length =
            read_number(walls_->item(k, 1) ? walls_->item(k, 1)->text().toStdString() : "");
        walls.push_back(
            {static_cast<wall_direction>(direction->currentIndex()), length.value_or(0)});
    }
    walls.insert(walls.begin() + row, wall{static_cast<wall_direction>(turned), 1});
    fill_walls(walls);
    walls_->selectRow(row);
    walls_edited();
}

void outline_editor::wall_removed() {
    const int row = walls_->currentRow();
    // Nothing is removed when no row is selected or the closing row is selected.
    if (row < 0 || row + 1 >= walls_->rowCount()) {
        return; // the closing wall follows from the others
    }
    {
        // Keeps the table's signals quiet while the row goes, so the change is offered once, by
        // walls_edited below.
        const QSignalBlocker quiet(walls_);
        walls_->removeRow(row);
    }
    walls_edited();
}

void outline_editor::offer(const std::variant<outline, outline_refusal>& made, QWidget* source,
                           std::optional<QString> typed) {
    // A refusal marks only its source, and shape_ and text_ are kept. A result equal to the taken
    // shape and text emits nothing, but it still clears old marks and redraws every view from the
    // taken outline. For example, typing a wall's old length back clears the red mark without a
    // signal.
    if (const auto* refusal = std::get_if<outline_refusal>(&made)) {
        refuse(QString::fromStdString(refusal->chinese), source);
        return;
    }
    const outline& shape = std::get<outline>(made);
    // A text given as typed is kept as it was typed; otherwise the text is written from the shape.
    const QString text = typed.value_or(QString::fromStdString(outline_text(shape)));
    if (shape == shape_ && text == text_) {
        clear_marks();
        show_taken();
        return;
    }
    take(shape, text);
    emit outline_changed(text_);
}

void outline_editor::take(const outline& shape, const QString& text) {
    // No signal is emitted here; offer emits after take, and the constructor and set_outline_text
    // call take directly.
    shape_ = shape;
    text_ = text;
    clear_marks();
    show_taken();
}

void outline_editor::refuse(const QString& reason, QWidget* source) {
    // All sources are cleared first, so at most one carries a refusal at a time. The reason goes
    // into that source's tooltip and accessible description, and into the status line in red.
    clear_marks();
    mark_taken(source, false);
    source->setToolTip(reason);
    source->setAccessibleDescription(reason);
    status_->setText("未采用：" + reason + "。仍用上一个轮廓。");
    QPalette red = status_->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    status_->setPalette(red);
}

void outline_editor::clear_marks() {
    // Each source gets back its own tooltip: none for the table and the preset fields,
    // corners_hint for the corners field, and outline_view_hint for the picture. The
    // notched-corner box is not among the sources.
    std::vector<std::pair<QWidget*, QString>> sources{
        {walls_, QString()}, {corners_, corners_hint}, {view_, outline_view_hint}};
    for (QLineEdit* field : preset_fields_) {
        sources.emplace_back(field, QString());
    }
    for (const auto& [source, hint] : sources) {
        mark_taken(source, true);
        source->setToolTip(hint);
        source->setAccessibleDescription(QString());
    }
    status_->setPalette(QPalette());
}

void outline_editor::show_taken() {
    // set_outline also ends any drag and hides the in-place length field in the picture. Filling
    // the table from walls_of(shape_) throws away rows that were refused.
    view_->set_outline(shape_);
    fill_walls(walls_of(shape_));
    corners_->setText(text_);
    // The area is shown with two decimals and the perimeter through plain. The first arg fills %1
    // and %2, and the second fills %3 with the number of corners.
    status_->setText(QString("面积 %1 平方米，周长 %2 米，%3 个角")
                         .arg(QString::number(outline_area_m2(shape_), 'f', 2),
                              plain(outline_perimeter_m(shape_)))
                         .arg(shape_.corners.size()));
}

void outline_editor::fill_walls(const std::vector<wall>& walls) {
    // filling_ stays set until every row is made, so the table's itemChanged and each combo's
    // index change are not taken as edits. Each call makes new combo boxes, and setCellWidget
    // deletes the ones they replace.
    filling_ = true;
    walls_->setRowCount(static_cast<int>(walls.size()));
    for (std::size_t k = 0; k < walls.size(); ++k) {
        const int row = static_cast<int>(k);
        const bool closing = k + 1 == walls.size();
        auto* direction = new QComboBox(walls_);
        direction->setObjectName(QString("wall_direction_%1").arg(k + 1));
        direction->setAccessibleName(QString("第 %1 面墙的方向").arg(k + 1));
        for (const QString& caption : direction_captions) {
            direction->addItem(caption);
        }
        direction->setCurrentIndex(static_cast<int>(walls[k].direction));
        // The closing row's direction cannot be changed, its length cannot be edited, and the
        // length carries closing_hint as its tooltip.
        direction->setEnabled(!closing);
        connect(direction, &QComboBox::currentIndexChanged, this, [this] {
            if (!filling_) {
                walls_edited();
            }
        });
        walls_->setCellWidget(row, 0, direction);
        auto* length = new QTableWidgetItem(plain(walls[k].length_m));
        if (closing) {
            length->setFlags(length->flags() & ~Qt::ItemIsEditable);
            length->setToolTip(closing_hint);
        }
        walls_->setItem(row, 1, length);
    }
    filling_ = false;
}
