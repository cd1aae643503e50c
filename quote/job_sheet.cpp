// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "quote/job_sheet.h"

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPagedPaintDevice>
#include <QTextLayout>

#include "job/side_by_side.h"
#include "quote/job_table.h"
#include "quote/sheet_document.h"
#include "quote/sheet_pages.h"

namespace {

using namespace sheet_pages;

constexpr double continued_top_mm = 10; // on the summary's later pages, above the tables
constexpr double caption_mm = 7;        // a table's title line
constexpr double table_gap_mm = 4;
// The point size of the summary's tables and notes, used both when measuring and when drawing.
constexpr qreal summary_points = 9;
// Where the summary is measured, so that every device breaks it alike.
constexpr double nominal_dots_per_mm = 1200 / 25.4;

// Gathers what every page's header needs, with the terms as read, so each room's request and the
// summary show the same terms and rules.
quote_request details_of(const job_quote_request& request, const terms_read& terms) {
    quote_request details;
    details.terms = terms.terms;
    details.job_name = QString::fromStdString(request.job.name);
    details.date = request.date;
    details.shop = request.shop;
    details.quote_number = request.quote_number;
    details.valid_days = request.valid_days;
    details.rules = terms.rules;
    return details;
}

// The first summary page's header: the shop, the title, the details, the
// terms and where the rooms' pages begin; its bottom.
double draw_summary_header(const page& p, const job_quote_request& request,
                           const quote_request& details, int summary_pages) {
    // Heights here are in device units. The room count and the first room page go last among the
    // terms' lines.
    double y = draw_shop_header(p, request.shop);
    p.text(QRectF(0, y, p.width, p.mm(10)), "全屋地板用量报价单", sheet_font(18, true),
           Qt::AlignCenter);
    y = draw_details(p, details, y + p.mm(12)) + p.mm(3);
    const QFont font = sheet_font(10.5);
    QStringList lines = terms_lines(details.terms, details.rules);
    lines << QString("共 %1 个房间；各房间的铺设图和裁切表自第 %2 页起。")
                 .arg(request.job.rooms.size())
                 .arg(summary_pages + 1);
    for (const QString& s : lines) {
        y += p.paragraph({0, y}, p.width, s, font) * 1.1;
    }
    return y + p.mm(2);
}

// Painting on a scratch image at the nominal resolution, in millimetres.
template <class Paint> double measured_mm(Paint paint) {
    // A 1×1 image is enough because only measured heights are needed. Its resolution is set to
    // 1200 dpi, about 47244 dots per metre, so the result does not depend on the printer or
    // screen.
    QImage scratch(1, 1, QImage::Format_ARGB32);
    const int per_metre = static_cast<int>(std::lround(nominal_dots_per_mm * 1000));
    scratch.setDotsPerMeterX(per_metre);
    scratch.setDotsPerMeterY(per_metre);
    QPainter painter(&scratch);
    // The page is given the full page size in dots, so text wraps at the same width as on paper.
    const page p{painter, nominal_dots_per_mm, page_mm().width() * nominal_dots_per_mm,
                 page_mm().height() * nominal_dots_per_mm};
    // paint returns device units; dividing by the dots per millimetre gives millimetres.
    return paint(p) / nominal_dots_per_mm;
}

QString whole(double count) {
    return decimals(count, 0);
}

QString money(const std::optional<std::int64_t>& fen) {
    return fen ? QString::fromStdString(money_text(*fen)) : QString("—");
}

QString board_size(double width_mm, double length_mm) {
    return QString("%1×%2").arg(decimals(width_mm, 1), decimals(length_mm, 1));
}

// A row per room, then their sums: what each room needs and its share.
std::vector<QStringList> rooms_rows(const home_job& job, const home_totals& totals, bool priced) {
    QStringList header{"房间",         "尺寸(米)", "地板(毫米)",     "铺法",
                       "面积(平方米)", "地板块数", "压边条长度(米)", "木工板(张)"};
    if (priced) {
        header << "份额(元)";
    }
    std::vector<QStringList> rows{header};
    double area = 0;
    double boards = 0;
    double trim = 0;
    double sheets = 0;
    // The share total becomes nullopt once any room has no share, and is then shown as "—".
    std::optional<std::int64_t> share = 0;
    for (std::size_t i = 0; i < job.rooms.size(); ++i) {
        const room_total& room = totals.rooms[i];
        const job_state& in = room.estimate;
        QStringList row{
            QString::fromStdString(job.rooms[i].name),
            QString("%1×%2").arg(decimals(in.room_length_m, 3), decimals(in.room_width_m, 3)),
            board_size(in.board_width_mm, in.board_length_mm),
            layout_caption(room),
            decimals(room.area_m2, 4),
            whole(room.boards),
            decimals(in.trim_length, 2),
            whole(in.sheet_count)};
        if (priced) {
            row << money(room.share_fen);
        }
        rows.push_back(row);
        area += room.area_m2;
        boards += room.boards;
        trim += in.trim_length;
        sheets += in.sheet_count;
        // Areas, boards, trim and sheets are summed as doubles and shown rounded only in the sums
        // row.
        share = share && room.share_fen ? fen_sum(*share, *room.share_fen) : std::nullopt;
    }
    QStringList sums{"合计",        QString(),         QString(),    QString(), decimals(area, 4),
                     whole(boards), decimals(trim, 2), whole(sheets)};
    if (priced) {
        sums << money(share);
    }
    rows.push_back(sums);
    return rows;
}

// A row per board size: what its rooms need together, and what is bought
// with the spare and in whole packs; then the total.
std::vector<QStringList> buying_rows(const home_totals& totals, const quote_terms& terms) {
    // With no price, the cost column is left out; with no pack size, the packs and left-over
    // columns are left out. The header and every row follow the same choice.
    const bool priced = terms.unit_price > 0;
    const bool packed = terms.pack_size > 0;
    QStringList header{"地板(毫米)", "房间数", "所需块数", "购买块数"};
    if (packed) {
        header << "包数"
               << "余料(块)";
    }
    header << "购买面积(平方米)";
    if (priced) {
        header << "金额(元)";
    }
    std::vector<QStringList> rows{header};
    double needed = 0;
    double bought = 0;
    double packs = 0;
    double left_over = 0;
    double area = 0;
    // Appends the bought columns in the header's order, so the size rows and the total row line
    // up.
    const auto buying = [&](QStringList row, double boards_bought, double packs_of, double left,
                            double bought_area, const QString& cost) {
        row << whole(boards_bought);
        if (packed) {
            row << whole(packs_of) << whole(left);
        }
        row << decimals(bought_area, 4);
        if (priced) {
            row << cost;
        }
        return row;
    };
    for (const board_size_total& size : totals.sizes) {
        const quote_line& q = size.quote;
        rows.push_back(buying({board_size(size.board_width_mm, size.board_length_mm),
                               QString::number(size.rooms.size()), whole(q.boards)},
                              q.boards_bought, q.packs.value_or(0), q.left_over.value_or(0),
                              q.bought_area_m2, cost_cell(q)));
        needed += q.boards;
        bought += q.boards_bought;
        packs += q.packs.value_or(0);
        left_over += q.left_over.value_or(0);
        area += q.bought_area_m2;
    }
    // The total counts all the job's rooms rather than summing each size's rooms, and takes its
    // cost from the home's total, not from the rows.
    rows.push_back(buying({"总计", QString::number(totals.rooms.size()), whole(needed)}, bought,
                          packs, left_over, area, money(totals.cost_fen)));
    return rows;
}

// What the bill's money is made of, and anything that kept a figure off it.
QStringList summary_notes(const home_totals& totals, const quote_terms& terms) {
    QStringList notes;
    // The split of the cost is only explained when there is a price and a cost.
    if (terms.unit_price > 0 && totals.cost_fen) {
        std::optional<std::int64_t> shares = 0;
        for (const room_total& room : totals.rooms) {
            shares = shares && room.share_fen ? fen_sum(*shares, *room.share_fen) : std::nullopt;
        }
        const bool counted_again =
            std::any_of(totals.sizes.begin(), totals.sizes.end(),
                        [](const board_size_total& size) { return size.counted_again > 0; });
        // The difference between the cost and the room shares is said to be the spare and whole
        // packs. When any size counted a shared board again, it is also said to be less the
        // duplicate shares.
        if (shares) {
            notes << QString("份额 = 地板块数 × 单块地板面积 × 单价。金额 %1 元 = 各房间份额 %2 元 "
                             "+ %3 %4 元。")
                         .arg(money(totals.cost_fen), money(shares),
                              counted_again ? "备用及整包、减去共用板重复计入的份额" : "备用及整包",
                              money(*totals.cost_fen - *shares));
        }
    }
    // Any size where sharing offcuts saved boards or counted a board in more than one room gets
    // its own note.
    for (const board_size_total& size : totals.sizes) {
        if (size.saved_by_sharing > 0 || size.counted_again > 0) {
            notes << QString("%1 毫米地板：省料铺法的房间共用余料，比各房间单独铺设少用 %2 块；"
                             "共用的板在用到它的每个房间都计入块数，房间合计因此多计 %3 块，"
                             "所需块数只计一次；共用的板见各房间裁切表中“第 N 块：”一行。")
                         .arg(board_size(size.board_width_mm, size.board_length_mm))
                         .arg(size.saved_by_sharing)
                         .arg(size.counted_again);
        }
    }
    if (totals.cost_beyond_limit) {
        notes << "金额超过 10 万亿元，无法精确到分，不予计价。";
    }
    return notes;
}

// The height of a note in millimetres, wrapped to the page.
double note_mm(const QString& note) {
    return measured_mm([&](const page& p) {
        // The same font and page width as when drawn, so the measured height matches.
        QTextLayout layout(note, sheet_font(summary_points), p.painter.device());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        double y = 0;
        // Each line takes the full page width, and the heights of the wrapped lines are summed.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(p.width);
            y += line.height();
        }
        layout.endLayout();
        return y;
    });
}

// The tables flowed down the summary's pages, each continued page repeating
// its table's header.
summary_layout lay_out_summary(const job_quote_request& request, const home_totals& totals,
                               const quote_terms& terms, double header_mm) {
    summary_layout layout;
    const double width = page_mm().width();
    // The price column makes nine columns instead of eight. The first four (room, size, board,
    // layout) are text and aligned left, the figures right.
    std::vector<Qt::Alignment> room_aligns(terms.unit_price > 0 ? 9 : 8, Qt::AlignRight);
    std::fill_n(room_aligns.begin(), 4, Qt::AlignLeft);
    layout.rooms = lay_out_table(rooms_rows(request.job, totals, terms.unit_price > 0), room_aligns,
                                 width, summary_points, 0);
    const std::vector<QStringList> buying = buying_rows(totals, terms);
    std::vector<Qt::Alignment> buying_aligns(static_cast<std::size_t>(buying[0].size()),
                                             Qt::AlignRight);
    buying_aligns[0] = Qt::AlignLeft;
    layout.buying = lay_out_table(buying, buying_aligns, width, summary_points);
    // The last row, the total, is highlighted.
    layout.buying.highlighted_row = static_cast<int>(buying.size()) - 1;
    layout.notes = summary_notes(totals, terms);

    // All positions here are in millimetres from the page's top. The bottom stops 2 mm above the
    // footer.
    const double bottom = page_mm().height() - footer_mm - 2;
    double y = header_mm;
    layout.pages.emplace_back();
    const auto new_page = [&] {
        layout.pages.emplace_back();
        y = continued_top_mm;
    };
    const sheet_pages::laid_table* tables[] = {&layout.rooms, &layout.buying};
    for (int t = 0; t < 2; ++t) {
        const sheet_pages::laid_table& table = *tables[t];
        const std::size_t rows = table.row_mm.size();
        // Both tables have a header row and a sums row, so row_mm[1] exists. A table starts on a
        // new page unless its caption, header and first row fit.
        if (y + caption_mm + table.row_mm[0] + table.row_mm[1] > bottom) {
            new_page();
        }
        y += caption_mm;
        for (std::size_t first = 1; first < rows;) {
            // Every slice starts with the header's height because each page repeats it. Row 0 is
            // the header, so slices run from row 1.
            double height = table.row_mm[0];
            std::size_t last = first;
            // At least one row a page, however tall.
            while (last < rows && (last == first || y + height + table.row_mm[last] <= bottom)) {
                height += table.row_mm[last++];
            }
            // A slice is the table with its rows [first, last) on the current page.
            layout.pages.back().push_back({t, first, last});
            y += height;
            first = last;
            if (first < rows) {
                new_page();
            }
        }
        y += table_gap_mm;
    }
    double notes = 0;
    for (const QString& note : layout.notes) {
        notes += note_mm(note);
    }
    // The notes are kept together on one page: if all of them do not fit below the tables, they go
    // to a new page, which is then the last one.
    if (notes > 0 && y + notes > bottom) {
        new_page();
    }
    // The notes always go on the last page.
    layout.notes_page = static_cast<int>(layout.pages.size()) - 1;
    return layout;
}

// Summary page index (from 0), its tables at the places the layout gave them.
void draw_summary_page(const page& p, const job_quote_request& request, const job_figures& figures,
                       const quote_request& details, double header_mm, int index) {
    const summary_layout& layout = figures.layout;
    // Later pages start below their "continued" title, at the same continued_top_mm the layout
    // used.
    double y = continued_top_mm;
    if (index == 0) {
        draw_summary_header(p, request, details, figures.summary_pages);
        y = header_mm;
    } else {
        p.text(QRectF(0, 0, p.width, p.mm(continued_top_mm - 2)), QString("全屋汇总（续）"),
               sheet_font(12, true), Qt::AlignCenter);
    }
    const sheet_pages::laid_table* tables[] = {&layout.rooms, &layout.buying};
    const QString captions[] = {"各房间用料（每个房间按其铺法计）",
                                "购买（按地板规格合计，备用和整包一并计算）"};
    for (const summary_layout::slice& slice : layout.pages[static_cast<std::size_t>(index)]) {
        // Only a table's first slice starts at row 1, so its caption is drawn once, on that page.
        if (slice.first == 1) {
            p.text(QRectF(0, p.mm(y), p.width, p.mm(caption_mm - 1)), captions[slice.table],
                   sheet_font(10.5, true), Qt::AlignLeft | Qt::AlignBottom);
            y += caption_mm;
        }
        // The same gap as in the layout follows each slice, so the positions match those the
        // layout gave.
        y = draw_laid_table(p, y, *tables[slice.table], slice.first, slice.last) + table_gap_mm;
    }
    if (index == layout.notes_page) {
        for (const QString& note : layout.notes) {
            // paragraph returns device units; dividing by per_mm keeps y in millimetres.
            y += p.paragraph({0, p.mm(y)}, p.width, note, sheet_font(summary_points)) / p.per_mm;
        }
    }
}

double header_mm_of(const job_quote_request& request, const quote_request& details) {
    // The header is measured with 1 summary page because the count depends on the layout that
    // needs this height. It is measured at the nominal resolution like the rest of the layout.
    return measured_mm([&](const page& p) { return draw_summary_header(p, request, details, 1); });
}

} // namespace

quote_request room_request(const job_quote_request& request, const terms_read& terms,
                           std::size_t room) {
    quote_request one = details_of(request, terms);
    one.inputs = inputs_of(request.job.rooms[room]);
    // Any layout other than saving is drawn as drawn.
    one.layout = request.job.rooms[room].layout == room_layout::saving ? layout_kind::saving
                                                                       : layout_kind::drawn;
    one.shape = outline_of(request.job.rooms[room]);
    return one;
}

std::optional<job_figures> job_figures_of(const job_quote_request& request,
                                          const std::function<bool(std::size_t)>& going) {
    const terms_read terms = terms_of(request.job);
    job_figures figures;
    // One saving_plans serves all rooms, so rooms with equal keys lay their saving layout once.
    saving_plans plans(terms.rules);
    const std::function<std::shared_ptr<const quote_figures>(std::size_t)> make =
        [&](std::size_t i) {
            return std::make_shared<const quote_figures>(
                sheet_pages::figures_of(room_request(request, terms, i), true, &plans));
        };
    // When no rooms come back, the whole job is given up and nullopt returned.
    auto rooms = for_each_different_room(request.job, make, going);
    if (!rooms) {
        return std::nullopt;
    }
    figures.rooms = std::move(*rooms);
    std::vector<pattern_table> tables;
    for (const auto& room : figures.rooms) {
        tables.push_back(room->table);
    }
    // Offcuts are shared across rooms by changing the copied tables. Rooms whose saving table is
    // now in the home are refigured from that table, and the others keep their figures.
    share_offcuts_of(request.job, tables, terms);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (tables[i].saving && tables[i].saving->in_home) {
            figures.rooms[i] = std::make_shared<const quote_figures>(
                sheet_pages::in_home(*figures.rooms[i], tables[i], true));
        }
    }
    // The totals come from the tables after sharing, so boards saved by sharing are counted.
    figures.totals = totals_of(request.job, tables);
    figures.summary = job_summary_table(request.job, figures.totals);
    figures.layout = lay_out_summary(request, figures.totals, terms.terms,
                                     header_mm_of(request, details_of(request, terms)));
    figures.summary_pages = static_cast<int>(figures.layout.pages.size());
    // The summary pages come first, followed by each room's pages in room order.
    figures.pages = figures.summary_pages;
    for (const auto& room : figures.rooms) {
        figures.pages += room->pages;
    }
    return figures;
}

sheet_document job_document(const job_quote_request& request,
                            std::shared_ptr<const job_figures> figures) {
    const terms_read terms = terms_of(request.job);
    const quote_request details = details_of(request, terms);
    const double header_mm = header_mm_of(request, details);
    // Page numbers after the summary: the room and its page at each.
    std::vector<std::pair<std::size_t, int>> room_pages;
    for (std::size_t i = 0; i < figures->rooms.size(); ++i) {
        for (int k = 0; k < figures->rooms[i]->pages; ++k) {
            room_pages.emplace_back(i, k);
        }
    }
    const int pages = figures->pages;
    return {"全屋地板用量报价单", pages,
            [request, figures = std::move(figures), terms, details, header_mm,
             room_pages = std::move(room_pages)](const page& p, int number) {
                // Page numbers start at 1, and the summary page index starts at 0.
                if (number <= figures->summary_pages) {
                    draw_summary_page(p, request, *figures, details, header_mm, number - 1);
                    return;
                }
                const auto [room, index] =
                    room_pages[static_cast<std::size_t>(number - figures->summary_pages - 1)];
                const QString heading =
                    QString("房间 %1/%2：%3")
                        .arg(room + 1)
                        .arg(request.job.rooms.size())
                        .arg(QString::fromStdString(request.job.rooms[room].name));
                // Each room's page is drawn from its own request and its figures after sharing.
                draw_room_page(p, room_request(request, terms, room), *figures->rooms[room], index,
                               heading);
            }};
}

std::optional<sheet_failure> paint_job_sheet(QPagedPaintDevice& device,
                                             const job_quote_request& request) {
    // The figures are worked out in full before any page is painted.
    return paint_document(
        device, job_document(request, std::make_shared<job_figures>(*job_figures_of(request))));
}

std::optional<sheet_failure> write_job_pdf(const QString& path, const job_quote_request& request) {
    // The same document as for painting, written as a PDF to the path.
    return write_document_pdf(
        path, job_document(request, std::make_shared<job_figures>(*job_figures_of(request))));
}
