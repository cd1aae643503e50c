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
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include "quote/quote_sheet.h"
#include "side_windows/copy_results.h"
#include "side_windows/quote_settings.h"
#include "side_windows/refused_field.h"
#include "window/look.h"

namespace {

// A term as its field shows it: "5", "5.5", "120.25".
QString term_text(double value) {
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith('0')) {
        text.chop(1);
    }
    if (text.endsWith('.')) {
        text.chop(1);
    }
    return text;
}

// The job name may hold anything; in a file name it must not reach another
// folder or trip the file system.
QString file_name_part(const QString& name) {
    QString part = name.simplified();
    part.replace(QRegularExpression(R"([/\\:*?"<>|\x00-\x1f])"), "_");
    while (part.startsWith('.') || part.startsWith('_')) {
        part.remove(0, 1);
    }
    return part.left(80);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Whether a term's field takes its text, and what it says when it does not.
struct term_rule {
    bool (*taken)(const QString& text);
    const char* accepts;
};

template <auto read> bool reads(const QString& text) {
    return read(text.toStdString()).has_value();
}

// Pack size, spare and price, in the order of their fields.
const std::array<term_rule, 3> term_rules{{
    {reads<read_pack_size>, "每包块数须为 0 到 100000 的整数（0 表示不按包出售）。"},
    {reads<read_spare_percent>, "备用须为 0 到 100 之间的数，最多两位小数。"},
    {reads<read_unit_price>, "单价须为 0 到 1000000 之间的数，最多两位小数（0 表示不计价）。"},
}};

// Why the sheet could not be written or printed, in the dialog's language,
// with the system's own words where it gave any.
QString said(const sheet_failure& failure, int pages) {
    QString reason;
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
    case sheet_failure_reason::cannot_save:
        reason = "无法保存文件。";
        break;
    }
    return failure.system_text.isEmpty() ? reason : reason + "\n系统提示：" + failure.system_text;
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
    field->setValue(static_cast<int>(std::clamp<qint64>(value, least, most)));
    return field;
}

rule_texts texts_of(const std::array<QLineEdit*, fitter_rule_table.size()>& fields) {
    rule_texts texts;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        texts[i] = fields[i]->text();
    }
    return texts;
}

} // namespace

quote_dialog::quote_dialog(const input_snapshot& inputs, const quote_presets& presets,
                           QWidget* parent, const home_job* job)
    : QDialog(parent), inputs_(inputs), date_(QDate::currentDate()),
      printer_(QPrinter::HighResolution), preview_printer_(QPrinter::HighResolution) {
    setObjectName("QuoteDialog");
    setWindowTitle("报价单");
    setWindowModality(Qt::WindowModal);
    match_text_to_screen(this);
    for (QPrinter* printer : {&printer_, &preview_printer_}) {
        printer->setPageLayout(quote_page_layout());
    }

    const sheet_header header = remembered_header();
    shop_name_ = text_field(this, "shop_name", header.shop.name);
    shop_address_ = text_field(this, "shop_address", header.shop.address);
    shop_phone_ = text_field(this, "shop_phone", header.shop.phone);
    quote_number_ = count_field(this, "quote_number", 1, std::numeric_limits<int>::max(),
                                header.next_quote_number);
    valid_days_ = count_field(this, "valid_days", 0, 3650, header.valid_days);
    valid_days_->setSpecialValueText("不注明");
    valid_days_->setSuffix(" 天");
    job_name_ = text_field(this, "job_name", presets.job_name.value_or(QString()));
    readdata(board_, inputs_);
    if (job != nullptr && !job->rooms.empty()) {
        job_ = *job;
        setWindowTitle("报价单 · 全部房间");
        if (job_name_->text().isEmpty()) {
            job_name_->setText(QString::fromStdString(job->name));
        }
    }

    const rule_texts remembered_rule_texts = remembered_rules();
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        const rule_info& rule = fitter_rule_table[i];
        QString text = remembered_rule_texts[i];
        if (presets.rules[i]) {
            text = term_text(*presets.rules[i]);
        } else if (!rule_value(i, text, board_.board_width_mm, board_.board_length_mm)) {
            text.clear(); // remembered for boards this one is too small for
        }
        rules_[i] = text_field(this, rule.key, text);
        rules_[i]->setPlaceholderText(term_text(rule.default_mm));
        connect(rules_[i], &QLineEdit::textEdited, this, [this, i] { rule_edited(i); });
    }
    layout_ = new QComboBox(this);
    layout_->setObjectName("layout");
    layout_->addItems({"按图铺设（所选错缝方式）", QString::fromUtf8(saving_caption)});
    layout_->setCurrentIndex(
        presets.layout.value_or(remembered_layout()) == layout_kind::saving ? 1 : 0);
    computing_ = new QLabel("正在计算省料铺法…", this);
    computing_->setObjectName("computing");
    computing_->hide();

    const term_texts remembered = remembered_terms();
    const std::array<QString, 3> texts{
        presets.pack_size ? QString::number(*presets.pack_size) : remembered.pack_size,
        presets.spare_percent ? term_text(*presets.spare_percent) : remembered.spare_percent,
        presets.unit_price ? term_text(*presets.unit_price) : remembered.unit_price};
    const std::array<const char*, 3> names{"pack_size", "spare_percent", "unit_price"};
    for (std::size_t i = 0; i < terms_.size(); ++i) {
        terms_[i] = text_field(this, names[i], texts[i]);
        connect(terms_[i], &QLineEdit::textEdited, this, [this, i] { term_edited(i); });
    }

    auto* form = new QFormLayout;
    form->addRow("店名", shop_name_);
    form->addRow("地址", shop_address_);
    form->addRow("电话", shop_phone_);
    form->addRow("报价单号", quote_number_);
    form->addRow("有效期", valid_days_);
    form->addRow("客户/工程", job_name_);
    form->addRow("每包块数", terms_[0]);
    form->addRow("备用 %", terms_[1]);
    form->addRow("单价 元/平方米", terms_[2]);
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        form->addRow(QString::fromUtf8(fitter_rule_table[i].caption) + " 毫米", rules_[i]);
    }
    form->addRow("裁切表", layout_);

    refusals_ = new QLabel(this);
    refusals_->setObjectName("refusals");
    refusals_->setWordWrap(true);
    QPalette red = refusals_->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    refusals_->setPalette(red);

    preview_ = new QPrintPreviewWidget(&preview_printer_, this);
    preview_->setObjectName("preview");
    preview_->fitToWidth();
    // A Tab stop like any other, so it shows when it has the focus.
    preview_->setStyleSheet("QGraphicsView { border: 2px solid transparent; }"
                            "QGraphicsView:focus { border: 2px solid palette(highlight); }");
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        // What the figures were worked out for, with the names and the
        // header as they stand: those need no new figures.
        previewed_ = request();
        if (job_) {
            paint_job_sheet(*printer, job_request(), current_job_figures());
            return;
        }
        quote_request shown = figures_->first;
        shown.job_name = previewed_->job_name;
        shown.shop = previewed_->shop;
        shown.quote_number = previewed_->quote_number;
        shown.valid_days = previewed_->valid_days;
        paint_quote_sheet(*printer, shown, figures_->second);
    });
    redraw_.setSingleShot(true);
    redraw_.setInterval(300);
    connect(&redraw_, &QTimer::timeout, this, &quote_dialog::refresh);
    connect(&worker_, &QFutureWatcher<quote_figures>::finished, this, &quote_dialog::figures_in);
    figures_.emplace(request(), figures_of(request()));

    auto* print_button = button(this, "print", "打印…");
    auto* export_button = button(this, "export_pdf", "导出 PDF…");
    auto* copy_button = button(this, "copy", "复制");
    auto* close_button = button(this, "close", "关闭");
    connect(print_button, &QPushButton::clicked, this, &quote_dialog::print);
    connect(export_button, &QPushButton::clicked, this, &quote_dialog::export_pdf);
    connect(copy_button, &QPushButton::clicked, this, [this] {
        if (job_) {
            copy_table(current_job_figures().summary);
        } else {
            copy_results(current_figures().table, request().terms);
        }
    });
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addLayout(form);
    side->addWidget(refusals_);
    side->addWidget(computing_);
    side->addStretch();
    for (QPushButton* b : {print_button, export_button, copy_button, close_button}) {
        side->addWidget(b);
    }
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addWidget(preview_, 1);

    for (QLineEdit* field : {shop_name_, shop_address_, shop_phone_, job_name_}) {
        connect(field, &QLineEdit::textChanged, this, &quote_dialog::fields_changed);
    }
    for (QLineEdit* field : terms_) {
        connect(field, &QLineEdit::textChanged, this, &quote_dialog::fields_changed);
    }
    for (QLineEdit* field : rules_) {
        connect(field, &QLineEdit::textChanged, this, &quote_dialog::fields_changed);
    }
    connect(layout_, &QComboBox::currentIndexChanged, this, &quote_dialog::fields_changed);
    for (QSpinBox* field : {quote_number_, valid_days_}) {
        connect(field, &QSpinBox::valueChanged, this, &quote_dialog::fields_changed);
    }
    fields_changed();
    resize(1000, 720);
}

quote_request quote_dialog::request() const {
    return {inputs_,
            terms_of({terms_[0]->text(), terms_[1]->text(), terms_[2]->text()}),
            job_name(),
            date_,
            {shop_name_->text().trimmed(), shop_address_->text().trimmed(),
             shop_phone_->text().trimmed()},
            quote_number_->value(),
            valid_days_->value(),
            rules_of(texts_of(rules_), board_.board_width_mm, board_.board_length_mm),
            layout_->currentIndex() == 1 ? layout_kind::saving : layout_kind::drawn};
}

QString quote_dialog::job_name() const {
    return job_name_->text().trimmed();
}

void quote_dialog::done(int result) {
    for (std::size_t i = 0; i < accepted_.size(); ++i) {
        if (accepted_[i]) {
            remember_term(static_cast<term>(i), *accepted_[i]);
        }
    }
    for (std::size_t i = 0; i < accepted_rules_.size(); ++i) {
        if (accepted_rules_[i]) {
            remember_rule(i, *accepted_rules_[i]);
        }
    }
    const quote_request now = request();
    remember_header({now.shop, now.quote_number, now.valid_days});
    remember_layout(now.layout);
    worker_.waitForFinished();
    QDialog::done(result);
}

void quote_dialog::rule_edited(std::size_t index) {
    const QString text = rules_[index]->text();
    if (rule_value(index, text, board_.board_width_mm, board_.board_length_mm)) {
        accepted_rules_[index] = text;
    }
}

namespace {

// Inputs, terms, rules and layout make the figures; names and the header
// only go on the page.
bool same_figures(const quote_request& a, const quote_request& b) {
    return a.inputs == b.inputs && a.terms == b.terms && a.rules == b.rules && a.layout == b.layout;
}

} // namespace

void quote_dialog::refresh() {
    const quote_request now = request();
    if (job_) {
        job_figures_.reset();
        if (now != previewed_) {
            preview_->updatePreview();
        }
        return;
    }
    if (!same_figures(now, figures_->first)) {
        if (!worker_.isRunning()) {
            working_on_ = now;
            computing_->show();
            worker_.setFuture(QtConcurrent::run(figures_of, now));
        }
        return; // redrawn when the figures are in
    }
    if (now != previewed_) {
        preview_->updatePreview();
    }
}

void quote_dialog::figures_in() {
    computing_->hide();
    figures_.emplace(working_on_, worker_.result());
    if (same_figures(request(), figures_->first)) {
        // Whatever was painted meanwhile had the figures before these.
        preview_->updatePreview();
    } else {
        refresh(); // fields changed while it ran: the next round starts from them
    }
}

const quote_figures& quote_dialog::current_figures() {
    worker_.waitForFinished();
    const quote_request now = request();
    if (!same_figures(now, figures_->first)) {
        figures_.emplace(now, figures_of(now));
    }
    return figures_->second;
}

void quote_dialog::term_edited(std::size_t index) {
    const QString text = terms_[index]->text();
    if (term_rules[index].taken(text)) {
        accepted_[index] = text;
    }
}

void quote_dialog::fields_changed() {
    QStringList refusals;
    for (std::size_t i = 0; i < terms_.size(); ++i) {
        QLineEdit* field = terms_[i];
        const bool taken = term_rules[i].taken(field->text());
        mark_taken(field, taken);
        const QString accepts = term_rules[i].accepts;
        field->setToolTip(taken ? QString() : accepts);
        if (!taken) {
            refusals << accepts.toHtmlEscaped();
        }
    }
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        QLineEdit* field = rules_[i];
        const rule_info& rule = fitter_rule_table[i];
        const double largest = upper_limit(rule, board_.board_width_mm, board_.board_length_mm);
        const bool taken =
            rule_value(i, field->text(), board_.board_width_mm, board_.board_length_mm).has_value();
        mark_taken(field, taken);
        const QString accepts = QString("%1须为 0 到 %2 毫米之间的数，最多一位小数。")
                                    .arg(QString::fromUtf8(rule.caption), term_text(largest));
        field->setToolTip(taken ? QString() : accepts);
        if (!taken) {
            refusals << accepts.toHtmlEscaped();
        }
    }
    // Rich text for the line height: at the font's own spacing wrapped
    // Chinese lines touch and lose their tops.
    refusals_->setText(refusals.isEmpty()
                           ? QString()
                           : "<div style=\"line-height:135%\">" + refusals.join("<br>") + "</div>");
    redraw_.start();
}

// The job name and the date, for the PDF's file and the printer's job alike.
QString quote_dialog::file_name() const {
    const QString job = file_name_part(job_name_->text());
    return QString("%1_%2").arg(job.isEmpty() ? "报价单" : job, date_.toString("yyyy-MM-dd"));
}

void quote_dialog::quote_handed_out() {
    quote_number_->setValue(quote_number_->value() + 1);
    const quote_request now = request();
    remember_header({now.shop, now.quote_number, now.valid_days});
}

void quote_dialog::print() {
    const int sheet_pages = pages();
    printer_.setDocName(file_name());
    QPrintDialog dialog(&printer_, this);
    dialog.setObjectName("print_dialog");
    dialog.setMinMax(1, sheet_pages);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    if (const auto failure = paint(printer_)) {
        QMessageBox::warning(
            this, "打印",
            QString("无法打印到 %1\n%2").arg(printer_.printerName(), said(*failure, sheet_pages)));
        return;
    }
    quote_handed_out();
}

void quote_dialog::export_pdf() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(folder).exists()) {
        folder = QDir::homePath();
    }
    QFileDialog dialog(this, "导出 PDF", QDir(folder).filePath(file_name() + ".pdf"),
                       "PDF 文件 (*.pdf)");
    dialog.setObjectName("export_dialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("pdf");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().first();
    const auto failure = job_ ? write_job_pdf(path, job_request(), current_job_figures())
                              : write_quote_pdf(path, request(), current_figures());
    if (failure) {
        QMessageBox::warning(this, "导出 PDF",
                             QString("无法写入 %1\n%2")
                                 .arg(QDir::toNativeSeparators(path), said(*failure, pages())));
        return;
    }
    quote_handed_out();
}

job_quote_request quote_dialog::job_request() const {
    const quote_request room = request();
    job_quote_request whole{*job_, room.date, room.shop, room.quote_number, room.valid_days};
    whole.job.name = room.job_name.toStdString();
    job_terms& terms = whole.job.terms;
    terms.pack_size = terms_[0]->text().toStdString();
    terms.spare_percent = terms_[1]->text().toStdString();
    terms.unit_price = terms_[2]->text().toStdString();
    // The rules as the fields read them, the same for every room.
    for (std::size_t i = 0; i < job_rule_texts.size(); ++i) {
        terms.*job_rule_texts[i] = term_text(room.rules.*fitter_rule_table[i].field).toStdString();
    }
    return whole;
}

const job_figures& quote_dialog::current_job_figures() {
    if (!job_figures_) {
        job_figures_ = job_figures_of(job_request());
    }
    return *job_figures_;
}

std::optional<sheet_failure> quote_dialog::paint(QPrinter& printer) {
    if (job_) {
        return paint_job_sheet(printer, job_request(), current_job_figures());
    }
    return paint_quote_sheet(printer, request(), current_figures());
}

int quote_dialog::pages() {
    return job_ ? current_job_figures().pages : current_figures().pages;
}
