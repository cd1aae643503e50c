// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The window's text boxes: line edits that look and behave as QLineEdit
// does, for less work per keystroke.
#pragma once

#include <QLineEdit>

class typing_box final : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    bool event(QEvent* event) override;
};
