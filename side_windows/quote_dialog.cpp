// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/quote_dialog.h"

#include <QBoxLayout>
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
#include <QStandardPaths>

#include "quote/quote_sheet.h"
#include "side_windows/copy_results.h"
#include "side_windows/quote_settings.h"
#include "window/look.h"

namespace {

const QColor refused_colour{255, 210, 210};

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

} // namespace

quote_dialog::quote_dialog(const input_snapshot& inputs, const quote_presets& presets,
                           QWidget* parent)
    : QDialog(parent), inputs_(inputs), date_(QDate::currentDate()),
      printer_(QPrinter::HighResolution) {
    setObjectName("QuoteDialog");
    setWindowTitle("报价单");
    setWindowModality(Qt::WindowModal);
    match_text_to_screen(this);
    printer_.setPageLayout(quote_page_layout());
    printer_.setDocName("地板用量报价单");

    const term_texts remembered = remembered_terms();
    job_name_ = new QLineEdit(presets.job_name.value_or(QString()), this);
    job_name_->setObjectName("job_name");
    pack_size_ = term_field("pack_size", presets.pack_size ? QString::number(*presets.pack_size)
                                                           : remembered.pack_size);
    spare_percent_ =
        term_field("spare_percent", presets.spare_percent ? term_text(*presets.spare_percent)
                                                          : remembered.spare_percent);
    unit_price_ = term_field("unit_price", presets.unit_price ? term_text(*presets.unit_price)
                                                              : remembered.unit_price);
    connect(pack_size_, &QLineEdit::textEdited, this, &remember_pack_size);
    connect(spare_percent_, &QLineEdit::textEdited, this, &remember_spare_percent);
    connect(unit_price_, &QLineEdit::textEdited, this, &remember_unit_price);

    auto* form = new QFormLayout;
    form->addRow("客户/工程", job_name_);
    form->addRow("每包块数", pack_size_);
    form->addRow("备用 %", spare_percent_);
    form->addRow("单价 元/平方米", unit_price_);

    refusals_ = new QLabel(this);
    refusals_->setObjectName("refusals");
    refusals_->setWordWrap(true);
    QPalette red = refusals_->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    refusals_->setPalette(red);

    preview_ = new QPrintPreviewWidget(&printer_, this);
    preview_->setObjectName("preview");
    preview_->fitToWidth();
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { paint_quote_sheet(*printer, request()); });

    auto* print_button = button(this, "print", "打印…");
    auto* export_button = button(this, "export_pdf", "导出 PDF…");
    auto* copy_button = button(this, "copy", "复制");
    auto* close_button = button(this, "close", "关闭");
    connect(print_button, &QPushButton::clicked, this, &quote_dialog::print);
    connect(export_button, &QPushButton::clicked, this, &quote_dialog::export_pdf);
    connect(copy_button, &QPushButton::clicked, this,
            [this] { copy_results(inputs_, request().terms); });
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addLayout(form);
    side->addWidget(refusals_);
    side->addStretch();
    for (QPushButton* b : {print_button, export_button, copy_button, close_button}) {
        side->addWidget(b);
    }
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addWidget(preview_, 1);

    for (QLineEdit* field : {job_name_, pack_size_, spare_percent_, unit_price_}) {
        connect(field, &QLineEdit::textChanged, this, &quote_dialog::fields_changed);
    }
    fields_changed();
    resize(960, 680);
}

QLineEdit* quote_dialog::term_field(const QString& name, const QString& text) {
    auto* field = new QLineEdit(text, this);
    field->setObjectName(name);
    return field;
}

quote_request quote_dialog::request() const {
    return {inputs_,
            terms_of({pack_size_->text(), spare_percent_->text(), unit_price_->text()}),
            job_name_->text().trimmed(),
            date_,
            fitter_rules{},
            layout_kind::drawn};
}

void quote_dialog::fields_changed() {
    const std::array<QLineEdit*, 3> fields{pack_size_, spare_percent_, unit_price_};
    QStringList refusals;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        QLineEdit* field = fields[i];
        const bool taken = term_rules[i].taken(field->text());
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, taken ? QPalette().color(QPalette::Base) : refused_colour);
        field->setPalette(palette);
        const QString accepts = term_rules[i].accepts;
        field->setToolTip(taken ? QString() : accepts);
        if (!taken) {
            refusals << accepts;
        }
    }
    refusals_->setText(refusals.join('\n'));
    preview_->updatePreview();
}

void quote_dialog::print() {
    QPrintDialog dialog(&printer_, this);
    dialog.setObjectName("print_dialog");
    if (dialog.exec() == QDialog::Accepted && !paint_quote_sheet(printer_, request())) {
        QMessageBox::warning(this, "打印", "无法打印到 " + printer_.printerName());
    }
}

void quote_dialog::export_pdf() {
    const QString job = file_name_part(job_name_->text());
    const QString name =
        QString("%1_%2.pdf").arg(job.isEmpty() ? "报价单" : job, date_.toString("yyyy-MM-dd"));
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(folder).exists()) {
        folder = QDir::homePath();
    }
    QFileDialog dialog(this, "导出 PDF", QDir(folder).filePath(name), "PDF 文件 (*.pdf)");
    dialog.setObjectName("export_dialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("pdf");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().first();
    if (const auto failure = write_quote_pdf(path, request())) {
        QMessageBox::warning(
            this, "导出 PDF",
            QString("无法写入 %1\n%2").arg(QDir::toNativeSeparators(path), *failure));
    }
}
