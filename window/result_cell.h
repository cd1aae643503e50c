// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A result cell: a bordered label that centres its text when it fits and
// otherwise shows its beginning, left-aligned, ending in "…", so that the
// leading digits, the sign and the point of a long number stay visible. The
// text itself stays whole; what it says is the result grid's part. Its
// background, always filled, is painted with the rest in one paint event.
#pragma once

#include <QLabel>

class result_cell final : public QLabel {
    Q_OBJECT

  public:
    explicit result_cell(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
