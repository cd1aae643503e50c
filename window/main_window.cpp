// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "window/main_window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/pattern_names.h"
#include "core/result_texts.h"
#include "look/look.h"
#include "side_windows/job_actions.h"
#include "side_windows/quote_actions.h"
#include "window/picture_area.h"
#include "window/radio_arrows.h"
#include "window/recalculation.h"
#include "window/result_cell.h"
#include "window/screen_density.h"
#include "window/tab_order.h"
#include "window/typing_box.h"
#include "window/window_style.h"

// Preset captions double as the values copied into the custom text box.
struct board_size_layout {
    // Object name of the group box; the caption is its title and also the text box's accessible
    // name.
    const char* frame;
    const char* caption;
    // Left edge in 1/1440 inch; both frames share the top, width and height set in
    // board_size_frame.
    int left;
    // Prefix of the preset radios' object names, which get _0 to _3 appended, as in Rr_0.
    const char* presets_name;
    // Index 0 starts selected, and type_board_size matches typed text against these in order.
    std::array<const char*, 4> preset_values;
    // Object name of the custom value's text box.
    const char* text_name;
    const std::string& initial; // what the text box opens with
    // Object name of the caption-less custom radio.
    const char* custom_name;
    const char* custom_spoken; // what a screen reader calls the caption-less radio
};

namespace {

// Starts at 240 units, 16 px; the width frame below starts at 2400 units, 160 px, on the same row.
const board_size_layout length_layout{"Frame2",
                                      "地板长度(mm)",
                                      240,
                                      "Rr",
                                      {"910", "900", "750", "600"},
                                      "Y_text",
                                      opening_inputs().board_length_text,
                                      "Re",
                                      "自定义长度"};
const board_size_layout width_layout{"Frame5",
                                     "地板宽度(mm)",
                                     2400,
                                     "Ll",
                                     {"95", "92", "125", "120"},
                                     "X_text",
                                     opening_inputs().board_width_text,
                                     "Le",
                                     "自定义宽度"};

// One caption and text box in the room frame; the caption is the box's buddy.
struct room_row {
    const char* label_name;
    const char* label;
    const char* box_name;
    const std::string& initial;
};
// The order decides which box becomes Text_L, Text_W and Text_door in build_room_frame.
const std::array<room_row, 3> room_rows{{
    {"Label1", "房间长度(米)：", "Text_L", opening_inputs().room_length_text},
    {"Label2", "房间宽度(米)：", "Text_W", opening_inputs().room_width_text},
    {"Label9", "门的个数(个)：", "Text_door", opening_inputs().door_count_text},
}};

// letter prefixes the cell names, so column a of row 1 is a1.
struct grid_column {
    const char* header_name;
    char letter;
    int left;
    int width;
};
// Each column starts one pixel before the previous one ends, so neighbouring
// borders fall on one line.
const std::array<grid_column, 5> grid_columns{{
    {"Label6", 'a', 1800, 1095},
    {"Label7", 'b', 2880, 1095},
    {"Label15", 'c', 3960, 1335},
    {"Label16", 'd', 5280, 1335},
    {"Label41", 'e', 6600, 1335},
}};
// Row tops by pattern 1 to 4: random stagger is the bottom row.
constexpr std::array<int, 4> row_tops{1800, 720, 1080, 1440};
// 375 units is 25 px while the row tops step by 360 units, 24 px, so each row overlaps the one
// above by one pixel and their borders coincide.
constexpr int grid_row_height = 375;
// The radio column spans 480 to 1815 units; the first grid column starts at 1800, one pixel back,
// so the borders meet.
constexpr int header_left = 480;
constexpr int header_width = 1335;

// Positions are in 1/1440 inch as laid out at 96 dpi: 15 units to a pixel.
QRect units(int left, int top, int width, int height) {
    // Integer division: 1095 units give 73 px, and a value not divisible by 15 would be truncated
    // toward zero.
    return {left / 15, top / 15, width / 15, height / 15};
}

// The parent owns the widget through Qt's object tree, so nothing made here is deleted by hand.
template <class Widget> Widget* place(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& geometry) {
    auto* label = place<QLabel>(parent, name, geometry);
    label->setText(text);
    label->setFont(song_font());
    return label;
}

// The initial selection is set before connect_events runs, so it starts no recalculation.
QRadioButton* radio(QWidget* parent, const QString& name, const QString& text,
                    const QRect& geometry, bool selected) {
    auto* radio = place<QRadioButton>(parent, name, geometry);
    radio->setText(text);
    radio->setChecked(selected);
    return radio;
}

QLineEdit* text_box(QWidget* parent, const QString& name, const QString& text,
                    const QRect& geometry) {
    // Built as a typing_box but handed back as a plain QLineEdit, which is all the callers use.
    auto* box = place<typing_box>(parent, name, geometry);
    box->setText(text);
    box->setFont(song_font());
    // Its sunken panel covers every pixel: a keystroke or a blink of the text
    // cursor need not repaint the frame and the window behind it.
    box->setAttribute(Qt::WA_OpaquePaintEvent);
    return box;
}

QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption,
                 const QRect& geometry) {
    auto* frame = place<QGroupBox>(parent, name, geometry);
    frame->setTitle(caption);
    return frame;
}

// A grid label: flat one-pixel border in the window-text colour.
template <class Label = QLabel>
Label* grid_label(QWidget* parent, const QString& name, const QRect& geometry,
                  const QColor& background) {
    // The Label parameter lets the result cells be result_cell while headers stay QLabel.
    auto* label = place<Label>(parent, name, geometry);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    set_background(label, background);
    return label;
}

// Presets stack 240 units, 16 px, apart from 360, so the fourth sits at 1080; the text box and
// custom radio share the row at 1440.
board_size_controls board_size_frame(QWidget* window, const board_size_layout& layout) {
    auto* box = frame(window, layout.frame, layout.caption, units(layout.left, 480, 1935, 2055));
    board_size_controls controls{};
    // Each preset's caption is the value it stands for, and the first starts selected.
    for (std::size_t i = 0; i < controls.presets.size(); ++i) {
        controls.presets[i] =
            radio(box, QString("%1_%2").arg(layout.presets_name).arg(i), layout.preset_values[i],
                  units(240, 360 + 240 * static_cast<int>(i), 1455, 255), i == 0);
    }
    controls.text = text_box(box, layout.text_name, QString::fromStdString(layout.initial),
                             units(240, 1440, 1095, 315));
    // It has no caption, so the accessible name set below is all a screen reader has to speak.
    controls.custom = radio(box, layout.custom_name, {}, units(1440, 1440, 255, 255), false);
    controls.text->setAccessibleName(layout.caption);
    controls.custom->setAccessibleName(layout.custom_spoken);
    return controls;
}

// The icons are PNG: told so, Qt's own decoder reads them without first
// loading every image format plugin to ask whether it knows the format.
QPixmap png(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// Two sizes let Qt choose the 16 or 32 pixel image wherever it shows the icon.
QIcon program_icon() {
    QIcon icon;
    icon.addPixmap(png(":/icons/ostrivane-32.png"));
    icon.addPixmap(png(":/icons/ostrivane-16.png"));
    return icon;
}

// toggled fires for the radio that is deselected and for the one selected, so filtering on
// selected runs the action once per change of choice.
template <class Action> void when_selected(QRadioButton* radio, QObject* context, Action action) {
    QObject::connect(radio, &QRadioButton::toggled, context, [action](bool selected) {
        if (selected) {
            action();
        }
    });
}

} // namespace

// The construction order matters: widgets first, then tab order and style, then signals, then the
// first calculation, then the side windows that read the finished controls.
main_window::main_window(QWidget* parent) : QWidget(parent) {
    setWindowTitle("地板用量计算");
    setWindowIcon(program_icon());
    resize(594, 549);
    match_text_to_screen(this);

    // The title label is made blue through its palette's window-text colour.
    auto* title = label(this, "Label14", "Ostrivane V1.0", units(240, 120, 3975, 255));
    QPalette blue = title->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    title->setPalette(blue);

    board_length = board_size_frame(this, length_layout);
    board_width = board_size_frame(this, width_layout);
    // The plan canvas; recalculate draws into it through the plan_canvas interface.
    Pic = new picture_area(this, units(4560, 600, 4095, 4815));
    build_room_frame();
    build_direction_frame();
    build_result_frame();
    // Tab order needs every control to exist, so it comes after all frames are built.
    set_tab_order();
    // Only under the windows style do the text boxes, radios and frames get window_style; other
    // styles draw them unchanged.
    if (QApplication::style()->name().compare("windows", Qt::CaseInsensitive) == 0) {
        // Made after the boxes, so that it outlives them.
        auto* quicker = new window_style(this);
        for (QLineEdit* box : {Text_L, Text_W, Text_door, board_width.text, board_length.text}) {
            box->setStyle(quicker);
        }
        // findChildren reaches the radios in every frame, the pattern radios of the result grid
        // included.
        for (QRadioButton* choice : findChildren<QRadioButton*>()) {
            choice->setStyle(quicker);
        }
        for (QGroupBox* frame : findChildren<QGroupBox*>()) {
            frame->setStyle(quicker);
        }
    }

    // Only now, with every control in its initial state, do events start.
    connect_events();
    // The boxes were filled before any signal was connected, so this first run fills the grid and
    // draws the plan.
    recalculate();
    Text_L->setFocus();
    // Parented to the window, so it lives as long as the window does; a density change refits the
    // text and the canvas.
    connect(new screen_density(this), &screen_density::changed, this, &main_window::follow_screen);

    // The callback reads the controls when the quote needs them, not once here.
    quote = new quote_actions(this, [this] { return inputs(); });
    quote->add_context_menu(Pic);
    // Found by the name build_result_frame gave the result frame.
    quote->add_context_menu(findChild<QGroupBox*>("Frame6"));
    // The job window gets two callbacks: one reads the current inputs, the other types saved ones
    // back in.
    jobs_ = new job_actions(
        this, {[this] { return inputs(); }, [this](const typed_inputs& typed) { type(typed); }});
    // Every recalculation tells the job window, so it tracks what the controls hold.
    connect(this, &main_window::inputs_changed, jobs_, &job_actions::follow_main_window);
    // The quote reads the job with its rooms and writes edited terms and name back through jobs_.
    quote->set_job([this] { return jobs_->job_with_rooms(); },
                   [this](const typed_terms& terms, const QString& name) {
                       jobs_->edit_terms_and_name(terms, name.toStdString());
                   });
}

// Each field is optional and an absent one leaves its control as it is; every change goes through
// the connected signals and recalculates.
void main_window::type(const typed_inputs& typed) {
    for (const auto& [box, text] :
         {std::pair{Text_L, typed.room_length}, std::pair{Text_W, typed.room_width},
          std::pair{Text_door, typed.doors}}) {
        if (text) {
            box->setText(QString::fromStdString(*text));
        }
    }
    type_board_size(board_width, width_layout, typed.board_width);
    type_board_size(board_length, length_layout, typed.board_length);
    // True selects horizontal (px), false vertical (py).
    if (typed.horizontal) {
        (*typed.horizontal ? px : py)->setChecked(true);
    }
    // Expects 1 to 4: pattern 1 is p1, and 2 to 4 are p[0] to p[2], so pattern 3 selects p[1].
    if (typed.pattern) {
        (*typed.pattern == 1 ? p1 : p[static_cast<std::size_t>(*typed.pattern - 2)])
            ->setChecked(true);
    }
    // Choosing a custom board size moves the focus into its text box, so it is brought back here.
    Text_L->setFocus();
}

// The match is on exact text, so 095 is not the preset 95 and goes to the custom box.
void main_window::type_board_size(const board_size_controls& controls,
                                  const board_size_layout& layout,
                                  const std::optional<std::string>& text) {
    if (!text) {
        return;
    }
    for (std::size_t i = 0; i < controls.presets.size(); ++i) {
        if (*text == layout.preset_values[i]) {
            // Selecting a preset copies its value into the text box through couple's handler.
            controls.presets[i]->setChecked(true);
            return;
        }
    }
    // The custom radio comes first; its handler moves the focus to the text box, then the text
    // goes in.
    controls.custom->setChecked(true);
    controls.text->setText(QString::fromStdString(*text));
}

void main_window::preset_quote(const quote_presets& presets) {
    // Passed straight to the quote actions.
    quote->set_presets(presets);
}

// The rows sit 480 units apart: at 360, 840 and 1320, that is 24, 56 and 88 px.
void main_window::build_room_frame() {
    auto* box = frame(this, "Frame1", "房间参数(m)", units(240, 2640, 4095, 1935));
    std::array<QLineEdit*, 3> boxes{};
    for (std::size_t i = 0; i < room_rows.size(); ++i) {
        const int top = 360 + 480 * static_cast<int>(i);
        auto* caption =
            label(box, room_rows[i].label_name, room_rows[i].label, units(240, top, 1575, 255));
        boxes[i] =
            text_box(box, room_rows[i].box_name, QString::fromStdString(room_rows[i].initial),
                     units(1920, top, 1935, 345));
        caption->setBuddy(boxes[i]); // gives the box its spoken name
    }
    Text_L = boxes[0];
    Text_W = boxes[1];
    Text_door = boxes[2];
}

void main_window::build_direction_frame() {
    auto* box = frame(this, "Frame3", "拼装方向", units(240, 4680, 4095, 735));
    // Vertical starts selected; both radios share Frame3, so choosing one clears the other.
    py = radio(box, "py", "竖拼", units(240, 240, 1695, 375), true);
    px = radio(box, "px", "横拼", units(2160, 240, 1695, 375), false);
}

void main_window::build_result_frame() {
    // The pattern radios keep the window colour while the frame and the empty grid take the
    // inactive border colour.
    const QColor button_face = palette().color(QPalette::Window);
    const QColor border = inactive_border(palette());
    auto* box = frame(this, "Frame6", "计算结果", units(240, 5640, 8415, 2415));
    set_background(box, border);

    // The pattern radios head the rows and keep the window's own background;
    // the labels come after them so that every grid border stays on top.
    const auto row_radio = [&](const QString& name, int pattern) {
        auto* choice = radio(
            box, name, QString::fromUtf8(pattern_captions[static_cast<std::size_t>(pattern - 1)]),
            units(header_left, row_tops[pattern - 1], header_width, grid_row_height), pattern == 1);
        set_background(choice, button_face);
        return choice;
    };
    // p[i] is pattern i+2, so p[0] is pattern 2 at 720 units, the top row, and p1 is made last at
    // 1800, the bottom row.
    for (std::size_t i = 0; i < p.size(); ++i) {
        p[i] = row_radio(QString("p_%1").arg(i), static_cast<int>(i) + 2);
    }
    p1 = row_radio("p1", 1);

    // 360 units, 24 px; with the 25 px height the header overlaps the first row at 720 by one
    // pixel.
    const int header_top = 360;
    // The blank corner cell above the pattern radios.
    grid_label(box, "Label4", units(header_left, header_top, header_width, grid_row_height),
               border);
    for (std::size_t col = 0; col < grid_columns.size(); ++col) {
        const grid_column& column = grid_columns[col];
        auto* header =
            grid_label(box, column.header_name,
                       units(column.left, header_top, column.width, grid_row_height), border);
        header->setText(QString::fromUtf8(result_headers[col]));
        header->setFont(song_font());
        header->setAlignment(Qt::AlignCenter);
    }

    // Until the first recalculation recolours them the cells share the frame's colour.
    for (std::size_t row = 0; row < cells.size(); ++row) {
        for (std::size_t col = 0; col < grid_columns.size(); ++col) {
            const grid_column& column = grid_columns[col];
            auto* cell = grid_label<result_cell>(
                box, QString("%1%2").arg(column.letter).arg(row + 1),
                units(column.left, row_tops[row], column.width, grid_row_height), border);
            cell->setAlignment(Qt::AlignCenter);
            // A screen reader says which quantity of which pattern a number is.
            cell->setAccessibleDescription(QString::fromUtf8(pattern_captions[row]) + ' ' +
                                           QString::fromUtf8(result_headers[col]));
            // Kept so that doit can write each pattern's results into its own row.
            cells[row][col] = cell;
        }
    }
}

void main_window::set_tab_order() {
    // The bindings give the fields the object names the tab list is written in.
    const auto& [Rr, Y_text, Re] = board_length;
    const auto& [Ll, X_text, Le] = board_width;
    chain_tab_order({
        {3, Text_L},  {4, Text_W}, {6, Rr[0]},  {8, Text_door}, {11, Ll[0]}, {12, Y_text},
        {13, X_text}, {39, Rr[1]}, {40, Rr[2]}, {41, Rr[3]},    {42, Ll[1]}, {43, Ll[2]},
        {44, Ll[3]},  {45, Le},    {46, Re},    {47, Pic},      {50, p[0]},  {51, p[1]},
        {52, p[2]},   {53, p1},    {55, px},    {56, py},
    });
    // Each group's radios share a frame.
    for (QRadioButton* member : {Rr[0], Ll[0], px, p1}) {
        stop_at_selected_radio(member->parentWidget());
    }
    // Within a group the arrow keys go round it in tab-index order.
    move_with_arrow_keys({Rr[0], Rr[1], Rr[2], Rr[3], Re});
    move_with_arrow_keys({Ll[0], Ll[1], Ll[2], Ll[3], Le});
    move_with_arrow_keys({px, py});
    move_with_arrow_keys({p[0], p[1], p[2], p1});
}

void main_window::connect_events() {
    for (QLineEdit* box : {Text_L, Text_W, Text_door, board_width.text, board_length.text}) {
        // textChanged fires for text set by code too, so a preset's copy or type() recalculates as
        // well.
        connect(box, &QLineEdit::textChanged, this, &main_window::recalculate);
    }
    // Only a selection counts, so each change of choice recalculates once.
    for (QRadioButton* choice : {px, py, p[0], p[1], p[2], p1}) {
        when_selected(choice, this, [this] { recalculate(); });
    }
    couple(board_width, width_layout);
    couple(board_length, length_layout);
}

// A preset copies its value into the text box, whose change recomputes; the
// second run covers a text box that already held that value.
void main_window::couple(const board_size_controls& controls, const board_size_layout& layout) {
    for (std::size_t i = 0; i < controls.presets.size(); ++i) {
        when_selected(controls.presets[i], this,
                      [this, text = controls.text, value = QString(layout.preset_values[i])] {
                          text->setText(value);
                          recalculate();
                      });
    }
    // Choosing the custom radio hands the focus to its text box.
    when_selected(controls.custom, this, [controls] { controls.text->setFocus(); });
    // The window filters the box's events to catch its focus-in in eventFilter.
    controls.text->installEventFilter(this);
}

// A custom text box gaining the focus selects its custom radio. Focus that
// returns with the window's activation or after a popup is not a choice.
bool main_window::eventFilter(QObject* watched, QEvent* event) {
    // Focus from a mouse click, Tab or code selects the custom radio; selecting it again when it
    // is already chosen emits no toggle.
    if (event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            for (const board_size_controls* controls : {&board_width, &board_length}) {
                if (watched == controls->text) {
                    controls->custom->setChecked(true);
                }
            }
        }
    }
    // The event is always passed on, never consumed.
    return QWidget::eventFilter(watched, event);
}

// Raw texts and selection states only; parsing them is doit's part.
input_snapshot main_window::inputs() const {
    return {
        .board_width_text = board_width.text->text().toStdString(),
        .board_length_text = board_length.text->text().toStdString(),
        .room_length_text = Text_L->text().toStdString(),
        .room_width_text = Text_W->text().toStdString(),
        .door_count_text = Text_door->text().toStdString(),
        .horizontal_selected = px->isChecked(),
        .random_selected = p1->isChecked(),
        .stagger_selected = {p[0]->isChecked(), p[1]->isChecked(), p[2]->isChecked()},
    };
}

// doit updates the job state, draws the plan on Pic and writes the cells; the signal then tells
// the job window.
void main_window::recalculate() {
    doit(job, inputs(), *Pic, cells);
    emit inputs_changed();
}

// A plan made for the old density would show stretched until the next edit.
void main_window::follow_screen() {
    match_text_to_screen(this);
    Pic->match_screen();
    recalculate();
}
