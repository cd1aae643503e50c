// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A result cell: a bordered label that centres its text when it fits and
// otherwise shows its beginning, left-aligned, ending in "…", so that the
// leading digits, the sign and the point of a long number stay visible. The
// text itself stays whole; what it says is the result grid's part.
#pragma once

#include <QLabel>

class result_cell final : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
