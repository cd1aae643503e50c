// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The program's one window: the room, board and pattern inputs, the picture
// area and the result grid at fixed positions, and the events that run doit.
// The estimate, the plan and the result texts are computed elsewhere.
#pragma once

#include <array>

#include <QWidget>

#include "core/job_state.h"
#include "core/typed_inputs.h"
#include "quote/quote_presets.h"
#include "window/result_grid.h"

class QLineEdit;
class QRadioButton;
class picture_area;
class job_actions;
class quote_actions;
struct board_size_layout;

// One board-size frame: the preset radios, the text box of the custom value
// and the caption-less radio that marks the custom value as chosen.
struct board_size_controls {
    std::array<QRadioButton*, 4> presets; // Ll or Rr
    QLineEdit* text;                      // X_text or Y_text
    QRadioButton* custom;                 // Le or Re
};

class main_window final : public QWidget {
    Q_OBJECT

  public:
    explicit main_window(QWidget* parent = nullptr);

    // Puts in what was given before the window opens, as a person would type
    // and click it: a board size that is not a preset selects the custom
    // radio. The focus stays in the room length box.
    void type(const typed_inputs& typed);
    // What the quote dialog starts with, ahead of what it remembers.
    void preset_quote(const quote_presets& presets);
    // The job window and the ways to it, beside this window.
    job_actions& jobs() { return *jobs_; }

  signals:
    // After every recalculation: what the controls hold may have changed.
    void inputs_changed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build_room_frame();
    void build_direction_frame();
    void build_result_frame();
    void set_tab_order();
    void connect_events();
    void couple(const board_size_controls& controls, const board_size_layout& layout);
    static void type_board_size(const board_size_controls& controls,
                                const board_size_layout& layout,
                                const std::optional<std::string>& text);
    input_snapshot inputs() const;
    void recalculate();
    void follow_screen();

    job_state job{};
    QLineEdit* Text_L = nullptr;
    QLineEdit* Text_W = nullptr;
    QLineEdit* Text_door = nullptr;
    board_size_controls board_length{}; // Frame2: Rr, Y_text, Re
    board_size_controls board_width{};  // Frame5: Ll, X_text, Le
    QRadioButton* px = nullptr;
    QRadioButton* py = nullptr;
    std::array<QRadioButton*, 3> p{};
    QRadioButton* p1 = nullptr;
    picture_area* Pic = nullptr;
    result_cells cells{};
    quote_actions* quote = nullptr;
    job_actions* jobs_ = nullptr;
};
