// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "quote/quote_sheet.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include "core/number_text.h"
#include "core/version.h"
#include "cutting/cut_plan.h"
#include "cutting/fitter_rules.h"
#include "cutting/outline_layout.h"
#include "files/save_file.h"
#include "fonts/song_family.h"
#include "plan/cut_list.h"
#include "plan/cut_plan_drawing.h"
#include "plan/laying_plan.h"
#include "plan/painter_canvas.h"
#include "plan/qt_colour.h"
#include "pricing/pattern_table.h"
#include "quote/quote_request.h"
#include "quote/result_table.h"
#include "quote/sheet_document.h"
#include "quote/sheet_pages.h"

namespace sheet_pages {
namespace {

// The fill of the highlighted row, the same green as the current row in the window.
const QColor highlight = to_qcolor(current_row_green);
const QColor rule{120, 120, 120};

// A number as the grid writes it, without the space kept for a sign.
QString plain(double x) {
    // str_number leaves room for a sign. Trimming it lets the number sit inside running text.
    return QString::fromStdString(str_number(x)).trimmed();
}

// Millimetres of the cut list: to a tenth, which is finer than a saw cuts.
QString millimetres(double mm) {
    // For example, 12.0 becomes "12" and 12.5 stays "12.5".
    QString text = QString::number(mm, 'f', 1);
    return text.endsWith(".0") ? text.chopped(2) : text;
}

// The first page's sections follow one another down from the top, the plan
// taking what is left.
constexpr double dimension_mm = 6; // beside the plan, for its measures

} // namespace

QFont sheet_font(qreal points, bool bold) {
    QFont font;
    font.setFamily(song_family());
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// With A4 and 15 mm margins this is 180 × 267 mm. Strip counts are worked out from it, so every
// device gets the same pages.
QSizeF page_mm() {
    return quote_page_layout().paintRect(QPageLayout::Millimeter).size();
}

namespace {

// The smallest drawing scale 1:n of the usual series at which the picture
// fits the space: a true scale a fitter can measure off.
double scale_denominator(double picture_mm, double space_mm) {
    // least is the smallest ratio that fits. decade is the power of ten at or below it, and the
    // steps are tried within that decade and then the next. For example, a picture of 5400 mm in
    // 180 mm space gives least 30, decade 10, and the steps 10, 12.5, 15, 20, 25, 30 until 30 is
    // reached: 1:30.
    const double least = picture_mm / space_mm;
    double decade = std::pow(10.0, std::floor(std::log10(least)));
    for (;; decade *= 10) {
        for (double step : {1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 7.5}) {
            // The small tolerance keeps an exact ratio such as 30 from being pushed up to the next
            // step by rounding.
            if (step * decade >= least * (1 - 1e-9)) {
                return step * decade;
            }
        }
    }
}

// The room's picture (with the plan's 200 mm margin), in real millimetres.
QSizeF picture_mm(const job_state& job) {
    // Width runs across the page and length down it, each with 200 mm of margin on both sides.
    return {job.room_width_m * 1000 + 400, job.room_length_m * 1000 + 400};
}

// The detail the plan is drawn and listed at on every device: its picture
// fitted into 180 by 150 mm at 300 dpi. A 300 dpi printer and the 1200 dpi
// PDF would otherwise draw some halls board by board and others not.
pixel_size nominal_detail(const job_state& job) {
    // For example, a 4 × 5 m room gives a picture of 4400 × 5400 mm. The scale is min(2126/4400,
    // 1771.65/5400) = 0.328, which makes 1444 × 1772 pixels.
    constexpr double dots_per_mm = 300 / 25.4;
    const QSizeF picture = picture_mm(job);
    const double scale =
        std::min(180 * dots_per_mm / picture.width(), 150 * dots_per_mm / picture.height());
    // Each side is at least 1 pixel, even for a degenerate room.
    return {std::max(1, static_cast<int>(std::lround(picture.width() * scale))),
            std::max(1, static_cast<int>(std::lround(picture.height() * scale)))};
}

} // namespace

// Rows have a fixed height here and text is not wrapped: each cell holds one line, clipped by its
// alignment within the cell.
void draw_table(const page& p, QPointF at, const std::vector<column>& columns,
                const std::vector<QStringList>& rows, double row_height, qreal points,
                int highlighted_row) {
    const double pad = p.mm(1.2);
    const QFont header = sheet_font(points, true);
    const QFont body = sheet_font(points);
    double across = 0;
    for (const column& c : columns) {
        across += c.width;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        double x = at.x();
        const double y = at.y() + static_cast<double>(r) * row_height;
        // A row of one text is a note across the table.
        const bool note = r > 0 && rows[r].size() == 1 && columns.size() > 1;
        for (std::size_t c = 0; c < (note ? 1 : columns.size()); ++c) {
            const QRectF cell(x, y, note ? across : columns[c].width, row_height);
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
                   (r == 0 ? Qt::AlignHCenter
                    : note ? Qt::AlignLeft
                           : columns[c].align) |
                       Qt::AlignVCenter);
            // For a note row the loop runs only once, so the advance by the first column has no
            // effect.
            x += columns[c].width;
        }
    }
}

void draw_footer(const page& p, int number, int count) {
    // The footer sits inside the bottom footer_mm of the page, with its rule 3 mm below that
    // band's top.
    const double top = p.height - p.mm(footer_mm) + p.mm(3);
    p.painter.setPen(QPen(rule, p.mm(0.2)));
    p.painter.drawLine(QPointF(0, top), QPointF(p.width, top));
    const QRectF line(0, top + p.mm(1), p.width, p.mm(footer_mm - 4));
    const QFont font = sheet_font(8);
    p.text(line, QString("Ostrivane %1 · 地板用量计算").arg(QString::fromUtf8(program_version)),
           font);
    // The version text and the page number share one rectangle, the version to the left and the
    // page number to the right.
    p.text(line, QString("第 %1 页，共 %2 页").arg(number).arg(count), font,
           Qt::AlignRight | Qt::AlignVCenter);
}

namespace {

const QString beyond_limit_note = "金额超过 10 万亿元，无法精确到分，不予计价。";

// Patterns count from 1, as in layout_caption.
QString plan_caption(const job_state& job) {
    return QString("%1，%2").arg(
        QString::fromUtf8(direction_captions[job.direction]),
        QString::fromUtf8(pattern_captions[static_cast<std::size_t>(job.pattern - 1)]));
}

} // namespace

// The shop's name large and centred, its address and phone under it, ruled
// off from the sheet; the height it takes, none without any of them.
double draw_shop_header(const page& p, const shop_details& shop) {
    QStringList contact;
    if (!shop.address.isEmpty()) {
        contact << "地址：" + shop.address;
    }
    if (!shop.phone.isEmpty()) {
        contact << "电话：" + shop.phone;
    }
    // With no name, address or phone the header takes no height, and the sheet starts at the top.
    if (shop.name.isEmpty() && contact.isEmpty()) {
        return 0;
    }
    double y = 0;
    if (!shop.name.isEmpty()) {
        y += p.paragraph({0, y}, p.width, shop.name, sheet_font(14, true), Qt::AlignHCenter);
    }
    if (!contact.isEmpty()) {
        y += p.paragraph({0, y}, p.width, contact.join("　　"), sheet_font(9.5), Qt::AlignHCenter);
    }
    y += p.mm(1.5);
    p.painter.setPen(QPen(rule, p.mm(0.3)));
    p.painter.drawLine(QPointF(0, y), QPointF(p.width, y));
    // The 3 mm below the rule keeps the sheet's title clear of it.
    return y + p.mm(3);
}

// The job name on the left, wrapped beside the quote number, date and
// validity on the right so that neither runs over the other; the bottom.
double draw_details(const page& p, const quote_request& request, double top) {
    const QFont font = sheet_font(10.5);
    QStringList right;
    // A quote number of 0 or less is not printed.
    if (request.quote_number > 0) {
        right << "报价单号：" + QString::number(request.quote_number);
    }
    right << "日期：" + request.date.toString("yyyy-MM-dd");
    if (request.valid_days > 0) {
        // The end of validity is the date plus valid_days. For example, a date with 30 days prints
        // the day 30 days later.
        right << QString("有效期：%1 天（至 %2）")
                     .arg(request.valid_days)
                     .arg(request.date.addDays(request.valid_days).toString("yyyy-MM-dd"));
    }
    const QFontMetricsF metrics(font, p.painter.device());
    double right_width = 0;
    for (const QString& s : right) {
        right_width = std::max(right_width, metrics.horizontalAdvance(s));
    }
    const double line = p.line_height(font);
    for (qsizetype i = 0; i < right.size(); ++i) {
        p.text(QRectF(0, top + static_cast<double>(i) * line, p.width, line), right[i], font,
               Qt::AlignRight | Qt::AlignVCenter);
    }
    double left = 0;
    if (!request.job_name.isEmpty()) {
        // The job name wraps in the width left of the widest right-hand line, less a 6 mm gap, so
        // the two columns never overlap.
        left = p.paragraph({0, top}, p.width - right_width - p.mm(6),
                           "客户/工程：" + request.job_name, font);
    }
    // The bottom is below whichever column is taller.
    return top + std::max(left, static_cast<double>(right.size()) * line);
}

QStringList terms_lines(const quote_terms& terms, const fitter_rules& rules) {
    QStringList lines;
    QStringList shop;
    // The pack line is printed only when sold in packs, and the price line only when priced. The
    // rules line is always printed.
    if (terms.pack_size > 0) {
        shop
            << QString("每包 %1 块，备用 %2%").arg(terms.pack_size).arg(plain(terms.spare_percent));
    }
    if (terms.unit_price > 0) {
        shop << QString("单价 %1 元/平方米")
                    .arg(QString::fromStdString(money_text(fen_of(terms.unit_price).value_or(0))));
    }
    if (!shop.isEmpty()) {
        lines << shop.join("　　");
    }
    QStringList each;
    for (const rule_info& rule : fitter_rule_table) {
        each << QString("%1 %2").arg(QString::fromUtf8(rule.caption),
                                     millimetres(rules.*rule.field));
    }
    lines << "铺设规则（毫米）：" + each.join("，");
    return lines;
}

std::vector<column> fitted_columns(const page& p, const std::vector<QStringList>& rows,
                                   const std::vector<Qt::Alignment>& aligns, qreal& points) {
    std::vector<double> natural;
    double total = 0;
    // The size shrinks by half a point from 9 until the natural widths fit. It stops at 6 points
    // even if they still do not fit. The size used is returned through points.
    for (points = 9;; points -= 0.5) {
        natural.assign(aligns.size(), 0);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const QFontMetricsF metrics(sheet_font(points, r == 0), p.painter.device());
            for (qsizetype c = 0; c < rows[r].size(); ++c) {
                auto& width = natural[static_cast<std::size_t>(c)];
                // 3 mm of padding is added per cell, matching the 1.2 mm inset on each side when
                // drawing.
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
        columns.push_back({natural[c] + share, aligns[c]});
    }
    return columns;
}

namespace {

// The room, the boards and the shop's terms, a line each; the bottom.
double draw_inputs(const page& p, const quote_request& request, const job_state& in, double top) {
    const QFont font = sheet_font(10.5);
    // The line spacing is a quarter more than the font's line, which spaces out the inputs block.
    const double line = p.line_height(font) * 1.25;
    // An outline room gives its corner count, its bounding length and width, and its true area to
    // two decimals. A rectangle gives its length and width only.
    const QString room =
        request.shape ? QString("房间：异形，%1 个墙角，外框长 %2 米 × 宽 %3 米，面积 %4 平方米")
                            .arg(request.shape->corners.size())
                            .arg(plain(in.room_length_m), plain(in.room_width_m),
                                 QString::fromStdString(
                                     format_number(outline_area_m2(*request.shape), "0.00")))
                      : QString("房间：长 %1 米 × 宽 %2 米")
                            .arg(plain(in.room_length_m), plain(in.room_width_m));
    QStringList lines{
        room + QString("　　门：%1 个").arg(plain(in.door_count)),
        QString("地板：宽 %1 毫米 × 长 %2 毫米　　拼装方向：%3")
            .arg(plain(in.board_width_mm), plain(in.board_length_mm),
                 QString::fromUtf8(direction_captions[in.direction])),
    };
    lines << terms_lines(request.terms, request.rules);
    double y = top;
    for (const QString& s : lines) {
        p.text(QRectF(0, y, p.width, line), s, font);
        y += line;
    }
    return y;
}

// The result table at the largest size up to 9 points that fits the width;
// the bottom.
double draw_results(const page& p, const result_table& table, double top) {
    std::vector<QStringList> rows{table.header};
    rows.insert(rows.end(), table.rows.begin(), table.rows.end());
    // The first two columns are centred and the rest, numeric, are right-aligned.
    std::vector<Qt::Alignment> aligns(static_cast<std::size_t>(table.header.size()),
                                      Qt::AlignRight);
    aligns[0] = aligns[1] = Qt::AlignHCenter;
    qreal points = 9;
    const std::vector<column> columns = fitted_columns(p, rows, aligns, points);
    // The header is row 0 here, so the table's current row moves down by one.
    draw_table(p, {0, top}, columns, rows, p.mm(row_mm), points, table.current_row + 1);
    return top + static_cast<double>(rows.size()) * p.mm(row_mm);
}

// A measure of the room from a to b (device pixels), with end ticks, its
// text centred beside the line on the side away from the plan.
void draw_measure(const page& p, QPointF a, QPointF b, const QString& text) {
    // A measure is horizontal when both ends share y. The ticks cross it 1 mm each way.
    const bool across = a.y() == b.y();
    const QPointF tick = across ? QPointF(0, p.mm(1)) : QPointF(p.mm(1), 0);
    p.painter.setPen(QPen(Qt::black, p.mm(0.2)));
    p.painter.drawLine(a, b);
    p.painter.drawLine(a - tick, a + tick);
    p.painter.drawLine(b - tick, b + tick);
    const double length = across ? b.x() - a.x() : b.y() - a.y();
    p.painter.save();
    p.painter.translate((a + b) / 2);
    if (!across) {
        // A vertical measure's text is turned to read from bottom to top. Its box lies on the
        // negative side, away from the plan.
        p.painter.rotate(-90);
    }
    p.text(QRectF(-length / 2, -p.mm(dimension_mm - 1), length, p.mm(dimension_mm - 2)), text,
           sheet_font(8), Qt::AlignHCenter | Qt::AlignBottom);
    p.painter.restore();
}

// The plan's caption with the key, then the plan to a true scale with the
// room's measures along its top and left side, in the space down to the
// footer.
// Each wall of an outline labelled with its length, on the wall's middle.
void draw_wall_lengths(const page& p, const cut_plan& plan, const QRectF& picture, double n) {
    const QFont small = sheet_font(8);
    const QFontMetricsF metrics(small, p.painter.device());
    // The plan's frame on the page: the boards run down the page when laid
    // along the room's length, across it otherwise; 200 mm of margin round it.
    const auto on_page = [&](const point_mm& at) {
        // Direction 1 puts the boards' along axis down the page. The 200 mm margin is added before
        // dividing by the scale n.
        const double x = plan.direction == 1 ? at.across : at.along;
        const double y = plan.direction == 1 ? at.along : at.across;
        return QPointF(picture.left() + p.mm((x + 200) / n), picture.top() + p.mm((y + 200) / n));
    };
    const std::vector<point_mm>& corners = plan.outline_mm;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const point_mm& a = corners[k];
        // The last corner joins back to the first, closing the outline.
        const point_mm& b = corners[(k + 1) % corners.size()];
        // For a wall parallel to an axis one term is zero, so the sum is the wall's length.
        const QString text =
            millimetres(std::abs(b.along - a.along) + std::abs(b.across - a.across));
        const QPointF middle = (on_page(a) + on_page(b)) / 2;
        const QSizeF size(metrics.horizontalAdvance(text) + p.mm(1), metrics.height());
        const QRectF box(middle - QPointF(size.width() / 2, size.height() / 2), size);
        // The white box keeps the label readable over the boards drawn beneath it.
        p.painter.fillRect(box, Qt::white);
        p.text(box, text, small, Qt::AlignCenter);
    }
}

bool any_notched(const cut_plan& plan) {
    for (const cut_row& row : plan.rows) {
        for (const cut_piece& piece : row.pieces) {
            if (piece.notch) {
                return true;
            }
        }
    }
    return false;
}

// detailed: the plan of the layout detailed where it is not the window's
// own drawing (the saving layout, or any layout of an outline).
void draw_plan_section(const page& p, const job_state& in, const QString& title,
                       const cut_plan* detailed, double top, const QStringList& notes) {
    const QFont font = sheet_font(10.5);
    const QRectF caption(0, top, p.width, p.mm(6));
    p.text(caption, QString("铺设图（%1）").arg(title), font);

    // The key: a swatch of each board as the plan draws it, with its meaning.
    const QFont small = sheet_font(9);
    const QFontMetricsF metrics(small, p.painter.device());
    // The key is laid out from the right edge leftwards: each meaning, then its swatch 6 mm to its
    // left, then 5 mm before the next item. The first entry therefore ends up rightmost.
    double x = p.width;
    std::vector<std::pair<colour, QString>> key{{in.cut_fill, "需切割的地板"},
                                                {in.whole_fill, "整块地板"}};
    // The notched swatch appears only when the detailed plan has a notched piece.
    if (detailed && any_notched(*detailed)) {
        key.insert(key.begin(), {notched_fill, "带缺口的地板"});
    }
    for (const auto& [fill, meaning] : key) {
        const double text_w = metrics.horizontalAdvance(meaning);
        x -= text_w;
        p.text(QRectF(x, caption.top(), text_w, caption.height()), meaning, small);
        x -= p.mm(6);
        painter_canvas swatch(
            p.painter, QRectF(x, caption.center().y() - p.mm(1.5), p.mm(4.5), p.mm(3)), p.mm(0.15));
        // The swatch gets the same hatching as the plan, so each key entry looks like the board it
        // names.
        swatch.hatch_fill(in.cut_fill, p.mm(1));
        swatch.hatch_fill(notched_fill, p.mm(1), painter_canvas::hatch::crossed);
        swatch.set_scale(0, 0, 1, 1);
        swatch.set_fill_colour(fill);
        swatch.box(0, 0, 1, 1, in.edge_colour);
        x -= p.mm(5);
    }

    // Notes wrap across the full width under the caption. The plan then takes what is left.
    double below = caption.bottom();
    for (const QString& note : notes) {
        below += p.paragraph({0, below}, p.width, note, small);
    }
    const double margin = p.mm(dimension_mm);
    // A line under the plan for its scale, clear of the measures above and left of it.
    const double scale_line = p.line_height(small);
    // A margin of dimension_mm is left on the left, the right and the top for the measures. The
    // height runs down to the footer, less the scale line, but is never below 20 mm.
    const QRectF space(
        margin, below + p.mm(1) + margin, p.width - 2 * margin,
        std::max(p.mm(20), p.height - p.mm(footer_mm + 2) - below - p.mm(1) - margin - scale_line));
    const QSizeF picture = picture_mm(in);
    // The larger denominator of the two sides is used, so both width and height fit at one true
    // scale.
    const double n = std::max(scale_denominator(picture.width(), space.width() / p.per_mm),
                              scale_denominator(picture.height(), space.height() / p.per_mm));
    const QSizeF size(p.mm(picture.width() / n), p.mm(picture.height() / n));
    // The plan is centred across the page and sits at the top of its space.
    const QRectF plan(QPointF(space.left() + (space.width() - size.width()) / 2, space.top()),
                      size);
    p.text(QRectF(plan.left(), plan.bottom(), p.width - plan.left(), scale_line),
           QString("比例 1:%1　尺寸单位：毫米").arg(QString::number(n, 'f', 0)), small,
           Qt::AlignLeft | Qt::AlignVCenter);

    // The plan's 200 mm margin at scale n, which places the room's walls inside the picture.
    const double inset = p.mm(200 / n);
    const QRectF room = plan.adjusted(inset, inset, -inset, -inset);
    const double gap = p.mm(1.5);
    draw_measure(p, {room.left(), plan.top() - gap}, {room.right(), plan.top() - gap},
                 millimetres(in.room_width_m * 1000));
    draw_measure(p, {plan.left() - gap, room.top()}, {plan.left() - gap, room.bottom()},
                 millimetres(in.room_length_m * 1000));

    job_state job = in;
    // The canvas draws at nominal_detail, so every device shows the same boards as the cut list
    // counts.
    painter_canvas canvas(p.painter, plan, p.mm(0.1), nominal_detail(in));
    // Cut and notched boards hatched too, for paper printed without colour.
    canvas.hatch_fill(in.cut_fill, p.mm(1));
    canvas.hatch_fill(notched_fill, p.mm(1), painter_canvas::hatch::crossed);
    // Without a detailed plan, the window's own drawing of the room is drawn.
    if (!detailed) {
        draw_plan(job, canvas);
        return;
    }
    draw_cut_plan(*detailed, fills_of(in), canvas);
    // A rectangle's four walls are already measured along the top and left, so only outlines with
    // more corners get every wall labelled.
    if (detailed->outline_mm.size() > 4) {
        draw_wall_lengths(p, *detailed, plan, n);
    }
    // A plan too large to list board by board gets a boxed note over its middle.
    if (!detailed->listed) {
        // On a plain box of its own, so that it reads whatever lies under it.
        const QString note = "铺设方案过大，无法逐块画出。";
        const QFontMetricsF note_metrics(small, p.painter.device());
        const QSizeF box(note_metrics.horizontalAdvance(note) + p.mm(4),
                         note_metrics.height() + p.mm(2));
        const QRectF at(plan.center() - QPointF(box.width() / 2, box.height() / 2), box);
        p.painter.fillRect(at, Qt::white);
        p.painter.setPen(QPen(Qt::black, p.mm(0.2)));
        p.painter.drawRect(at);
        p.text(at, note, small, Qt::AlignCenter);
    }
}

// The rules no layout of this room could keep, which the saving layout
// therefore gave up; nothing when it kept them all.
QString unkept_note(const cut_plan& plan) {
    // Rule keys with no entry in the rule table are left out. When none remain the note is empty,
    // so it can be appended to a title unconditionally.
    QStringList captions;
    for (const std::string& key : plan.unkept_rules) {
        if (const rule_info* rule = rule_by_key(key.c_str())) {
            captions << QString::fromUtf8(rule->caption);
        }
    }
    return captions.isEmpty() ? QString() : "；此房间无法满足：" + captions.join("、");
}

// Under the saving layout's plan: why each rule given up cannot hold here,
// and how far the plan is above the fewest boards any plan could take.
QStringList saving_notes(const saving_estimate& saving) {
    const cut_plan& plan = saving.plan;
    QStringList notes;
    // Rules and reasons are paired by index, up to the shorter list. A key the table does not know
    // is shown as the raw key.
    for (std::size_t i = 0; i < plan.unkept_rules.size() && i < plan.unkept_reasons.size(); ++i) {
        const rule_info* rule = rule_by_key(plan.unkept_rules[i].c_str());
        notes << QString("无法满足“%1”：%2")
                     .arg(rule ? QString::fromUtf8(rule->caption)
                               : QString::fromStdString(plan.unkept_rules[i]),
                          QString::fromStdString(plan.unkept_reasons[i].chinese));
    }
    if (!saving.shared.empty()) {
        // Shared boards count in every room they serve: against the bound
        // the room laid alone is what compares.
        notes << QString("共 %1 块，其中 %2 块与其他房间共用；此房间单独铺设需 %3 块，理论下限 %4 "
                         "块（任何铺法至少需要）。")
                     .arg(plan.boards)
                     .arg(saving.shared.size())
                     .arg(saving.alone_boards)
                     .arg(plan.lower_bound);
    } else if (plan.lower_bound > 0) {
        // For example, 120 boards against a lower bound of 114 prints 6 boards above the bound,
        // with the percentage from percent_above_bound.
        const std::int64_t above = plan.boards - plan.lower_bound;
        notes << (above == 0
                      ? QString("共 %1 块，等于任何铺法所需的最少块数（理论下限），已是最省。")
                            .arg(plan.boards)
                      : QString(
                            "共 %1 块，理论下限 %2 块（任何铺法至少需要），本方案多 %3 块（%4%）。")
                            .arg(plan.boards)
                            .arg(plan.lower_bound)
                            .arg(above)
                            .arg(QString::number(percent_above_bound(plan), 'f', 1)));
    }
    return notes;
}

// A room's first page. In a whole home's sheet (in_job) the room's table
// gives only what each layout needs: the summary is the bill.
void draw_first_page(const page& p, const quote_request& request, const quote_figures& figures,
                     bool in_job) {
    const pattern_table& table = figures.table;
    // The saving plan is detailed only when the request asks for the saving layout and the table
    // has one. Otherwise the outline's drawn plan is used if there is one.
    const cut_plan* saving =
        request.layout == layout_kind::saving && table.saving ? &table.saving->plan : nullptr;
    const cut_plan* detailed = saving               ? saving
                               : figures.drawn_plan ? &*figures.drawn_plan
                                                    : nullptr;
    double y = draw_shop_header(p, request.shop);
    p.text(QRectF(0, y, p.width, p.mm(10)), "地板用量报价单", sheet_font(18, true),
           Qt::AlignCenter);
    // The details start 12 mm below the header, under the 10 mm title.
    y = draw_details(p, request, y + p.mm(12)) + p.mm(3);
    y = draw_inputs(p, request, table.inputs, y) + p.mm(2);
    // In a job the room's table leaves out the buying columns, and a note below says the summary
    // page holds them.
    y = draw_results(p,
                     result_table_of(table, request.terms, table_cells::texts,
                                     in_job ? table_columns::needs : table_columns::buying),
                     y);
    if (in_job) {
        const QFont font = sheet_font(9);
        const double line = p.line_height(font);
        p.text(QRectF(0, y + p.mm(1), p.width, line),
               "本页只列各铺法的用料；购买块数、包数、余料和金额见汇总页，全屋一并计算。", font);
        y += line + p.mm(1);
    } else if (bought(table).cost_beyond_limit) {
        const QFont font = sheet_font(9);
        const double line = p.line_height(font);
        p.text(QRectF(0, y + p.mm(1), p.width, line), beyond_limit_note, font);
        y += line + p.mm(1);
    }
    y += p.mm(6);
    // The rule breaks of the chosen pattern, indexed from 1 like the captions.
    const std::int64_t breaks =
        table.rows[static_cast<std::size_t>(table.inputs.pattern - 1)].rule_breaks;
    const QString title =
        saving ? QString::fromUtf8(saving_caption) + "，" +
                     QString::fromUtf8(direction_captions[table.inputs.direction]) +
                     unkept_note(*saving)
               : plan_caption(table.inputs) +
                     (breaks > 0 ? QString("；%1 处不合铺设规则").arg(breaks) : QString());
    draw_plan_section(p, table.inputs, title, detailed, y,
                      saving ? saving_notes(*table.saving) : QStringList{});
}

// The cut list runs down two columns of strips on each page.
constexpr double list_top = 24;
// This is the fixed row height draw_table uses in the cut list. strips_per_column divides by it.
constexpr double list_row_mm = 5.5;
// The gap between a page's two list columns.
constexpr double list_gap_mm = 6;

// Strips in each of a page's two columns, counted on the page in millimetres
// so that every device has the same pages; fewer under a room's heading.
int strips_per_column(bool headed) {
    const double height = page_mm().height() - (headed ? heading_mm : 0);
    // One row is taken off for each column's header, and there is at least one strip per column.
    // For example, 110 mm left after the top and the footer fits 20 rows of 5.5 mm: 19 strips.
    return std::max(1, static_cast<int>((height - (list_top + footer_mm + 2)) / list_row_mm) - 1);
}

int cut_list_pages(const cut_list& list, bool headed) {
    // This rounds up, with at least one page. For example, 40 strips at 19 per column is 38 per
    // page, so 2 pages.
    const auto per_page = static_cast<std::size_t>(2 * strips_per_column(headed));
    return std::max<int>(1, static_cast<int>((list.strips.size() + per_page - 1) / per_page));
}

// Lines of a list down the two columns of a page, page index of them, each
// column a table of the shares of its width under the header.
template <class Line>
void draw_list_columns(const page& p, const std::vector<double>& shares, const QStringList& header,
                       std::size_t lines, int index, bool headed, Line line) {
    // Each column is half the page width after the gap.
    const double column_width = (p.width - p.mm(list_gap_mm)) / 2;
    std::vector<column> columns;
    for (double share : shares) {
        columns.push_back({column_width * share, Qt::AlignRight});
    }
    const int per_column = strips_per_column(headed);
    for (int side = 0; side < 2; ++side) {
        const auto first = static_cast<std::size_t>((2 * index + side) * per_column);
        // When the lines run out, the right column (or the whole page) is left empty.
        if (first >= lines) {
            break;
        }
        std::vector<QStringList> rows{header};
        const std::size_t end = std::min(lines, first + static_cast<std::size_t>(per_column));
        for (std::size_t i = first; i < end; ++i) {
            rows.push_back(line(i));
        }
        draw_table(p, {side * (column_width + p.mm(list_gap_mm)), p.mm(list_top)}, columns, rows,
                   p.mm(list_row_mm), 9);
    }
}

void draw_cut_list_page(const page& p, const job_state& in, const cut_list& list, int index,
                        bool headed) {
    p.text(QRectF(0, 0, p.width, p.mm(9)), "裁切表", sheet_font(14, true), Qt::AlignCenter);
    const QFont font = sheet_font(9);
    // A plan coarser than single boards has no strips to list, so only the message is shown.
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
           "长度为铺设图上的长度，未扣伸缩缝和锯缝，用于清点用料，不作预裁尺寸；"
           "“—”表示该端为整块地板。",
           font);

    // A missing end piece prints as a dash, which the note above explains as a whole board at that
    // end.
    const auto piece = [](const std::optional<double>& mm) {
        return mm ? millimetres(*mm) : QString("—");
    };
    draw_list_columns(p, {0.13, 0.2, 0.25, 0.17, 0.25},
                      {"条", "宽度(mm)", "起始切块(mm)", "整块数", "末端切块(mm)"},
                      list.strips.size(), index, headed, [&](std::size_t i) -> QStringList {
                          const cut_strip& strip = list.strips[i];
                          return {QString::number(i + 1), millimetres(strip.width_mm),
                                  piece(strip.start_mm), QString::number(strip.whole_boards),
                                  piece(strip.end_mm)};
                      });
}

// shared is walked alongside the boards, so both are expected in ascending board number. A shared
// entry whose board never comes up is passed over.
std::vector<board_line> board_lines(const cut_plan& plan,
                                    const std::vector<shared_board>& shared = {}) {
    std::vector<board_line> lines;
    auto uses = shared.begin();
    for (const board_cuts& board : board_by_board(plan)) {
        while (uses != shared.end() && uses->board < board.board) {
            ++uses;
        }
        if (uses != shared.end() && uses->board == board.board) {
            // A shared board's note becomes a line with board 0 and an empty piece. It is drawn
            // across the row and is not counted as a cut board.
            lines.push_back({0, {}, "第 " + std::to_string(board.board) + " 块：" + uses->uses});
        }
        // Within 0.05 mm of a full board counts as whole. Whole boards are left off the list,
        // which only counts the cut ones.
        const bool whole = board.pieces.size() == 1 &&
                           board.pieces[0].length_mm >= plan.board_length_mm - 0.05 &&
                           board.pieces[0].width_mm >= plan.board_width_mm - 0.05;
        if (whole) {
            continue;
        }
        for (std::size_t i = 0; i < board.pieces.size(); ++i) {
            // Only a board's first piece carries the board number, so its further pieces read as
            // part of it.
            lines.push_back({i == 0 ? board.board : 0, board.pieces[i], {}});
        }
    }
    return lines;
}

// The same rounding up and one-page minimum as the strip list.
int board_list_pages(const std::vector<board_line>& lines, bool headed) {
    const auto per_page = static_cast<std::size_t>(2 * strips_per_column(headed));
    return std::max<int>(1, static_cast<int>((lines.size() + per_page - 1) / per_page));
}

// The saving layout board by board, so that a fitter can cut every piece
// before laying: each cut board's pieces, their sizes and where each goes.
// A notched piece's notch as the list says it: from the piece's start, how
// long along it and how deep across it.
QString notch_text(const board_piece& piece, double piece_along) {
    if (!piece.notch) {
        return {};
    }
    // The notch is measured from the piece's own start, not from the row's start.
    return QString("距端 %1，长 %2，深 %3")
        .arg(millimetres(piece.notch->along - piece_along), millimetres(piece.notch->length),
             millimetres(piece.notch->width));
}

void draw_board_list_page(const page& p, const job_state& in, const cut_plan& plan,
                          const std::vector<board_line>& lines, int index, bool headed) {
    const bool saving = plan.layout == layout_kind::saving;
    p.text(QRectF(0, 0, p.width, p.mm(9)),
           saving ? "裁切表（省料铺法，逐块预裁）" : "裁切表（按图铺设，逐块清点）",
           sheet_font(14, true), Qt::AlignCenter);
    const QFont font = sheet_font(9);
    if (!plan.listed) {
        p.text(QRectF(0, p.mm(12), p.width, p.mm(6)),
               QString("铺设方案过大：共 %1 块地板，无法逐块列出裁切表。").arg(plan.boards),
               sheet_font(10.5));
        return;
    }
    std::int64_t cut_boards = 0;
    bool notched = false;
    for (const board_line& line : lines) {
        // A non-zero board number marks a cut board's first line. Extra pieces and shared-board
        // notes carry 0, so each cut board counts once.
        cut_boards += line.board != 0 ? 1 : 0;
        notched = notched || line.piece.notch.has_value();
    }
    const QString order = in.direction == 1 ? "自左向右" : "自上而下";
    const QString laid =
        saving ? QString("每行铺设长 %1 毫米（房间减两侧伸缩缝），行内位置自伸缩缝起量。")
                     .arg(millimetres(plan.along_mm))
               : QString("行内位置自该行第一块起量。");
    p.text(QRectF(0, p.mm(11), p.width, p.mm(5)),
           QString("共 %1 块地板：%2 块整块直接铺设，%3 块按下表切割；共 %4 行，%5依次铺设，%6")
               .arg(plan.boards)
               .arg(plan.boards - cut_boards)
               .arg(cut_boards)
               .arg(plan.rows.size())
               .arg(order, laid),
           font);
    p.text(QRectF(0, p.mm(16), p.width, p.mm(5)),
           saving
               ? QString("每处切割留锯缝 %1 毫米；宽度小于板宽的切块需纵向锯开%2。")
                     .arg(millimetres(plan.kerf_mm), unkept_note(plan))
               : QString("长度为铺设图上的长度，未扣伸缩缝和锯缝，用于清点用料，不作预裁尺寸%1。")
                     .arg(notched ? "；带缺口的板按其外框计料，缺口为废料" : ""),
           font);

    // Each set of shares sums to 1, so a column's cells fill its width.
    std::vector<double> shares{0.14, 0.22, 0.18, 0.16, 0.3};
    QStringList header{"板号", "长度(mm)", "宽度(mm)", "铺在第", "行内位置(mm)"};
    if (notched) {
        shares = {0.1, 0.14, 0.13, 0.12, 0.17, 0.34};
        header << "缺口(mm)";
    }
    draw_list_columns(
        p, shares, header, lines.size(), index, headed, [&](std::size_t i) -> QStringList {
            const board_line& line = lines[i];
            // A single cell is drawn across the whole row by draw_table.
            if (!line.shared_uses.empty()) {
                return {QString::fromStdString(line.shared_uses)}; // across the row
            }
            QStringList cells{line.board != 0 ? QString::number(line.board) : QString(),
                              millimetres(line.piece.length_mm), millimetres(line.piece.width_mm),
                              QString("%1 行").arg(line.piece.row),
                              millimetres(line.piece.row_at_mm)};
            if (notched) {
                // Rows count from 1. The notch is placed from the row's first piece plus the
                // piece's position in the row.
                const cut_row& row = plan.rows[static_cast<std::size_t>(line.piece.row - 1)];
                cells << notch_text(line.piece, row.pieces.front().along_mm + line.piece.row_at_mm);
            }
            return cells;
        });
}

// The plan listed board by board: the saving layout's, or an outline's drawn
// layout; nullptr where the window's drawing is listed strip by strip.
const cut_plan* listed_plan(const quote_request& request, const quote_figures& figures) {
    // This mirrors draw_first_page's choice, so the first page's plan and the list pages detail
    // the same layout.
    if (request.layout == layout_kind::saving && figures.table.saving) {
        return &figures.table.saving->plan;
    }
    return figures.drawn_plan ? &*figures.drawn_plan : nullptr;
}

} // namespace

quote_figures figures_of(const quote_request& request, bool headed, saving_plans* plans) {
    const outline* shape = request.shape ? &*request.shape : nullptr;
    // The tabulated rows come first, and the drawn plan, the board lines and the cuts start empty,
    // to be filled by one of the three cases below.
    quote_figures figures{
        tabulate(request.inputs, request.terms, request.rules, request.layout, shape, plans),
        {},
        {},
        {},
        0};
    // The saving layout is added when tabulate left it out, so the figures always try to carry
    // one.
    if (!figures.table.saving) {
        add_saving_layout(figures.table, request.terms, request.rules, {}, plans);
    }
    if (request.layout == layout_kind::saving && figures.table.saving) {
        figures.board_lines = board_lines(figures.table.saving->plan, figures.table.saving->shared);
        figures.pages = 1 + board_list_pages(figures.board_lines, headed);
    } else if (shape) {
        // An outline's drawn layout goes board by board: no strip of it is
        // the window's rectangle to read off.
        const pattern_table& table = figures.table;
        // The drawn layout of the chosen pattern, fitted to the outline.
        figures.drawn_plan =
            drawn_outline_layout(table.rows[static_cast<std::size_t>(table.inputs.pattern - 1)].job,
                                 *shape, request.rules);
        figures.board_lines = board_lines(*figures.drawn_plan);
        figures.pages = 1 + board_list_pages(figures.board_lines, headed);
    } else {
        // The strip list is taken at the plan's nominal detail, so it matches the plan drawn on
        // every device.
        figures.cuts = cut_list_of(figures.table.inputs, nominal_detail(figures.table.inputs));
        // One first page, then the list pages.
        figures.pages = 1 + cut_list_pages(figures.cuts, headed);
    }
    return figures;
}

quote_figures in_home(const quote_figures& figures, const pattern_table& shared, bool headed) {
    // shared must hold a saving layout, which is dereferenced here. Only the table and the board
    // list change: the board lines are rebuilt with the shared boards' notes.
    quote_figures home = figures;
    home.table = shared;
    home.board_lines = board_lines(shared.saving->plan, shared.saving->shared);
    home.pages = 1 + board_list_pages(home.board_lines, headed);
    return home;
}

void draw_room_page(const page& p, const quote_request& request, const quote_figures& figures,
                    int index, const QString& heading) {
    const bool headed = !heading.isEmpty();
    const double top = headed ? p.mm(heading_mm) : 0;
    if (headed) {
        const QRectF band(0, 0, p.width, top - p.mm(3));
        const QFont font = sheet_font(11, true);
        // The heading is cut short with an ellipsis to one line, so it never pushes into the
        // room's sheet.
        p.text(band,
               QFontMetricsF(font, p.painter.device()).elidedText(heading, Qt::ElideRight, p.width),
               font);
        p.painter.setPen(QPen(rule, p.mm(0.3)));
        p.painter.drawLine(QPointF(0, band.bottom() + p.mm(1)),
                           QPointF(p.width, band.bottom() + p.mm(1)));
    }
    // The room's sheet below the heading, its page shorter by it.
    p.painter.save();
    p.painter.translate(0, top);
    // A page shorter by the heading, so the plan space and the list's strip counts, measured from
    // the bottom, stay clear of the footer.
    const page below{p.painter, p.per_mm, p.width, p.height - top};
    const pattern_table& table = figures.table;
    // Index 0 is the first page. Later indexes are list pages counted from 0.
    if (index == 0) {
        draw_first_page(below, request, figures, headed);
    } else if (const cut_plan* listed = listed_plan(request, figures)) {
        draw_board_list_page(below, table.inputs, *listed, figures.board_lines, index - 1, headed);
    } else {
        draw_cut_list_page(below, table.inputs, figures.cuts, index - 1, headed);
    }
    p.painter.restore();
}

std::optional<sheet_failure> paint_pages(QPagedPaintDevice& device, int count,
                                         const std::function<void(const page&, int)>& paint) {
    // Only the pages asked for, as a print dialog's page range says; each
    // keeps its number of the whole sheet.
    const QPageRanges wanted = device.pageRanges();
    std::vector<int> numbers;
    for (int number = 1; number <= count; ++number) {
        if (wanted.isEmpty() || wanted.contains(number)) {
            numbers.push_back(number);
        }
    }
    if (numbers.empty()) {
        return sheet_failure{sheet_failure_reason::no_page_in_range, {}};
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        return sheet_failure{sheet_failure_reason::cannot_draw, {}};
    }
    // per_mm comes from the device's logical resolution, which converts the sheet's millimetres
    // into its pixels.
    const page p{painter, device.logicalDpiX() / 25.4, static_cast<double>(device.width()),
                 static_cast<double>(device.height())};
    for (const int number : numbers) {
        // A new page starts before each painted page except the first.
        if (number != numbers.front()) {
            device.newPage();
        }
        paint(p, number);
        // The footer shows each page's number within the whole document, even when only some pages
        // are printed.
        draw_footer(p, number, count);
    }
    if (!painter.end()) {
        return sheet_failure{sheet_failure_reason::cannot_draw, {}};
    }
    return std::nullopt;
}

std::optional<sheet_failure>
write_pdf(const QString& path, const QString& title,
          const std::function<std::optional<sheet_failure>(QPagedPaintDevice&)>& paint) {
    std::optional<sheet_failure> painting;
    const auto saved = save_file(path, [&](QIODevice& file) {
        QPdfWriter pdf(&file);
        pdf.setPageLayout(quote_page_layout());
        pdf.setTitle(title);
        pdf.setCreator(QString("Ostrivane %1").arg(QString::fromUtf8(program_version)));
        painting = paint(pdf);
        // Returning false when painting failed tells save_file not to keep the file.
        return !painting;
    });
    // A painting failure is reported before any saving failure.
    if (painting) {
        return painting;
    }
    if (!saved) {
        return std::nullopt;
    }
    // Save failures are mapped to sheet failures. Any reason not named here becomes cannot_save,
    // and the system text is passed on where there is one.
    switch (saved->reason) {
    case save_failure_reason::not_a_regular_file:
        return sheet_failure{sheet_failure_reason::not_a_regular_file, {}};
    case save_failure_reason::cannot_open:
        return sheet_failure{sheet_failure_reason::cannot_open, saved->system_text};
    case save_failure_reason::disk_full:
        return sheet_failure{sheet_failure_reason::disk_full, saved->system_text};
    default:
        return sheet_failure{sheet_failure_reason::cannot_save, saved->system_text};
    }
}

} // namespace sheet_pages

QPageLayout quote_page_layout() {
    // A4 portrait with 15 mm margins leaves a 180 × 267 mm area to paint.
    return {QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
            QPageLayout::Millimeter};
}

quote_figures figures_of(const quote_request& request) {
    // A single room's sheet has no room heading, so its pages get the taller strip columns.
    return sheet_pages::figures_of(request, false);
}

sheet_document quote_document(const quote_request& request,
                              std::shared_ptr<const quote_figures> figures) {
    // The page count is read before figures is moved into the lambda, which leaves the local
    // pointer empty.
    const int pages = figures->pages;
    return {"地板用量报价单", pages,
            [request, figures = std::move(figures)](const sheet_pages::page& p, int number) {
                // Document pages count from 1 and the room's pages from 0. The empty heading
                // leaves the sheet unheaded.
                sheet_pages::draw_room_page(p, request, *figures, number - 1, {});
            }};
}

std::optional<sheet_failure> paint_quote_sheet(QPagedPaintDevice& device,
                                               const quote_request& request) {
    // Fresh figures are worked out on every call, with nothing kept between them.
    return paint_document(
        device, quote_document(request, std::make_shared<quote_figures>(figures_of(request))));
}

std::optional<sheet_failure> write_quote_pdf(const QString& path, const quote_request& request) {
    return write_document_pdf(
        path, quote_document(request, std::make_shared<quote_figures>(figures_of(request))));
}

std::optional<sheet_failure> paint_document(QPagedPaintDevice& device,
                                            const sheet_document& document) {
    return sheet_pages::paint_pages(device, document.pages, document.paint);
}

std::optional<sheet_failure> write_document_pdf(const QString& path,
                                                const sheet_document& document) {
    return sheet_pages::write_pdf(path, document.title, [&](QPagedPaintDevice& device) {
        return paint_document(device, document);
    });
}

QImage page_image(const sheet_document& document, int number, double dots_per_mm) {
    const QPageLayout layout = quote_page_layout();
    const QSizeF paper = layout.fullRect(QPageLayout::Millimeter).size();
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    // The image covers the whole paper. For example, A4 at 4 dots per mm gives 840 × 1188 pixels.
    QImage image(QSize(static_cast<int>(std::lround(paper.width() * dots_per_mm)),
                       static_cast<int>(std::lround(paper.height() * dots_per_mm))),
                 QImage::Format_RGB32);
    const int per_metre = static_cast<int>(std::lround(dots_per_mm * 1000));
    image.setDotsPerMeterX(per_metre);
    image.setDotsPerMeterY(per_metre);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Painting starts at the paint area's corner, so the margins stay white as on a printed page.
    painter.translate(paint.left() * dots_per_mm, paint.top() * dots_per_mm);
    const sheet_pages::page p{painter, dots_per_mm, paint.width() * dots_per_mm,
                              paint.height() * dots_per_mm};
    document.paint(p, number);
    // The footer is drawn here as paint_pages does, so the preview matches the printed page.
    sheet_pages::draw_footer(p, number, document.pages);
    return image;
}
