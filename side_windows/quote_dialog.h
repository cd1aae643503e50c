// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The quote dialog: the shop's header and terms, the quote number and the job
// name beside a live preview of the quote sheet, with printing, PDF export
// and copy. What the sheet shows is the quote sheet's part; the inputs are
// those of the window when it opened.
#pragma once

#include <array>
#include <optional>

#include <QDialog>
#include <QPrinter>
#include <QTimer>

#include "core/job_state.h"
#include "quote/quote_request.h"
#include "side_windows/quote_presets.h"

class QLabel;
class QLineEdit;
class QPrintPreviewWidget;
class QSpinBox;

class quote_dialog final : public QDialog {
    Q_OBJECT

  public:
    quote_dialog(const input_snapshot& inputs, const quote_presets& presets, QWidget* parent);

    // The quote as the fields stand; a refused term counts as none.
    quote_request request() const;
    QString job_name() const;

    // Remembers what was set here, however the dialog closes.
    void done(int result) override;

  private:
    void fields_changed();
    void term_edited(std::size_t index);
    void print();
    void export_pdf();
    // After a quote has left the program: the next one gets the next number.
    void quote_handed_out();
    QString file_name() const;

    input_snapshot inputs_;
    QDate date_;
    QPrinter printer_;
    // The preview's own, so that a page range chosen for printing stays there.
    QPrinter preview_printer_;
    QLineEdit* shop_name_ = nullptr;
    QLineEdit* shop_address_ = nullptr;
    QLineEdit* shop_phone_ = nullptr;
    QSpinBox* quote_number_ = nullptr;
    QSpinBox* valid_days_ = nullptr;
    QLineEdit* job_name_ = nullptr;
    std::array<QLineEdit*, 3> terms_{}; // pack size, spare, price
    // The last text each term field took while edited here; none when not edited.
    std::array<std::optional<QString>, 3> accepted_;
    QLabel* refusals_ = nullptr;
    QPrintPreviewWidget* preview_ = nullptr;
    // Typing restarts it; the preview is redrawn once typing pauses.
    QTimer redraw_;
    std::optional<quote_request> previewed_;
};
