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
#include <QFutureWatcher>
#include <QPrinter>
#include <QTimer>

#include "core/job_state.h"
#include "job/home_job.h"
#include "quote/job_sheet.h"
#include "quote/quote_presets.h"
#include "quote/quote_request.h"
#include "quote/quote_sheet.h"
#include "side_windows/quote_settings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPrintPreviewWidget;
class QSpinBox;

class quote_dialog final : public QDialog {
    Q_OBJECT

  public:
    // With a job that has rooms, the sheet quotes the whole job: its rooms
    // with the terms and rules as the fields stand.
    quote_dialog(const input_snapshot& inputs, const quote_presets& presets, QWidget* parent,
                 const home_job* job = nullptr);

    // The quote as the fields stand; a refused term counts as none.
    quote_request request() const;
    QString job_name() const;

    // Remembers what was set here, however the dialog closes.
    void done(int result) override;

  private:
    void fields_changed();
    void term_edited(std::size_t index);
    void rule_edited(std::size_t index);
    // The figures are worked out aside, the saving layout taking its time;
    // the preview is redrawn once they are in.
    void refresh();
    void figures_in();
    // Figures for the request as the fields stand, waiting for them if need be.
    const quote_figures& current_figures();
    // The whole job as the fields stand, and its figures, worked out afresh.
    job_quote_request job_request() const;
    const job_figures& current_job_figures();
    // The sheet's pages on the printer, of the room or of the whole job.
    std::optional<sheet_failure> paint(QPrinter& printer);
    int pages();
    void print();
    void export_pdf();
    // After a quote has left the program: the next one gets the next number.
    void quote_handed_out();
    QString file_name() const;

    input_snapshot inputs_;
    job_state board_{}; // the boards as read, which bound some rules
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
    rule_texts rule_texts_{}; // the fitter's rules, in the table's order
    std::array<QLineEdit*, fitter_rule_table.size()> rules_{};
    std::array<std::optional<QString>, fitter_rule_table.size()> accepted_rules_;
    QComboBox* layout_ = nullptr;
    QLabel* computing_ = nullptr;
    QFutureWatcher<quote_figures> worker_;
    quote_request working_on_;
    // The latest figures and the request they were worked out for.
    std::optional<std::pair<quote_request, quote_figures>> figures_;
    std::optional<home_job> job_;
    std::optional<job_figures> job_figures_;
    QLabel* refusals_ = nullptr;
    QPrintPreviewWidget* preview_ = nullptr;
    // Typing restarts it; the preview is redrawn once typing pauses.
    QTimer redraw_;
    std::optional<quote_request> previewed_;
};
