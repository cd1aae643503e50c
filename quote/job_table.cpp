// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "quote/job_table.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/pattern_names.h"

namespace {

// Every count cell in the summary (boards, sheets, packs, boards left over) goes through here, so
// they all print with no decimal places.
QString whole(double count) {
    return decimals(count, 0);
}

// Width comes before length, each to one decimal place. A room's row and the total row of its
// board size print the board the same way, so the two can be matched by eye.
QString board_size(double width_mm, double length_mm) {
    return QString("%1×%2").arg(decimals(width_mm, 1), decimals(length_mm, 1));
}

// An absent value becomes JSON null rather than 0, so a missing pack count cannot be read as zero
// packs.
QJsonValue optional_number(const std::optional<double>& value, int places) {
    return value ? QJsonValue(rounded(*value, places)) : QJsonValue(QJsonValue::Null);
}

// The sums over some of the rooms.
struct room_sums {
    double area = 0;
    double boards = 0;
    double trim = 0;
    double sheets = 0;
    // This starts engaged at 0, so a sum over no rooms prices at nothing. It becomes nullopt as
    // soon as one room added has no share, and it stays nullopt.
    std::optional<std::int64_t> share_fen = 0;
    // Adds one room's need to the running sums. The area, boards, trim and sheets always add up;
    // the cost share only does while every room so far has one.
    void add(const room_total& room) {
        area += room.area_m2;
        boards += room.boards;
        trim += room.estimate.trim_length;
        sheets += room.estimate.sheet_count;
        // The condition needs both values present, so once either is missing the sum stays nullopt
        // for every later room too.
        share_fen =
            share_fen && room.share_fen ? fen_sum(*share_fen, *room.share_fen) : std::nullopt;
    }
    // Boards shared by several rooms, counted in each, are needed once.
    void once(const board_size_total& size) {
        // Subtracts the boards counted in more than one room, and each such board's area in m².
        // For example, 3 boards of 90×600 mm take off 3 × 54000 / 1e6 = 0.162 m².
        const double again = static_cast<double>(size.counted_again);
        boards -= again;
        area -= again * size.board_width_mm * size.board_length_mm / 1e6;
    }
};

// An unknown share prints as a dash rather than as zero.
QString money(const std::optional<std::int64_t>& fen) {
    return fen ? QString::fromStdString(money_text(*fen)) : QString("—");
}

} // namespace

// The saving layout has its own caption. Any other layout is named by its pattern, looked up at
// pattern − 1, so patterns count from 1. The direction's caption always comes first.
QString layout_caption(const room_total& room) {
    const job_state& in = room.estimate;
    const std::string_view how = room.layout == layout_kind::saving
                                     ? saving_caption
                                     : pattern_captions[static_cast<std::size_t>(in.pattern - 1)];
    return QString::fromUtf8(direction_captions[in.direction]) + " " + QString::fromUtf8(how);
}

result_table job_summary_table(const home_job& job, const home_totals& totals) {
    const quote_terms terms = terms_of(job).terms;
    // Both switches decide the header's optional columns here and the matching cells below. The
    // header and the rows must keep the same order, or the cells fall under the wrong headings.
    const bool priced = terms.unit_price > 0;
    const bool packed = terms.pack_size > 0;
    result_table out;
    out.header = QStringList{"房间",         "房间尺寸(米)", "地板(毫米)",     "铺法",
                             "面积(平方米)", "地板块数",     "压边条长度(米)", "木工板(张)"};
    if (priced) {
        out.header << "份额(元)";
    }
    out.header << "购买块数";
    if (packed) {
        out.header << "包数"
                   << "余料(块)";
    }
    out.header << "购买面积(平方米)";
    if (priced) {
        out.header << "金额(元)";
    }
    // The need columns after the four text columns: area, boards, trim, sheets, then the share
    // when priced.
    const auto quantities = [&](const room_sums& sums) {
        QStringList cells{decimals(sums.area, 4), whole(sums.boards), decimals(sums.trim, 2),
                          whole(sums.sheets)};
        if (priced) {
            cells << money(sums.share_fen);
        }
        return cells;
    };
    // Room rows use totals.rooms in job.rooms' order, so totals must hold at least one entry per
    // room.
    for (std::size_t i = 0; i < job.rooms.size(); ++i) {
        const room_total& room = totals.rooms[i];
        const job_state& in = room.estimate;
        room_sums sums;
        sums.add(room);
        QStringList row{
            QString::fromStdString(job.rooms[i].name),
            QString("%1×%2").arg(decimals(in.room_length_m, 3), decimals(in.room_width_m, 3)),
            board_size(in.board_width_mm, in.board_length_mm), layout_caption(room)};
        row << quantities(sums);
        // A room row fills only the need columns. The buying columns are padded with empty cells
        // so every row is as wide as the header.
        while (row.size() < out.header.size()) {
            row << QString();
        }
        out.rows.push_back(row);
    }
    // Fills the buying columns in header order: boards bought, then packs and left over only when
    // packed, then the area bought, then the cost when priced.
    const auto add_quote = [&](QStringList& row, const quote_line& quote) {
        row << whole(quote.boards_bought);
        if (packed) {
            // A missing pack figure prints as 0 here, where the JSON gives null.
            row << whole(quote.packs.value_or(0)) << whole(quote.left_over.value_or(0));
        }
        row << decimals(quote.bought_area_m2, 4);
        if (priced) {
            row << cost_cell(quote);
        }
    };
    // The grand sums are built from each size's rooms. Each size's boards counted again are taken
    // off both here and in that size's own row.
    room_sums all;
    quote_line bought; // the sizes' quotes added up
    for (const board_size_total& size : totals.sizes) {
        room_sums sums;
        for (const std::size_t i : size.rooms) {
            sums.add(totals.rooms[i]);
            all.add(totals.rooms[i]);
        }
        sums.once(size);
        all.once(size);
        bought.boards_bought += size.quote.boards_bought;
        bought.bought_area_m2 += size.quote.bought_area_m2;
        // Packs and left over are summed even when the job is not sold in packs; those cells only
        // show when packed.
        bought.packs = bought.packs.value_or(0) + size.quote.packs.value_or(0);
        bought.left_over = bought.left_over.value_or(0) + size.quote.left_over.value_or(0);
        QStringList row{"合计", QString(), board_size(size.board_width_mm, size.board_length_mm),
                        QString()};
        row << quantities(sums);
        add_quote(row, size.quote);
        out.rows.push_back(row);
    }
    // The cost and its beyond-limit flag come from totals rather than the sum of the sizes' costs,
    // so the grand total shows the figure worked out for the whole job.
    bought.cost_fen = totals.cost_fen;
    bought.cost_beyond_limit = totals.cost_beyond_limit;
    QStringList row{"总计", QString(), QString(), QString()};
    row << quantities(all);
    add_quote(row, bought);
    // rows does not hold the header, so this index counts from the first data row. draw_results
    // adds 1 because it puts the header at row 0.
    out.current_row = static_cast<int>(out.rows.size());
    out.rows.push_back(row);
    return out;
}

// tables and job.rooms are taken in step by index: there must be one non-null table per room.
QByteArray job_json(const home_job& job, const std::vector<const pattern_table*>& tables,
                    const home_totals& totals) {
    const terms_read read = terms_of(job);
    const quote_terms& terms = read.terms;
    QJsonObject terms_object{{"pack_size", static_cast<qint64>(terms.pack_size)},
                             {"spare_percent", terms.spare_percent},
                             {"unit_price", terms.unit_price}};
    const fitter_rules& rules = read.rules;
    for (const rule_info& rule : fitter_rule_table) {
        // Each fitter rule is read through its member pointer and written under its key with an
        // "_mm" suffix.
        terms_object.insert(QString(rule.key) + "_mm", rules.*rule.field);
    }
    QJsonArray rooms;
    for (std::size_t i = 0; i < job.rooms.size(); ++i) {
        rooms.append(QJsonObject{{"name", QString::fromStdString(job.rooms[i].name)},
                                 {"quote", json_object(*tables[i])}});
    }
    QJsonArray by_board;
    for (const board_size_total& size : totals.sizes) {
        const quote_line& quote = size.quote;
        // One object per board size, in totals.sizes' order. counted_again and saved_by_sharing
        // are written as integers.
        by_board.append(
            QJsonObject{{"board_width_mm", size.board_width_mm},
                        {"board_length_mm", size.board_length_mm},
                        {"boards", quote.boards},
                        {"counted_again", static_cast<qint64>(size.counted_again)},
                        {"saved_by_sharing", static_cast<qint64>(size.saved_by_sharing)},
                        {"boards_bought", quote.boards_bought},
                        {"packs", optional_number(quote.packs, 0)},
                        {"left_over", optional_number(quote.left_over, 0)},
                        {"bought_area_m2", rounded(quote.bought_area_m2, 4)},
                        {"cost", cost_json(quote.cost_fen)}});
    }
    // "format" lets a reader of this JSON tell which layout of keys it holds.
    const QJsonObject document{
        {"format", 1},
        {"job_name", QString::fromStdString(job.name)},
        {"terms", terms_object},
        {"rooms", rooms},
        {"totals", QJsonObject{{"floor_area_m2", rounded(totals.floor_area, 4)},
                               {"trim_m", rounded(totals.trim_length, 2)},
                               {"sheets", totals.sheet_count},
                               {"by_board", by_board},
                               {"cost", cost_json(totals.cost_fen)}}},
    };
    // The JSON is indented so the command line's output can be read as it stands.
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}
