// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "quote/laid_table.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include "plan/qt_colour.h"

namespace sheet_pages {
namespace {

// Where the lines are broken and measured: the PDF's resolution.
constexpr double nominal_dots_per_mm = 1200 / 25.4;
// Both pads enter the width each column is given, and the text is wrapped inside them.
constexpr double pad_mm = 1.2;     // left and right inside each cell
// Added twice to every row's height: once above its lines and once below.
constexpr double row_pad_mm = 1.0; // above and below each cell's lines
// A line measured to fit is laid out a hair wider than measured.
constexpr double slack_mm = 0.3;

// The text in lines no wider than width (device pixels).
QStringList wrapped(const QString& text, const QFont& font, QPaintDevice* device, double width) {
    // Laid out on the scratch device at the nominal resolution, so the line breaks do not depend
    // on the device painted later.
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Each line's text is trimmed, so the space at a word break does not lead or trail a line.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // Text that yields no line still gives one empty line, so every cell adds at least one line to
    // its row's height.
    if (lines.isEmpty()) {
        lines << QString();
    }
    return lines;
}

// The widest piece of the text that wrapping cannot break: a run of Latin
// letters or digits, or one other character.
double widest_word(const QString& text, const QFontMetricsF& metrics) {
    // Characters below U+2E80, where the CJK blocks begin, build up a word. Each character from
    // there up is measured alone, since wrapping may break between any two of them. For example,
    // "12.5毫米" gives the word "12.5", then "毫" and "米" one at a time.
    double widest = 0;
    QString word;
    const auto flush = [&] {
        widest = std::max(widest, metrics.horizontalAdvance(word));
        word.clear();
    };
    for (const QChar c : text) {
        if (c.unicode() < 0x2E80 && !c.isSpace()) {
            word += c;
            continue;
        }
        flush();
        if (!c.isSpace()) {
            widest = std::max(widest, metrics.horizontalAdvance(c));
        }
    }
    flush();
    return widest;
}

} // namespace

laid_table lay_out_table(const std::vector<QStringList>& rows,
                         const std::vector<Qt::Alignment>& aligns, double width_mm, qreal points,
                         int flexible_column) {
    QImage scratch(1, 1, QImage::Format_RGB32);
    // 1200 / 25.4 × 1000 ≈ 47244 dots per metre. Fonts are measured at this resolution whatever
    // the device.
    const int per_metre = static_cast<int>(std::lround(nominal_dots_per_mm * 1000));
    scratch.setDotsPerMeterX(per_metre);
    scratch.setDotsPerMeterY(per_metre);
    const QFont body = sheet_font(points);
    const QFont bold = sheet_font(points, true);
    const QFontMetricsF body_metrics(body, &scratch);
    const QFontMetricsF bold_metrics(bold, &scratch);

    laid_table table;
    table.aligns = aligns;
    table.points = points;
    const std::size_t columns = aligns.size();
    std::vector<double> natural(columns, 0);
    std::vector<double> least(columns, 0);
    // Both side pads plus the slack, in nominal dots: (2.4 + 0.3) mm × 47.24 ≈ 127.6 dots added to
    // every measured width.
    const double pad = (2 * pad_mm + slack_mm) * nominal_dots_per_mm;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const QFontMetricsF& metrics = r == 0 ? bold_metrics : body_metrics;
        // Missing cells in a short row are skipped, and cells beyond the last alignment are
        // ignored.
        for (std::size_t c = 0; c < columns && c < static_cast<std::size_t>(rows[r].size()); ++c) {
            const QString& text = rows[r][static_cast<qsizetype>(c)];
            // A header may take two lines.
            const double line = metrics.horizontalAdvance(text) / (r == 0 ? 2 : 1);
            natural[c] = std::max(natural[c], line + pad);
            least[c] = std::max(least[c], widest_word(text, metrics) + pad);
        }
    }
    const double width = width_mm * nominal_dots_per_mm;
    const double total = std::accumulate(natural.begin(), natural.end(), 0.0);
    std::vector<double> chosen = natural;
    const auto flexible = static_cast<std::size_t>(flexible_column);
    // The width of every column except the flexible one, or of all of them when there is none.
    const double fixed = flexible_column >= 0 ? total - natural[flexible] : total;
    if (total > width && flexible_column >= 0 && width - fixed >= least[flexible]) {
        chosen[flexible] = width - fixed;
    } else if (total > width) {
        // Each column its least, and the rest shared by how much more it wants;
        // where even the least is too wide, words break too.
        const double base = std::accumulate(least.begin(), least.end(), 0.0);
        // Even the least widths do not fit, so every column gets an equal share and words break
        // inside cells.
        if (base >= width) {
            chosen.assign(columns, width / static_cast<double>(columns));
        } else {
            const double wants = total - base;
            for (std::size_t c = 0; c < columns; ++c) {
                // For example, width 100, least {20, 20} (base 40) and natural {50, 70} (total
                // 120, wants 80) give 20 + 60 × 30/80 = 42.5 and 20 + 60 × 50/80 = 57.5, which sum
                // to 100.
                chosen[c] = least[c] + (width - base) * (natural[c] - least[c]) / wants;
            }
        }
    } else {
        // The table fits, so what is left over is spread evenly and the table spans the full
        // width.
        for (double& w : chosen) {
            w += (width - total) / static_cast<double>(columns);
        }
    }
    for (const double w : chosen) {
        table.column_mm.push_back(w / nominal_dots_per_mm);
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const QFont& font = r == 0 ? bold : body;
        std::vector<QStringList> cells;
        std::size_t lines = 1;
        for (std::size_t c = 0; c < columns; ++c) {
            const QString text = c < static_cast<std::size_t>(rows[r].size())
                                     ? rows[r][static_cast<qsizetype>(c)]
                                     : QString();
            // The wrap width takes off the side pads but not the slack, so a line measured to fit
            // keeps 0.3 mm to spare.
            cells.push_back(
                wrapped(text, font, &scratch, chosen[c] - 2 * pad_mm * nominal_dots_per_mm));
            lines = std::max(lines, static_cast<std::size_t>(cells.back().size()));
        }
        table.cells.push_back(std::move(cells));
        const QFontMetricsF& metrics = r == 0 ? bold_metrics : body_metrics;
        // Rows are measured in mm, so the same heights hold on every device.
        table.row_mm.push_back(static_cast<double>(lines) * metrics.height() / nominal_dots_per_mm +
                               2 * row_pad_mm);
    }
    return table;
}

// Row 0 is always drawn first as the header, so first should be at least 1. Callers split long
// tables across pages by choosing the range.
double draw_laid_table(const page& p, double top_mm, const laid_table& table, std::size_t first,
                       std::size_t last) {
    const QFont body = sheet_font(table.points);
    const QFont bold = sheet_font(table.points, true);
    const QColor rule{120, 120, 120};
    double y = top_mm;
    const auto draw_row = [&](std::size_t r) {
        const QFont& font = r == 0 ? bold : body;
        // The line height is taken on the painting device, while the wrapping was measured at the
        // nominal resolution.
        const double line = QFontMetricsF(font, p.painter.device()).height();
        double x = 0;
        for (std::size_t c = 0; c < table.column_mm.size(); ++c) {
            const QRectF cell(p.mm(x), p.mm(y), p.mm(table.column_mm[c]), p.mm(table.row_mm[r]));
            // This counts rows with the header as 0, the same indexing as r.
            if (static_cast<int>(r) == table.highlighted_row) {
                p.painter.fillRect(cell, to_qcolor(current_row_green));
            }
            p.painter.setPen(QPen(rule, p.mm(0.2)));
            p.painter.setBrush(Qt::NoBrush);
            p.painter.drawRect(cell);
            const Qt::Alignment align = r == 0 ? Qt::AlignHCenter : table.aligns[c];
            const QStringList& lines = table.cells[r][c];
            const double text_height = line * static_cast<double>(lines.size());
            // A cell's block of lines is centred vertically, so a short cell sits in the middle of
            // a row made tall by a wrapped neighbour.
            double at = cell.top() + (cell.height() - text_height) / 2;
            for (const QString& text : lines) {
                p.text(
                    QRectF(cell.left() + p.mm(pad_mm), at, cell.width() - p.mm(2 * pad_mm), line),
                    text, font, align | Qt::AlignVCenter);
                at += line;
            }
            x += table.column_mm[c];
        }
        y += table.row_mm[r];
    };
    draw_row(0);
    for (std::size_t r = first; r < last; ++r) {
        draw_row(r);
    }
    return y;
}

} // namespace sheet_pages
