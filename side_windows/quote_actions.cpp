// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/quote_actions.h"

#include <QFutureWatcher>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentRun>

#include "side_windows/copy_results.h"
#include "side_windows/quote_dialog.h"
#include "side_windows/quote_settings.h"
#include "side_windows/tool_buttons.h"
#include "side_windows/work_pool.h"

namespace {

// A printer in the window's own colours, for desktops without an icon theme.
QPixmap printer_pixmap(int size) {
    // Drawn on a 16-unit grid and scaled to the size. The half-unit edges fall on pixel centres,
    // so at 16 px the 1 px lines stay sharp.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.scale(size / 16.0, size / 16.0);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5)); // paper going in
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRectF(1.5, 6.5, 13, 6)); // body
    p.setBrush(QColor(240, 170, 110));
    p.drawRect(QRectF(4.5, 10.5, 7, 4)); // the printed sheet
    p.setPen(QColor(100, 0, 0));
    p.drawLine(QPointF(6, 12.5), QPointF(10, 12.5));
    return pixmap;
}

// The theme's document-print icon is used when there is one; otherwise the drawn icon, at both
// sizes.
QIcon printer_icon() {
    QIcon drawn;
    drawn.addPixmap(printer_pixmap(16));
    drawn.addPixmap(printer_pixmap(32));
    return QIcon::fromTheme("document-print", drawn);
}

} // namespace

quote_actions::quote_actions(QWidget* window, std::function<input_snapshot()> inputs)
    : QObject(window), window_(window), inputs_(std::move(inputs)) {
    auto* button = tool_button(window, tool_slot::quote, "Quote", printer_icon(),
                               "打印报价单 (Ctrl+P)", "打印报价单");
    connect(button, &QToolButton::clicked, this, &quote_actions::open_dialog);

    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), window);
    connect(shortcut, &QShortcut::activated, this, &quote_actions::open_dialog);
}

void quote_actions::add_context_menu(QWidget* widget) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this, [this, widget](QPoint at) {
        // A new menu on each request, deleted when it closes.
        auto* menu = new QMenu(widget);
        menu->setObjectName("quote_menu");
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction("打印报价单…", this, &quote_actions::open_dialog);
        menu->addAction("复制结果", this, &quote_actions::copy);
        menu->popup(widget->mapToGlobal(at));
    });
}

void quote_actions::open_dialog() {
    const home_job* job = open_job();
    // The dialog gets the inputs as they stand at this moment, the presets of this run, and the
    // open job, which may be null. open() returns at once.
    auto* dialog = new quote_dialog(inputs_(), presets_, window_, job);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (job) {
        connect(dialog, &quote_dialog::job_edited, this,
                [this](const typed_terms& terms, const QString& name) {
                    // Edits to the job reach edit_job_ only when one is set.
                    if (edit_job_) {
                        edit_job_(terms, name);
                    }
                });
    } else {
        // The job name stays for the next opening in this run, not for the next run.
        connect(dialog, &QDialog::finished, this,
                [this, dialog] { presets_.job_name = dialog->job_name(); });
    }
    dialog->open();
}

void quote_actions::copy() {
    const input_snapshot inputs = inputs_();
    // The inputs and terms are read on the window's thread. The presets' terms are laid over the
    // remembered ones, and the preset layout is used when there is one.
    job_state read{};
    readdata(read, inputs);
    const terms_read terms = read_terms(over(remembered_terms(), presets_.terms),
                                        {read.board_width_mm, read.board_length_mm, {}, {}});
    const layout_kind layout = presets_.layout.value_or(remembered_layout());
    // The work runs on work_pool with everything captured by value, so the work itself refers to
    // nothing of this object. The watcher's finished handler runs on this object's thread, copies
    // the table, then deletes the watcher.
    auto* watcher = new QFutureWatcher<pattern_table>(this);
    connect(watcher, &QFutureWatcher<pattern_table>::finished, this,
            [watcher, terms = terms.terms] {
                copy_results(watcher->result(), terms);
                watcher->deleteLater();
            });
    watcher->setFuture(QtConcurrent::run(&work_pool(), [inputs, terms, layout] {
        pattern_table table = tabulate(inputs, terms.terms, terms.rules, layout);
        // A table without a saving gets one added by add_saving_layout before it is returned.
        if (!table.saving) {
            add_saving_layout(table, terms.terms, terms.rules);
        }
        return table;
    }));
}
