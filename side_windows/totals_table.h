// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The home's totals as the job window shows them: a row for each board size,
// scrolled when there are more than fit, and below them the 合计 row in a
// table of its own, so that it shows however many sizes there are. The
// figures are home_totals'.
#pragma once

#include <QWidget>

#include "job/home_job.h"
#include "job/home_totals.h"

class QTableWidget;

class totals_table final : public QWidget {
  public:
    // Rows as tall as the room table's.
    totals_table(QWidget* parent, int row_height);

    void show_totals(const home_job& job, const home_totals& totals);
    // The per-size rows, where the keyboard goes first.
    QTableWidget* sizes() const { return sizes_; }

  private:
    QTableWidget* sizes_;
    QTableWidget* sum_;
};
