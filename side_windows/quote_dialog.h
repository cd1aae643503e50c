// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The quote dialog: the shop's header and terms, the quote number and the job
// name beside a live preview of the quote sheet, with printing, PDF export
// and copy. The figures, the pages, the printing and the PDF are all made
// aside from a copy of the fields, so that typing never waits; what the sheet
// shows is the quote sheet's part. For a single room the inputs are the
// window's when it opened and the terms are the dialog's own, remembered;
// for a whole home they are the job's, and what is changed here is the job's.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QDialog>
#include <QFutureWatcher>
#include <QTimer>

#include "core/job_state.h"
#include "job/home_job.h"
#include "quote/job_sheet.h"
#include "quote/quote_presets.h"
#include "quote/quote_request.h"
#include "quote/quote_sheet.h"
#include "quote/sheet_document.h"
#include "side_windows/terms_fields.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class sheet_preview;

// The figures of a room or of a whole home, whichever the dialog quotes.
struct dialog_figures {
    std::shared_ptr<const quote_figures> room;
    std::shared_ptr<const job_figures> job;
};

class quote_dialog final : public QDialog {
    Q_OBJECT

  public:
    // With a job that has rooms, the sheet quotes the whole job with the job's
    // terms; changes of its terms and name are told by job_edited.
    quote_dialog(const input_snapshot& inputs, const quote_presets& presets, QWidget* parent,
                 const home_job* job = nullptr);
    ~quote_dialog() override;

    // The quote as the fields stand; a refused term counts as none.
    quote_request request() const;
    QString job_name() const;
    // Whether the figures shown are those of the fields as they stand.
    bool figures_current() const;
    // A print, an export or a copy asked for and not yet done.
    bool busy() const { return !waiting_.empty() || writing_; }

    // Remembers what was set here (for a single room), however it closes.
    void done(int result) override;

  signals:
    // The job's terms or name as the fields now hold them.
    void job_edited(const typed_terms& terms, const QString& name);

  private:
    void fields_changed();
    // The figures for the fields as they stand, worked out aside unless in
    // hand; the preview follows once they are in.
    void start_figures();
    void figures_in();
    void show_document();
    // Runs now when the figures are current, else once they are.
    void when_current(std::function<void()> action);
    typed_terms typed() const;
    job_quote_request job_request() const;
    void print();
    void export_pdf();
    void copy();
    // Paints the document aside; finished is told the failure, if any.
    void write_aside(std::function<std::optional<sheet_failure>()> write,
                     std::function<void(std::optional<sheet_failure>)> finished);
    // After a quote has left the program: the next one gets the next number.
    void quote_handed_out();
    QString file_name() const;

    input_snapshot inputs_;
    board_bounds board_; // the rules are read against it
    QDate date_;
    QLineEdit* shop_name_ = nullptr;
    QLineEdit* shop_address_ = nullptr;
    QLineEdit* shop_phone_ = nullptr;
    QSpinBox* quote_number_ = nullptr;
    QSpinBox* valid_days_ = nullptr;
    QLineEdit* job_name_ = nullptr;
    // The nine term fields, and the last text each took while edited here
    // (none when not edited).
    std::unique_ptr<terms_fields> terms_;
    std::array<std::optional<QString>, term_fields.size()> accepted_;
    QComboBox* layout_ = nullptr;
    QLabel* refusals_ = nullptr;
    QLabel* computing_ = nullptr;
    QProgressBar* progress_ = nullptr;
    std::array<QPushButton*, 3> actions_{}; // print, export, copy
    sheet_preview* preview_ = nullptr;

    std::optional<home_job> job_;
    // The figures in hand and the request they were made for, names aside.
    std::optional<dialog_figures> figures_;
    quote_request figures_for_;
    std::optional<home_job> job_figures_for_;
    // The figures being worked out, and for what.
    QFutureWatcher<dialog_figures> worker_;
    quote_request working_for_;
    std::optional<home_job> job_working_for_;
    std::vector<std::function<void()>> waiting_; // actions waiting for current figures
    QTimer restart_;                             // typing restarts the figures once it pauses
    bool writing_ = false;                       // a print or an export under way
};
