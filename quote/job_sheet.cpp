// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "quote/job_sheet.h"

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPagedPaintDevice>

#include "quote/job_table.h"
#include "quote/sheet_pages.h"

namespace {

using namespace sheet_pages;

constexpr double summary_row_mm = 6;
constexpr double continued_top_mm = 10; // on the summary's later pages, above the table
constexpr double name_column_mm = 40;   // the widest a room's name is printed

// The first summary page's header: the shop, the title, the details, the
// terms and where the rooms' sheets begin; its bottom.
double draw_summary_header(const page& p, const job_quote_request& request,
                           const quote_request& details, int summary_pages) {
    double y = draw_shop_header(p, request.shop);
    p.text(QRectF(0, y, p.width, p.mm(10)), "全屋地板用量报价单", sheet_font(18, true),
           Qt::AlignCenter);
    y = draw_details(p, details, y + p.mm(12)) + p.mm(3);
    const QFont font = sheet_font(10.5);
    const double line = p.line_height(font) * 1.25;
    QStringList lines = terms_lines(details.terms, details.rules);
    lines << QString("共 %1 个房间；各房间的铺设图和裁切表自第 %2 页起。")
                 .arg(request.job.rooms.size())
                 .arg(summary_pages + 1);
    for (const QString& s : lines) {
        p.text(QRectF(0, y, p.width, line), s, font);
        y += line;
    }
    return y + p.mm(2);
}

// The first page's header in millimetres, measured at the PDF's resolution so
// that the summary's pages are counted the same for every device.
double summary_header_mm(const job_quote_request& request, const quote_request& details) {
    constexpr double dots_per_mm = 1200 / 25.4;
    QImage scratch(1, 1, QImage::Format_ARGB32);
    scratch.setDotsPerMeterX(static_cast<int>(std::lround(dots_per_mm * 1000)));
    scratch.setDotsPerMeterY(static_cast<int>(std::lround(dots_per_mm * 1000)));
    QPainter painter(&scratch);
    const page p{painter, dots_per_mm, page_mm().width() * dots_per_mm,
                 page_mm().height() * dots_per_mm};
    return draw_summary_header(p, request, details, 1) / dots_per_mm;
}

// Rows of the table (without its header) on the first summary page and on each later one.
int rows_below(double top_mm) {
    // A millimetre spare for a device whose text sets a little taller.
    const double space = page_mm().height() - footer_mm - 2 - top_mm - 1;
    return std::max(1, static_cast<int>(space / summary_row_mm) - 1);
}

quote_request details_of(const job_quote_request& request, const fitter_rules& rules) {
    quote_request details;
    details.terms = quote_terms_of(request.job.terms);
    details.job_name = QString::fromStdString(request.job.name);
    details.date = request.date;
    details.shop = request.shop;
    details.quote_number = request.quote_number;
    details.valid_days = request.valid_days;
    details.rules = rules;
    return details;
}

} // namespace

quote_request room_request(const job_quote_request& request, const fitter_rules& rules,
                           std::size_t room) {
    quote_request one = details_of(request, rules);
    one.inputs = inputs_of(request.job.rooms[room]);
    one.layout = request.job.rooms[room].layout == room_layout::saving ? layout_kind::saving
                                                                       : layout_kind::drawn;
    return one;
}

job_figures job_figures_of(const job_quote_request& request) {
    const fitter_rules rules = rules_of(request.job);
    job_figures figures;
    std::vector<const pattern_table*> tables;
    figures.rooms.reserve(request.job.rooms.size());
    for (std::size_t i = 0; i < request.job.rooms.size(); ++i) {
        figures.rooms.push_back(sheet_pages::figures_of(room_request(request, rules, i), true));
    }
    for (const quote_figures& room : figures.rooms) {
        tables.push_back(&room.table);
    }
    figures.totals = totals_of(request.job, tables);
    figures.summary = job_summary_table(request.job, figures.totals);
    const auto rows = static_cast<int>(figures.summary.rows.size());
    const int first = rows_below(summary_header_mm(request, details_of(request, rules)));
    const int later = rows_below(continued_top_mm);
    figures.summary_pages = 1 + (std::max(0, rows - first) + later - 1) / later;
    figures.pages = figures.summary_pages;
    for (const quote_figures& room : figures.rooms) {
        figures.pages += room.pages;
    }
    return figures;
}

std::optional<sheet_failure> paint_job_sheet(QPagedPaintDevice& device,
                                             const job_quote_request& request,
                                             const job_figures& figures) {
    const fitter_rules rules = rules_of(request.job);
    const quote_request details = details_of(request, rules);
    const int first = rows_below(summary_header_mm(request, details));
    const int later = rows_below(continued_top_mm);
    // The summary's columns, fitted to all its rows once for all its pages.
    std::vector<QStringList> rows;
    std::vector<column> columns;
    qreal points = 9;
    const auto fit = [&](const page& p) {
        const QFontMetricsF metrics(sheet_font(9), p.painter.device());
        rows.push_back(figures.summary.header);
        for (QStringList row : figures.summary.rows) {
            row[0] = metrics.elidedText(row[0], Qt::ElideRight, p.mm(name_column_mm));
            rows.push_back(row);
        }
        std::vector<Qt::Alignment> aligns(static_cast<std::size_t>(rows[0].size()), Qt::AlignRight);
        std::fill_n(aligns.begin(), 4, Qt::AlignLeft);
        columns = fitted_columns(p, rows, aligns, points);
    };
    // Page numbers from 1 to the rooms' first, the room and its page at each.
    std::vector<std::pair<std::size_t, int>> room_pages;
    for (std::size_t i = 0; i < figures.rooms.size(); ++i) {
        for (int k = 0; k < figures.rooms[i].pages; ++k) {
            room_pages.emplace_back(i, k);
        }
    }
    const auto count = static_cast<std::size_t>(request.job.rooms.size());
    return paint_pages(device, figures.pages, [&](const page& p, int number) {
        if (number > figures.summary_pages) {
            const auto [room, index] =
                room_pages[static_cast<std::size_t>(number - figures.summary_pages - 1)];
            const QString heading = QString("房间 %1/%2：%3")
                                        .arg(room + 1)
                                        .arg(count)
                                        .arg(QString::fromStdString(request.job.rooms[room].name));
            draw_room_page(p, room_request(request, rules, room), figures.rooms[room], index,
                           heading);
            return;
        }
        if (rows.empty()) {
            fit(p);
        }
        double top = 0;
        int from = 0;
        int to = first;
        if (number == 1) {
            top = draw_summary_header(p, request, details, figures.summary_pages);
        } else {
            p.text(QRectF(0, 0, p.width, p.mm(continued_top_mm - 2)), QString("全屋汇总（续）"),
                   sheet_font(12, true), Qt::AlignCenter);
            top = p.mm(continued_top_mm);
            from = first + (number - 2) * later;
            to = from + later;
        }
        const auto table_rows = static_cast<int>(rows.size()) - 1;
        from = std::min(from, table_rows);
        to = std::min(to, table_rows);
        std::vector<QStringList> shown{rows[0]};
        shown.insert(shown.end(), rows.begin() + 1 + from, rows.begin() + 1 + to);
        const int current = figures.summary.current_row;
        draw_table(p, {0, top}, columns, shown, p.mm(summary_row_mm), points,
                   current >= from && current < to ? current - from + 1 : -1);
    });
}

std::optional<sheet_failure> write_job_pdf(const QString& path, const job_quote_request& request,
                                           const job_figures& figures) {
    return write_pdf(path, "全屋地板用量报价单", [&](QPagedPaintDevice& device) {
        return paint_job_sheet(device, request, figures);
    });
}

std::optional<sheet_failure> write_job_pdf(const QString& path, const job_quote_request& request) {
    return write_job_pdf(path, request, job_figures_of(request));
}
