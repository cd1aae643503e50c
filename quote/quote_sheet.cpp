// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "quote/quote_sheet.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include <QFile>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "core/number_text.h"
#include "core/pattern_table.h"
#include "core/special_file.h"
#include "core/version.h"
#include "plan/cut_list.h"
#include "plan/laying_plan.h"
#include "plan/painter_canvas.h"
#include "plan/qt_colour.h"
#include "quote/quote_request.h"
#include "quote/result_table.h"

namespace {

// Song first, as a Chinese print shop sets a form; then what Debian ships.
QFont sheet_font(qreal points, bool bold = false) {
    QFont font;
    font.setFamilies({"SimSun", "AR PL UMing CN", "Noto Serif CJK SC", "serif"});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

const QColor highlight = to_qcolor(current_row_green);
const QColor rule{120, 120, 120};

// A number as the grid writes it, without the space kept for a sign.
QString plain(double x) {
    return QString::fromStdString(str_number(x)).trimmed();
}

// Millimetres of the cut list: to a tenth, which is finer than a saw cuts.
QString millimetres(double mm) {
    QString text = QString::number(mm, 'f', 1);
    return text.endsWith(".0") ? text.chopped(2) : text;
}

// The page in device pixels, measured in millimetres.
struct page {
    QPainter& painter;
    double per_mm;
    double width; // paintable, in device pixels
    double height;

    double mm(double v) const { return v * per_mm; }

    void text(const QRectF& box, const QString& s, const QFont& font,
              int flags = Qt::AlignLeft | Qt::AlignVCenter) const {
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(box, flags, s);
    }
    double line_height(const QFont& font) const {
        return QFontMetricsF(font, painter.device()).height();
    }
};

// Fixed places on the first page, in millimetres from the top.
constexpr double title_top = 0;
constexpr double details_top = 12;
constexpr double inputs_top = 20;
constexpr double table_top = 40;
constexpr double row_mm = 7;
constexpr double plan_caption_top = table_top + 5 * row_mm + 6;
constexpr double plan_top = plan_caption_top + 8;
constexpr double footer_mm = 10;

// The largest rectangle of the room's own proportions (with the plan's
// 200 mm margin) inside the space left on the first page.
QRectF plan_rect(const page& p, const job_state& job) {
    const QRectF space(0, p.mm(plan_top), p.width, p.height - p.mm(plan_top + footer_mm + 2));
    const double picture_w = job.room_width_m * 1000 + 400;
    const double picture_l = job.room_length_m * 1000 + 400;
    const double scale = std::min(space.width() / picture_w, space.height() / picture_l);
    const QSizeF size(picture_w * scale, picture_l * scale);
    return {QPointF(space.left() + (space.width() - size.width()) / 2, space.top()), size};
}

struct column {
    double width; // device pixels
    Qt::Alignment align;
};

// Rows of cells in ruled boxes; the first row is the header, set in bold.
void draw_table(const page& p, QPointF at, const std::vector<column>& columns,
                const std::vector<QStringList>& rows, double row_height, qreal points,
                int highlighted_row = -1) {
    const double pad = p.mm(1.2);
    const QFont header = sheet_font(points, true);
    const QFont body = sheet_font(points);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        double x = at.x();
        const double y = at.y() + static_cast<double>(r) * row_height;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const QRectF cell(x, y, columns[c].width, row_height);
            if (static_cast<int>(r) == highlighted_row) {
                p.painter.fillRect(cell, highlight);
            }
            p.painter.setPen(QPen(rule, p.mm(0.2)));
            p.painter.setBrush(Qt::NoBrush);
            p.painter.drawRect(cell);
            const QString& s = c < static_cast<std::size_t>(rows[r].size())
                                   ? rows[r][static_cast<qsizetype>(c)]
                                   : QString();
            p.text(cell.adjusted(pad, 0, -pad, 0), s, r == 0 ? header : body,
                   (r == 0 ? Qt::AlignHCenter : columns[c].align) | Qt::AlignVCenter);
            x += columns[c].width;
        }
    }
}

void draw_footer(const page& p, int number, int count) {
    const double top = p.height - p.mm(footer_mm) + p.mm(3);
    p.painter.setPen(QPen(rule, p.mm(0.2)));
    p.painter.drawLine(QPointF(0, top), QPointF(p.width, top));
    const QRectF line(0, top + p.mm(1), p.width, p.mm(footer_mm - 4));
    const QFont font = sheet_font(8);
    p.text(line, QString("Ostrivane %1 · 地板用量计算").arg(QString::fromUtf8(program_version)),
           font);
    p.text(line, QString("第 %1 页，共 %2 页").arg(number).arg(count), font,
           Qt::AlignRight | Qt::AlignVCenter);
}

QString plan_caption(const job_state& job) {
    return QString("%1，%2").arg(
        QString::fromUtf8(direction_captions[job.direction]),
        QString::fromUtf8(pattern_captions[static_cast<std::size_t>(job.pattern - 1)]));
}

void draw_inputs(const page& p, const quote_request& request, const job_state& in) {
    const QFont font = sheet_font(10.5);
    const double line = p.line_height(font) * 1.25;
    QStringList lines{
        QString("房间：长 %1 米 × 宽 %2 米　　门：%3 个")
            .arg(plain(in.room_length_m), plain(in.room_width_m), plain(in.door_count)),
        QString("地板：宽 %1 毫米 × 长 %2 毫米　　拼装方向：%3")
            .arg(plain(in.board_width_mm), plain(in.board_length_mm),
                 QString::fromUtf8(direction_captions[in.direction])),
    };
    const quote_terms& terms = request.terms;
    QStringList shop;
    if (terms.pack_size > 0) {
        shop
            << QString("每包 %1 块，备用 %2%").arg(terms.pack_size).arg(plain(terms.spare_percent));
    }
    if (terms.unit_price > 0) {
        shop << QString("单价 %1 元/平方米").arg(QString::fromUtf8(money_text(terms.unit_price)));
    }
    if (!shop.isEmpty()) {
        lines << shop.join("　　");
    }
    double y = p.mm(inputs_top);
    for (const QString& s : lines) {
        p.text(QRectF(0, y, p.width, line), s, font);
        y += line;
    }
}

// The result table at the largest size up to 9 points that fits the width.
void draw_results(const page& p, const result_table& table) {
    std::vector<QStringList> rows{table.header};
    rows.insert(rows.end(), table.rows.begin(), table.rows.end());
    qreal points = 9;
    std::vector<double> natural;
    double total = 0;
    for (;; points -= 0.5) {
        natural.assign(static_cast<std::size_t>(table.header.size()), 0);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const QFontMetricsF metrics(sheet_font(points, r == 0), p.painter.device());
            for (qsizetype c = 0; c < rows[r].size(); ++c) {
                auto& width = natural[static_cast<std::size_t>(c)];
                width = std::max(width, metrics.horizontalAdvance(rows[r][c]) + p.mm(3));
            }
        }
        total = std::accumulate(natural.begin(), natural.end(), 0.0);
        if (total <= p.width || points <= 6) {
            break;
        }
    }
    // What is left over is shared out, so the table spans the page.
    const double share = std::max(0.0, p.width - total) / static_cast<double>(natural.size());
    std::vector<column> columns;
    for (std::size_t c = 0; c < natural.size(); ++c) {
        columns.push_back({natural[c] + share, c < 2 ? Qt::AlignHCenter : Qt::AlignRight});
    }
    draw_table(p, {0, p.mm(table_top)}, columns, rows, p.mm(row_mm), points, table.current_row + 1);
}

void draw_plan_section(const page& p, const job_state& in) {
    const QFont font = sheet_font(10.5);
    const QRectF caption(0, p.mm(plan_caption_top), p.width, p.mm(6));
    p.text(caption, QString("铺设图（%1）").arg(plan_caption(in)), font);

    // The key: a swatch of each board colour with its meaning.
    const QFont small = sheet_font(9);
    const QFontMetricsF metrics(small, p.painter.device());
    double x = p.width;
    for (const auto& [fill, meaning] : {std::pair{in.cut_fill, QString("需切割的地板")},
                                        std::pair{in.whole_fill, QString("整块地板")}}) {
        const double text_w = metrics.horizontalAdvance(meaning);
        x -= text_w;
        p.text(QRectF(x, caption.top(), text_w, caption.height()), meaning, small);
        x -= p.mm(6);
        p.painter.setPen(QPen(to_qcolor(in.edge_colour), p.mm(0.15)));
        p.painter.setBrush(to_qcolor(fill));
        p.painter.drawRect(QRectF(x, caption.center().y() - p.mm(1.5), p.mm(4.5), p.mm(3)));
        x -= p.mm(5);
    }

    job_state job = in;
    painter_canvas canvas(p.painter, plan_rect(p, job), p.mm(0.1));
    draw_plan(job, canvas);
}

void draw_first_page(const page& p, const quote_request& request, const pattern_table& table) {
    p.text(QRectF(0, p.mm(title_top), p.width, p.mm(10)), "地板用量报价单", sheet_font(18, true),
           Qt::AlignCenter);
    const QRectF details(0, p.mm(details_top), p.width, p.mm(6));
    if (!request.job_name.isEmpty()) {
        p.text(details, "客户/工程：" + request.job_name, sheet_font(10.5));
    }
    p.text(details, "日期：" + request.date.toString("yyyy-MM-dd"), sheet_font(10.5),
           Qt::AlignRight | Qt::AlignVCenter);
    draw_inputs(p, request, table.inputs);
    draw_results(p, result_table_of(table, request.terms));
    draw_plan_section(p, table.inputs);
}

// The cut list runs down two columns of strips on each page.
constexpr double list_top = 24;
constexpr double list_row_mm = 5.5;
constexpr double list_gap_mm = 6;

int strips_per_column(const page& p) {
    return std::max(
        1, static_cast<int>((p.height - p.mm(list_top + footer_mm + 2)) / p.mm(list_row_mm)) - 1);
}

int cut_list_pages(const page& p, const cut_list& list) {
    const auto per_page = static_cast<std::size_t>(2 * strips_per_column(p));
    return std::max<int>(1, static_cast<int>((list.strips.size() + per_page - 1) / per_page));
}

void draw_cut_list_page(const page& p, const job_state& in, const cut_list& list, int index) {
    p.text(QRectF(0, 0, p.width, p.mm(9)), "裁切表", sheet_font(14, true), Qt::AlignCenter);
    const QFont font = sheet_font(9);
    if (!list.by_board) {
        p.text(QRectF(0, p.mm(12), p.width, p.mm(6)),
               "房间过大：铺设图已细于单块地板，无法逐块列出裁切表。", sheet_font(10.5));
        return;
    }
    const QString order = in.direction == 1 ? "自左向右" : "自上而下";
    p.text(QRectF(0, p.mm(11), p.width, p.mm(5)),
           QString("%1；地板宽 %2 毫米、长 %3 毫米；每条长 %4 毫米，共 %5 条，%6依次铺设。")
               .arg(plan_caption(in), plain(in.board_width_mm), plain(in.board_length_mm),
                    millimetres(list.strip_length_mm))
               .arg(list.strips.size())
               .arg(order),
           font);
    p.text(QRectF(0, p.mm(16), p.width, p.mm(5)),
           "起始切块、末端切块为每条首尾需切割的地板长度，“—”表示该端为整块地板。", font);

    const double column_width = (p.width - p.mm(list_gap_mm)) / 2;
    const std::vector<double> shares{0.13, 0.2, 0.25, 0.17, 0.25};
    std::vector<column> columns;
    for (double share : shares) {
        columns.push_back({column_width * share, Qt::AlignRight});
    }
    const QStringList header{"条", "宽度(mm)", "起始切块(mm)", "整块数", "末端切块(mm)"};
    const int per_column = strips_per_column(p);
    for (int side = 0; side < 2; ++side) {
        const std::size_t first = static_cast<std::size_t>((2 * index + side) * per_column);
        if (first >= list.strips.size()) {
            break;
        }
        std::vector<QStringList> rows{header};
        const std::size_t end =
            std::min(list.strips.size(), first + static_cast<std::size_t>(per_column));
        for (std::size_t i = first; i < end; ++i) {
            const cut_strip& strip = list.strips[i];
            const auto piece = [](const std::optional<double>& mm) {
                return mm ? millimetres(*mm) : QString("—");
            };
            rows.push_back({QString::number(i + 1), millimetres(strip.width_mm),
                            piece(strip.start_mm), QString::number(strip.whole_boards),
                            piece(strip.end_mm)});
        }
        draw_table(p, {side * (column_width + p.mm(list_gap_mm)), p.mm(list_top)}, columns, rows,
                   p.mm(list_row_mm), 9);
    }
}

struct sheet {
    pattern_table table;
    cut_list cuts;
};

page page_of(QPainter& painter, const QPagedPaintDevice& device) {
    return {painter, device.logicalDpiX() / 25.4, static_cast<double>(device.width()),
            static_cast<double>(device.height())};
}

sheet sheet_of(const page& p, const quote_request& request) {
    sheet s{tabulate(request.inputs, request.terms), {}};
    // At the detail the first page draws its plan, so that the list has boards
    // exactly when the plan shows them.
    const QRectF plan = plan_rect(p, s.table.inputs);
    s.cuts = cut_list_of(s.table.inputs, {static_cast<int>(std::lround(plan.width())),
                                          static_cast<int>(std::lround(plan.height()))});
    return s;
}

} // namespace

QPageLayout quote_page_layout() {
    return {QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
            QPageLayout::Millimeter};
}

bool paint_quote_sheet(QPagedPaintDevice& device, const quote_request& request) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    const page p = page_of(painter, device);
    const sheet s = sheet_of(p, request);
    const int count = 1 + cut_list_pages(p, s.cuts);

    // Only the pages asked for, as a print dialog's page range says; each
    // keeps its number of the whole sheet.
    const QPageRanges wanted = device.pageRanges();
    bool first = true;
    for (int number = 1; number <= count; ++number) {
        if (!wanted.isEmpty() && !wanted.contains(number)) {
            continue;
        }
        if (!first) {
            device.newPage();
        }
        first = false;
        if (number == 1) {
            draw_first_page(p, request, s.table);
        } else {
            draw_cut_list_page(p, s.table.inputs, s.cuts, number - 2);
        }
        draw_footer(p, number, count);
    }
    return painter.end();
}

std::optional<QString> write_quote_pdf(const QString& path, const quote_request& request) {
    if (is_special_file(QFile::encodeName(path).toStdString())) {
        return QString("not a regular file");
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    {
        QPdfWriter pdf(&file);
        pdf.setPageLayout(quote_page_layout());
        pdf.setTitle("地板用量报价单");
        pdf.setCreator(QString("Ostrivane %1").arg(QString::fromUtf8(program_version)));
        if (!paint_quote_sheet(pdf, request)) {
            file.cancelWriting();
            return QString("the PDF could not be drawn");
        }
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}
