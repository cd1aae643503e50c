// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The quote dialog: the shop's terms and the job name beside a live preview of
// the quote sheet, with printing, PDF export and copy. What the sheet shows is
// the quote sheet's part; the inputs are those of the window when it opened.
#pragma once

#include <QDialog>
#include <QPrinter>

#include "core/job_state.h"
#include "quote/quote_request.h"
#include "side_windows/quote_presets.h"

class QLabel;
class QLineEdit;
class QPrintPreviewWidget;

class quote_dialog final : public QDialog {
    Q_OBJECT

  public:
    quote_dialog(const input_snapshot& inputs, const quote_presets& presets, QWidget* parent);

    // The quote as the fields stand; a refused term counts as none.
    quote_request request() const;

  private:
    QLineEdit* term_field(const QString& name, const QString& text);
    void fields_changed();
    void print();
    void export_pdf();

    input_snapshot inputs_;
    QDate date_;
    QPrinter printer_;
    QLineEdit* job_name_ = nullptr;
    QLineEdit* pack_size_ = nullptr;
    QLineEdit* spare_percent_ = nullptr;
    QLineEdit* unit_price_ = nullptr;
    QLabel* refusals_ = nullptr;
    QPrintPreviewWidget* preview_ = nullptr;
};
