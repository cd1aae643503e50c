// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The parts the quote sheets share, for quote_sheet.cpp and job_sheet.cpp
// only: the page measured in millimetres, fonts, ruled tables, the header and
// footer, a room's own pages, and painting numbered pages onto a device or
// into a PDF. What each sheet puts on its pages is its own.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include "quote/quote_request.h"
#include "quote/quote_sheet.h"

class saving_plans;

namespace sheet_pages {

// Song first, as a Chinese print shop sets a form; then what Debian ships.
QFont sheet_font(qreal points, bool bold = false);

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
    // Text wrapped to the width below at, between words where it can and
    // anywhere in a word too long for a line; the height it takes.
    double paragraph(QPointF at, double width, const QString& s, const QFont& font,
                     Qt::Alignment align = Qt::AlignLeft) const {
        QTextLayout layout(s, font, painter.device());
        QTextOption option(align);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        double y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition({0, y});
            y += line.height();
        }
        layout.endLayout();
        painter.setPen(Qt::black);
        layout.draw(&painter, at);
        return y;
    }
};

// The page's fixed parts in millimetres.
constexpr double row_mm = 7;
constexpr double footer_mm = 10;
// Above each page of a room in a job's sheet: the room's name.
constexpr double heading_mm = 9;

// The paintable page in millimetres, the same for every device.
QSizeF page_mm();

struct column {
    double width; // device pixels
    Qt::Alignment align;
};

// Rows of cells in ruled boxes; the first row is the header, set in bold.
void draw_table(const page& p, QPointF at, const std::vector<column>& columns,
                const std::vector<QStringList>& rows, double row_height, qreal points,
                int highlighted_row = -1);
// Columns as wide as their widest cell at the largest size up to 9 points
// that fits the page's width, what is left shared out; the size chosen.
std::vector<column> fitted_columns(const page& p, const std::vector<QStringList>& rows,
                                   const std::vector<Qt::Alignment>& aligns, qreal& points);
void draw_footer(const page& p, int number, int count);
// The shop's header and the job name, quote number, date and validity; the
// bottom of each.
double draw_shop_header(const page& p, const shop_details& shop);
double draw_details(const page& p, const quote_request& request, double top);
// The shop's terms and the fitter's rules as the sheet words them.
QStringList terms_lines(const quote_terms& terms, const fitter_rules& rules);

// A room's figures with its cut list paged to leave heading_mm free above
// every page when headed; plans, when given, lays saving layouts once for a
// home's rooms alike.
quote_figures figures_of(const quote_request& request, bool headed, saving_plans* plans = nullptr);
// The figures of a room whose saving layout was given its plan in a home's
// (home_sharing.h): its cut list listed and paged again.
quote_figures in_home(const quote_figures& figures, const pattern_table& shared, bool headed);
// Page index (from 0) of a room's sheet: the first page or one of the cut
// list; under a heading line naming the room when heading is not empty.
void draw_room_page(const page& p, const quote_request& request, const quote_figures& figures,
                    int index, const QString& heading);

// Paints pages 1 to count, those in the device's page ranges when it has any,
// each by paint(page, number) above the footer "第 number 页，共 count 页".
std::optional<sheet_failure> paint_pages(QPagedPaintDevice& device, int count,
                                         const std::function<void(const page&, int)>& paint);
// A PDF of what paint puts on the writer, replacing the file at path only
// once it is complete.
std::optional<sheet_failure>
write_pdf(const QString& path, const QString& title,
          const std::function<std::optional<sheet_failure>(QPagedPaintDevice&)>& paint);

} // namespace sheet_pages
