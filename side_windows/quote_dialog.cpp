// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/quote_dialog.h"

#include <algorithm>
#include <limits>

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include "look/look.h"
#include "side_windows/copy_results.h"
#include "side_windows/quote_settings.h"
#include "side_windows/sheet_preview.h"
#include "side_windows/work_pool.h"

namespace {

// The job name may hold anything; in a file name it must not reach another
// folder or trip the file system.
QString file_name_part(const QString& name) {
    // simplified() trims both ends and folds each run of whitespace, including newlines and tabs,
    // into one space, so the name becomes a single line.
    QString part = name.simplified();
    // Each path separator, drive colon, wildcard, quote, angle bracket, pipe and control character
    // becomes an underscore, so "A/B:C" becomes "A_B_C".
    part.replace(QRegularExpression(R"([/\\:*?"<>|\x00-\x1f])"), "_");
    // Leading dots and underscores are stripped one at a time, so no hidden file results; "../x"
    // becomes ".._x" above, and then "x". A name made only of such characters ends up empty, and
    // file_name puts its default word in its place.
    while (part.startsWith('.') || part.startsWith('_')) {
        part.remove(0, 1);
    }
    return part.left(80);
}

// Inside a QDialog a push button is auto-default unless told otherwise, so without this, Enter in
// a text field would fire print or export.
QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Why the sheet could not be written or printed, in the dialog's language,
// with the system's own words where it gave any.
QString said(const sheet_failure& failure, int pages) {
    QString reason;
    // Each sheet_failure_reason has its own sentence; the caller passes the document's page count
    // for the page-range case.
    switch (failure.reason) {
    case sheet_failure_reason::not_a_regular_file:
        reason = "这不是普通文件（而是文件夹、设备或管道），不能保存为 PDF。";
        break;
    case sheet_failure_reason::cannot_open:
        reason = "无法在此处创建文件。";
        break;
    case sheet_failure_reason::cannot_draw:
        reason = "无法绘制报价单。";
        break;
    case sheet_failure_reason::no_page_in_range:
        reason = QString("所选页码范围内没有报价单的页（报价单共 %1 页）。").arg(pages);
        break;
    case sheet_failure_reason::disk_full:
        reason = "磁盘已满，文件没有保存（原有的同名文件保持不变）。";
        break;
    case sheet_failure_reason::cannot_save:
        reason = "无法保存文件。";
        break;
    }
    // The system's words are appended only when it gave some. A full disk stands alone because its
    // sentence already says the old file is kept.
    return failure.system_text.isEmpty() || failure.reason == sheet_failure_reason::disk_full
               ? reason
               : reason + "\n系统提示：" + failure.system_text;
}

// A line of the shop's header, remembered as typed.
QLineEdit* text_field(QWidget* parent, const QString& name, const QString& text) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    return field;
}

QSpinBox* count_field(QWidget* parent, const QString& name, int least, int most, qint64 value) {
    auto* field = new QSpinBox(parent);
    field->setObjectName(name);
    field->setRange(least, most);
    // The clamp happens in 64 bits before the narrowing cast, so a remembered quote number above
    // INT_MAX comes in as INT_MAX rather than wrapping; a stored validity of 5000 days shows as
    // 3650.
    field->setValue(static_cast<int>(std::clamp<qint64>(value, least, most)));
    return field;
}

// Inputs, terms, rules and layout make a room's figures; names and the
// header only go on the page.
bool same_figures(const quote_request& a, const quote_request& b) {
    // Shop, quote number, validity and job name are left out, so editing only those redraws the
    // sheet from the figures in hand instead of working them out again.
    return a.inputs == b.inputs && a.terms == b.terms && a.rules == b.rules && a.layout == b.layout;
}

// The figures and rules of a job: its rooms and terms, not its name.
bool same_figures(const home_job& a, const home_job& b) {
    // The job's name is left out for the same reason; rooms and terms decide the figures.
    return a.rooms == b.rooms && a.terms == b.terms;
}

} // namespace

quote_dialog::quote_dialog(const input_snapshot& inputs, const quote_presets& presets,
                           QWidget* parent, const home_job* job)
    : QDialog(parent), inputs_(inputs), date_(QDate::currentDate()) {
    setObjectName("QuoteDialog");
    setWindowTitle("报价单");
    setWindowModality(Qt::WindowModal);
    match_text_to_screen(this);
    // A job without rooms is quoted like a single room from the window's inputs.
    if (job != nullptr && !job->rooms.empty()) {
        job_ = *job;
        setWindowTitle("报价单 · 全部房间");
        // board_ must be set before terms_ is built below, because both the refusal check in the
        // field callback and read_terms test the terms against it.
        board_ = smallest_board(*job_);
    } else {
        // A fresh job_state filled by readdata from the snapshot gives the board size for a single
        // room.
        job_state read{};
        readdata(read, inputs_);
        board_ = {read.board_width_mm, read.board_length_mm, {}, {}};
    }

    const sheet_header header = remembered_header();
    shop_name_ = text_field(this, "shop_name", header.shop.name);
    shop_address_ = text_field(this, "shop_address", header.shop.address);
    shop_phone_ = text_field(this, "shop_phone", header.shop.phone);
    quote_number_ = count_field(this, "quote_number", 1, std::numeric_limits<int>::max(),
                                header.next_quote_number);
    // At 0 the special text shows in place of a number, so no validity period is noted.
    valid_days_ = count_field(this, "valid_days", 0, 3650, header.valid_days);
    valid_days_->setSpecialValueText("不注明");
    valid_days_->setSuffix(" 天");
    // A job's own name and terms; a single room's as given, else as remembered.
    const QString name = job_ ? QString::fromStdString(job_->name) : presets.job_name.value_or("");
    job_name_ = text_field(this, "job_name", name);
    const typed_terms start = job_ ? job_->terms : over(remembered_terms(), presets.terms);

    auto* form = new QFormLayout;
    form->addRow("店名", shop_name_);
    form->addRow("地址", shop_address_);
    form->addRow("电话", shop_phone_);
    form->addRow("报价单号", quote_number_);
    form->addRow("有效期", valid_days_);
    form->addRow("客户/工程", job_name_);
    // The callback gets the index of the edited term field. Text goes into accepted_ only when
    // refusal_of finds nothing against board_, so done() remembers only acceptable texts. For a
    // job, every edit is reported through job_edited, refused or not.
    terms_ = std::make_unique<terms_fields>(this, form, [this](std::size_t i) {
        const QString text = terms_->fields()[i]->text();
        if (!refusal_of(i, text.toStdString(), board_)) {
            accepted_[i] = text;
        }
        if (job_) {
            emit job_edited(typed(), job_name());
        }
    });
    terms_->set(start);
    layout_ = new QComboBox(this);
    layout_->setObjectName("layout");
    layout_->addItems({"按图铺设（所选错缝方式）", QString::fromUtf8(saving_caption)});
    // The presets' layout wins over the remembered one. Index 1 is the second item added above,
    // and request() maps index 1 back to saving.
    layout_->setCurrentIndex(
        presets.layout.value_or(remembered_layout()) == layout_kind::saving ? 1 : 0);
    if (job_) {
        // Each room of a job is laid as it says in the job window.
        layout_->setEnabled(false);
        layout_->setToolTip("全屋报价中，每个房间按工程窗口中为它选的铺法");
    }
    form->addRow("裁切表", layout_);

    refusals_ = new QLabel(this);
    refusals_->setObjectName("refusals");
    refusals_->setWordWrap(true);
    // The refusal list is drawn in a fixed dark red through the palette.
    QPalette red = refusals_->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    refusals_->setPalette(red);
    computing_ = new QLabel(job_ ? "正在计算全屋用料…" : "正在计算省料铺法…", this);
    computing_->setObjectName("computing");
    computing_->hide();
    progress_ = new QProgressBar(this);
    progress_->setObjectName("progress");
    // "%v/%m" shows the rooms done over the rooms in all, for example 3/7.
    progress_->setFormat("%v/%m 个房间");
    progress_->hide();

    preview_ = new sheet_preview(this);
    preview_->setObjectName("preview");
    // A Tab stop like any other, so it shows when it has the focus.
    preview_->setStyleSheet("sheet_preview { border: 2px solid transparent; }"
                            "sheet_preview:focus { border: 2px solid palette(highlight); }");

    actions_ = {button(this, "print", "打印…"), button(this, "export_pdf", "导出 PDF…"),
                button(this, "copy", "复制")};
    auto* close_button = button(this, "close", "关闭");
    connect(actions_[0], &QPushButton::clicked, this, &quote_dialog::print);
    connect(actions_[1], &QPushButton::clicked, this, &quote_dialog::export_pdf);
    connect(actions_[2], &QPushButton::clicked, this, &quote_dialog::copy);
    // reject goes through done(), so closing remembers the header and the terms like any other
    // close.
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addLayout(form);
    side->addWidget(refusals_);
    side->addWidget(computing_);
    side->addWidget(progress_);
    side->addStretch();
    for (QPushButton* b : {actions_[0], actions_[1], actions_[2], close_button}) {
        side->addWidget(b);
    }
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addWidget(preview_, 1);

    // A single-shot timer that each fields_changed restarts: a burst of typing starts one round of
    // figures 150 ms after the last change.
    restart_.setSingleShot(true);
    restart_.setInterval(150);
    connect(&restart_, &QTimer::timeout, this, &quote_dialog::start_figures);
    connect(&worker_, &QFutureWatcher<dialog_figures>::finished, this, &quote_dialog::figures_in);
    // The range is the job's rooms, set as the work is handed on: a worker
    // still waiting for a thread reports none, which would blank the count.
    connect(&worker_, &QFutureWatcher<dialog_figures>::progressValueChanged, progress_,
            &QProgressBar::setValue);

    // Every control that can change the sheet leads to fields_changed, which decides whether new
    // figures are needed.
    for (QLineEdit* field : {shop_name_, shop_address_, shop_phone_, job_name_}) {
        connect(field, &QLineEdit::textChanged, this, &quote_dialog::fields_changed);
    }
    for (QLineEdit* field : terms_->fields()) {
        connect(field, &QLineEdit::textChanged, this, &quote_dialog::fields_changed);
    }
    connect(layout_, &QComboBox::currentIndexChanged, this, &quote_dialog::fields_changed);
    for (QSpinBox* field : {quote_number_, valid_days_}) {
        connect(field, &QSpinBox::valueChanged, this, &quote_dialog::fields_changed);
    }
    if (job_) {
        // textEdited fires only on the user's own edits, not on setText, so job_edited follows
        // typing in the name.
        connect(job_name_, &QLineEdit::textEdited, this,
                [this] { emit job_edited(typed(), job_name()); });
    }
    // Marks refused terms and arms the timer; start_figures then stops that timer and starts the
    // first round at once.
    fields_changed();
    start_figures(); // at once, not after the pause typing waits for
    resize(1000, 720);
}

quote_dialog::~quote_dialog() {
    // What is being worked out aside is of no use any more; it holds its own copies.
    worker_.cancel();
}

typed_terms quote_dialog::typed() const {
    return terms_->typed();
}

quote_request quote_dialog::request() const {
    // Terms that are refused against board_ drop out here, so request() never carries a refused
    // term.
    const terms_read read = read_terms(typed(), board_);
    return {inputs_,
            read.terms,
            job_name(),
            date_,
            {shop_name_->text().trimmed(), shop_address_->text().trimmed(),
             shop_phone_->text().trimmed()},
            quote_number_->value(),
            valid_days_->value(),
            read.rules,
            layout_->currentIndex() == 1 ? layout_kind::saving : layout_kind::drawn,
            std::nullopt};
}

job_quote_request quote_dialog::job_request() const {
    const quote_request room = request();
    // The header parts come from request(), and the rooms from job_ as opened. Name and terms are
    // then replaced by the fields, so job_request().job is what figures are compared against.
    job_quote_request whole{*job_, room.date, room.shop, room.quote_number, room.valid_days};
    whole.job.name = room.job_name.toStdString();
    whole.job.terms = typed();
    return whole;
}

QString quote_dialog::job_name() const {
    return job_name_->text().trimmed();
}

bool quote_dialog::figures_current() const {
    if (!figures_) {
        return false;
    }
    // For a job only the terms and name can differ from job_; for a room, inputs, terms, rules and
    // layout are compared.
    return job_ ? same_figures(*job_figures_for_, job_request().job)
                : same_figures(figures_for_, request());
}

void quote_dialog::done(int result) {
    // Terms and layout are remembered only for a single room; a job's terms belong to the job and
    // reach it through job_edited.
    if (!job_) {
        for (std::size_t i = 0; i < accepted_.size(); ++i) {
            if (accepted_[i]) {
                remember_term(i, *accepted_[i]);
            }
        }
        remember_layout(request().layout);
    }
    const quote_request now = request();
    // The header, with the quote number as it now stands, is remembered in both cases.
    remember_header({now.shop, now.quote_number, now.valid_days});
    worker_.cancel();
    QDialog::done(result);
}

void quote_dialog::fields_changed() {
    QStringList refusals;
    // The refusal texts are escaped because they are joined into rich text below.
    for (const QString& refused : terms_->mark(board_)) {
        refusals << refused.toHtmlEscaped();
    }
    // Rich text for the line height: at the font's own spacing wrapped
    // Chinese lines touch and lose their tops.
    refusals_->setText(refusals.isEmpty()
                           ? QString()
                           : "<div style=\"line-height:135%\">" + refusals.join("<br>") + "</div>");
    // Figures may already fit, for example when only the shop name changed or a term was changed
    // and changed back. The pending round and any running one are dropped, and the sheet is
    // redrawn at once with the current names.
    if (figures_current()) {
        restart_.stop();
        worker_.cancel(); // for fields changed and changed back meanwhile
        show_document();
        return;
    }
    // Restarting a running single-shot timer pushes the timeout back to a full 150 ms.
    restart_.start();
}

void quote_dialog::start_figures() {
    // Stopped first so that a timeout still pending cannot start the same round again.
    restart_.stop();
    if (figures_current()) {
        return;
    }
    // If the running round is for the same figures, it is left to finish; retyping the same digit
    // during a run does not restart it.
    const bool same_work =
        worker_.isRunning() && (job_ ? same_figures(*job_working_for_, job_request().job)
                                     : same_figures(working_for_, request()));
    if (same_work) {
        return;
    }
    worker_.cancel();
    computing_->show();
    if (job_) {
        const job_quote_request whole = job_request();
        job_working_for_ = whole.job;
        // The range is the number of rooms, for example 0 to 4 for four rooms, so the bar reads
        // 0/4 before any room is done.
        progress_->setRange(0, static_cast<int>(whole.job.rooms.size()));
        progress_->setValue(0);
        progress_->show();
        worker_.setFuture(
            QtConcurrent::run(&work_pool(), [whole](QPromise<dialog_figures>& promise) {
                // Called with the number of rooms done; it returns false once the watcher has
                // cancelled the run.
                auto figures = job_figures_of(whole, [&promise](std::size_t done) {
                    promise.setProgressValue(static_cast<int>(done));
                    return !promise.isCanceled();
                });
                // When job_figures_of gives nothing, no result is added, and figures_in treats the
                // round as superseded.
                if (figures) {
                    promise.addResult(dialog_figures{
                        nullptr, std::make_shared<const job_figures>(std::move(*figures))});
                }
            }));
        return;
    }
    working_for_ = request();
    // The request is copied into the lambda, so the worker never touches the dialog's widgets.
    worker_.setFuture(QtConcurrent::run(&work_pool(), [request = working_for_] {
        return dialog_figures{std::make_shared<const quote_figures>(figures_of(request)), nullptr};
    }));
}

void quote_dialog::figures_in() {
    // No result means the round was cancelled or a job run stopped early.
    if (worker_.isCanceled() || worker_.future().resultCount() == 0) {
        // Superseded: the next round, if any, has been started already.
        if (!worker_.isRunning() && !figures_current()) {
            start_figures();
        }
        return;
    }
    // The figures are recorded as made for the copy taken when the round started, not for the
    // fields as they are now.
    figures_ = worker_.result();
    if (job_) {
        job_figures_for_ = job_working_for_;
    } else {
        figures_for_ = working_for_;
    }
    computing_->hide();
    progress_->hide();
    // Fields changed during the run: the figures are kept but not shown as current, and a new
    // round starts.
    if (!figures_current()) {
        start_figures(); // fields changed while it ran: the next round starts from them
        return;
    }
    show_document();
    // waiting_ is emptied before the actions run, so an action that calls when_current again
    // queues afresh, and busy() turns false.
    for (const auto& action : std::exchange(waiting_, {})) {
        action();
    }
}

void quote_dialog::show_document() {
    if (!figures_) {
        return;
    }
    // The names and the header as they stand: those need no new figures.
    if (job_) {
        // The job's rooms and terms come from what the figures were made for; the name and header
        // come from the fields now.
        job_quote_request whole = job_request();
        whole.job = *job_figures_for_;
        whole.job.name = job_name().toStdString();
        preview_->set_document(job_document(whole, figures_->job));
    } else {
        // The figures' own request, with the current names and header over it, so the text follows
        // the fields while the numbers stay those computed.
        quote_request shown = figures_for_;
        const quote_request now = request();
        shown.job_name = now.job_name;
        shown.shop = now.shop;
        shown.quote_number = now.quote_number;
        shown.valid_days = now.valid_days;
        preview_->set_document(quote_document(shown, figures_->room));
    }
}

void quote_dialog::when_current(std::function<void()> action) {
    if (figures_current()) {
        action();
        return;
    }
    // Queued, then start_figures either joins the round already running for these fields or starts
    // one.
    waiting_.push_back(std::move(action));
    start_figures();
}

// The job name and the date, for the PDF's file and the printer's job alike.
QString quote_dialog::file_name() const {
    // For example, "A/B" gives "A_B" followed by an underscore and the date as yyyy-MM-dd; an
    // empty part takes the default word.
    const QString job = file_name_part(job_name_->text());
    return QString("%1_%2").arg(job.isEmpty() ? "报价单" : job, date_.toString("yyyy-MM-dd"));
}

void quote_dialog::quote_handed_out() {
    // The spin box change also reaches fields_changed, but the number is header only, so the
    // figures stay current and only the sheet is redrawn.
    quote_number_->setValue(quote_number_->value() + 1);
    const quote_request now = request();
    remember_header({now.shop, now.quote_number, now.valid_days});
}

void quote_dialog::write_aside(std::function<std::optional<sheet_failure>()> write,
                               std::function<void(std::optional<sheet_failure>)> finished) {
    // While writing, busy() is true and the three action buttons are disabled, so no second print
    // or export starts.
    writing_ = true;
    for (QPushButton* b : actions_) {
        b->setEnabled(false);
    }
    // The watcher belongs to the dialog and deletes itself after reporting.
    auto* watcher = new QFutureWatcher<std::optional<sheet_failure>>(this);
    connect(watcher, &QFutureWatcher<std::optional<sheet_failure>>::finished, this,
            [this, watcher, finished = std::move(finished)] {
                writing_ = false;
                for (QPushButton* b : actions_) {
                    b->setEnabled(true);
                }
                finished(watcher->result());
                watcher->deleteLater();
            });
    // write runs on work_pool; finished runs back on the dialog's thread through the watcher's
    // signal.
    watcher->setFuture(QtConcurrent::run(&work_pool(), std::move(write)));
}

void quote_dialog::print() {
    when_current([this] {
        // Redraws the preview first, so it matches what is about to print.
        show_document();
        // The document is built here from the current fields and copied into the writing lambda.
        const sheet_document document = job_ ? job_document(job_request(), figures_->job)
                                             : quote_document(request(), figures_->room);
        // A printer of its own for the painting aside, which outlives this dialog if need be.
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setPageLayout(quote_page_layout());
        printer->setDocName(file_name());
        QPrintDialog dialog(printer.get(), this);
        dialog.setObjectName("print_dialog");
        // The page range the user can pick runs from 1 to the document's page count.
        dialog.setMinMax(1, document.pages);
        // Cancelling leaves the quote number as it is.
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        write_aside([printer, document] { return paint_document(*printer, document); },
                    [this, printer, pages = document.pages](std::optional<sheet_failure> failure) {
                        if (failure) {
                            QMessageBox::warning(
                                this, "打印",
                                QString("无法打印到 %1\n%2")
                                    .arg(printer->printerName(), said(*failure, pages)));
                            return;
                        }
                        // Only a successful print advances the quote number.
                        quote_handed_out();
                    });
    });
}

void quote_dialog::export_pdf() {
    // The Documents folder is the start, with the home folder used when it does not exist.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(folder).exists()) {
        folder = QDir::homePath();
    }
    QFileDialog dialog(this, "导出 PDF", QDir(folder).filePath(file_name() + ".pdf"),
                       "PDF 文件 (*.pdf)");
    dialog.setObjectName("export_dialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets .pdf added.
    dialog.setDefaultSuffix("pdf");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().first();
    // The path is asked for first; only the writing waits for current figures.
    when_current([this, path] {
        const sheet_document document = job_ ? job_document(job_request(), figures_->job)
                                             : quote_document(request(), figures_->room);
        write_aside([path, document] { return write_document_pdf(path, document); },
                    [this, path, pages = document.pages](std::optional<sheet_failure> failure) {
                        if (failure) {
                            QMessageBox::warning(
                                this, "导出 PDF",
                                QString("无法写入 %1\n%2")
                                    .arg(QDir::toNativeSeparators(path), said(*failure, pages)));
                            return;
                        }
                        // Only a successful export advances the quote number.
                        quote_handed_out();
                    });
    });
}

void quote_dialog::copy() {
    when_current([this] {
        // A job copies its summary table, and a single room copies its table with the terms read
        // from the fields.
        if (job_) {
            copy_table(figures_->job->summary);
        } else {
            copy_results(figures_->room->table, request().terms);
        }
    });
}
