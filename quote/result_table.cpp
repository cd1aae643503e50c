// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "quote/result_table.h"

#include "core/result_texts.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "core/number_text.h"

namespace {

// The cast truncates toward zero, so 12.7 gives "12"; counts reach here as whole numbers already.
QString whole_number(double count) {
    return QString::number(static_cast<qint64>(count));
}

// Columns a terminal gives a character: two for the wide East Asian forms.
int columns_of(const QString& text) {
    int columns = 0;
    for (const uint c : text.toUcs4()) {
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                          (c >= 0xFFE0 && c <= 0xFFE6);
        columns += wide ? 2 : 1;
    }
    return columns;
}

// Quoted where a reader would otherwise split or trim it: the grid's texts
// begin with a space that is part of them.
QString csv_field(QString field) {
    // Inner quotes are doubled before the field is wrapped. For example, " 1,2" becomes "\" 1,2\""
    // and a"b becomes "a""b"; a field with none of these characters passes through unchanged.
    if (field.contains(QRegularExpression("[,\"\r\n]")) || field.startsWith(' ') ||
        field.endsWith(' ')) {
        field.replace("\"", "\"\"");
        return "\"" + field + "\"";
    }
    return field;
}

// An absent value becomes JSON null rather than a zero, so a reader can tell "not sold in packs"
// from none.
QJsonValue optional_number(const std::optional<double>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

// A known cost wins. Without one, the dash shows only when the cost went past what can be given
// exactly; an unpriced quote leaves the cell empty.
QString cost_cell(const quote_line& quote) {
    if (quote.cost_fen) {
        return QString::fromStdString(money_text(*quote.cost_fen));
    }
    return quote.cost_beyond_limit ? QString("—") : QString();
}

// JSON carries yuan, not fen, so a program reads the same amount the cell shows.
QJsonValue cost_json(const std::optional<std::int64_t>& fen) {
    return fen ? QJsonValue(yuan_of(*fen)) : QJsonValue(QJsonValue::Null);
}

namespace {

// The header's line, then each row's.
template <class Line> QString lines_of(const result_table& table, Line line) {
    // Each line returned by line must carry its own ending; nothing is added between rows here.
    QString text = line(table.header);
    for (const QStringList& row : table.rows) {
        text += line(row);
    }
    return text;
}

} // namespace

// Trailing zeros are stripped only when the text has a point, so whole numbers such as "100" from
// zero places keep their zeros. With 4 places, 21.85 gives "21.8500" then "21.85", and 11 gives
// "11.0000" then "11".
QString decimals(double value, int places) {
    QString text = QString::number(value, 'f', places);
    if (text.contains('.')) {
        while (text.endsWith('0')) {
            text.chop(1);
        }
        if (text.endsWith('.')) {
            text.chop(1);
        }
    }
    return text;
}

// Going through the text makes the JSON number equal to what the grid prints, not to a separate
// rounding.
double rounded(double value, int places) {
    return decimals(value, places).toDouble();
}

result_table result_table_of(const pattern_table& table, const quote_terms& terms,
                             table_cells cells, table_columns columns) {
    // Buying columns in the header follow the terms. Packs appear only when pack_size is above 0,
    // and cost only when unit_price is above 0. The cells each row adds are decided separately
    // from the quote itself.
    const bool numbers = cells == table_cells::numbers;
    const bool buying = columns == table_columns::buying;
    result_table out;
    out.header = QStringList{"选用", "错缝方式"};
    for (const std::string_view header : result_headers) {
        out.header << QString::fromUtf8(header);
    }
    out.header << "按图用料";
    if (buying) {
        out.header << "购买块数";
        if (terms.pack_size > 0) {
            out.header << "包数"
                       << "余料(块)";
        }
        out.header << "购买面积(平方米)";
        if (terms.unit_price > 0) {
            out.header << "金额(元)";
        }
    }
    const auto add_quote = [&](QStringList& row, const quote_line& quote) {
        if (!buying) {
            return;
        }
        row << whole_number(quote.boards_bought);
        if (quote.packs) {
            row << whole_number(*quote.packs) << whole_number(*quote.left_over);
        }
        row << decimals(quote.bought_area_m2, 4);
        if (terms.unit_price > 0) {
            row << cost_cell(quote);
        }
    };
    // The saving row is marked only when the saving layout is chosen and one was worked out.
    // Otherwise the pattern row matching the inputs' pattern gets the mark.
    const bool saving_chosen = table.layout == layout_kind::saving && table.saving;
    const auto add_row = [&](bool chosen, std::string_view caption, const job_state& job,
                             double plan_need, const quote_line& quote) {
        if (chosen) {
            // The index is taken before the push, so it is the position this row is about to fill.
            out.current_row = static_cast<int>(out.rows.size());
        }
        QStringList line{chosen ? "●" : "", QString::fromUtf8(caption)};
        // Numbers mode writes the job's raw figures: areas to 4 places and trim to 2. Texts mode
        // tidies the texts the result grid shows.
        if (numbers) {
            line << decimals(job.floor_area, 4) << whole_number(job.board_count)
                 << decimals(job.utilisation, 4) << decimals(job.trim_length, 2)
                 << whole_number(job.sheet_count);
        } else {
            for (const std::string& text : result_texts(job)) {
                line << QString::fromStdString(tidy_text(text));
            }
        }
        line << whole_number(plan_need);
        add_quote(line, quote);
        out.rows.push_back(line);
    };
    // Patterns are numbered from 1, so each is looked up at index pattern - 1 in both rows and
    // captions.
    for (const int pattern : window_row_order) {
        const pattern_estimate& row = table.rows[static_cast<std::size_t>(pattern - 1)];
        add_row(!saving_chosen && row.pattern == table.inputs.pattern,
                pattern_captions[static_cast<std::size_t>(pattern - 1)], row.job, row.plan_need,
                row.quote);
    }
    if (table.saving) {
        // The saving layout has no separate drawn plan, so its own board count stands in the
        // plan's column.
        add_row(saving_chosen, saving_caption, table.saving->job, table.saving->job.board_count,
                table.saving->quote);
    }
    return out;
}

QString tab_separated(const result_table& table) {
    return lines_of(table, [](const QStringList& row) { return row.join('\t') + '\n'; });
}

QString aligned_text(const result_table& table) {
    // Widths are sized by the header's cell count, and every row is measured against those same
    // columns.
    std::vector<int> widths(static_cast<std::size_t>(table.header.size()), 0);
    const auto measure = [&](const QStringList& row) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            auto& width = widths[static_cast<std::size_t>(i)];
            width = std::max(width, columns_of(row[i]));
        }
    };
    measure(table.header);
    std::ranges::for_each(table.rows, measure);

    const auto line = [&](const QStringList& row) {
        QString text;
        for (qsizetype i = 0; i < row.size(); ++i) {
            // Padding is counted in terminal columns, so a cell of wide characters gets fewer
            // spaces than its character count suggests. Two spaces separate columns, and none
            // follow the last cell.
            const int pad = widths[static_cast<std::size_t>(i)] - columns_of(row[i]);
            text += row[i] + (i + 1 < row.size() ? QString(pad + 2, ' ') : QString());
        }
        // Rows whose last cells are empty end where their text does.
        while (text.endsWith(' ')) {
            text.chop(1);
        }
        return text + '\n';
    };
    return lines_of(table, line);
}

QString csv(const result_table& table) {
    return lines_of(table, [](const QStringList& row) {
        QStringList fields;
        for (const QString& field : row) {
            fields << csv_field(field);
        }
        return fields.join(',') + '\n';
    });
}

// Only the current row gets a background. Every cell is escaped, so texts containing < or & show
// as written.
QString html(const result_table& table) {
    QString text = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr>";
    for (const QString& cell : table.header) {
        text += "<th>" + cell.toHtmlEscaped() + "</th>";
    }
    text += "</tr>\n";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const bool current = static_cast<int>(r) == table.current_row;
        text += current ? "<tr style=\"background-color:#c8ff64\">" : "<tr>";
        for (const QString& cell : table.rows[r]) {
            // Spaces kept, as the grid shows them.
            text += "<td style=\"white-space:pre\">" + cell.toHtmlEscaped() + "</td>";
        }
        text += "</tr>\n";
    }
    return text + "</table>\n";
}

QByteArray json(const pattern_table& table) {
    return QJsonDocument(json_object(table)).toJson(QJsonDocument::Indented);
}

// Rows go out in table.rows order, not the window's order, and the saving layout comes last. Its
// texts are null and its plan_need is its board count.
QJsonObject json_object(const pattern_table& table) {
    const job_state& in = table.inputs;
    const auto object = [](const QString& pattern, const QJsonValue& texts, const job_state& job,
                           double plan_need, const quote_line& quote) {
        return QJsonObject{
            {"pattern", pattern},
            {"texts", texts},
            {"floor_area_m2", rounded(job.floor_area, 4)},
            {"board_count", job.board_count},
            {"utilisation", rounded(job.utilisation, 4)},
            {"trim_m", rounded(job.trim_length, 2)},
            {"sheets", job.sheet_count},
            {"plan_need", plan_need},
            {"boards_bought", quote.boards_bought},
            {"bought_area_m2", rounded(quote.bought_area_m2, 4)},
            {"packs", optional_number(quote.packs)},
            {"left_over", optional_number(quote.left_over)},
            {"cost", cost_json(quote.cost_fen)},
        };
    };
    QJsonArray patterns;
    for (const pattern_estimate& row : table.rows) {
        QJsonArray texts;
        for (const std::string& text : row.texts) {
            texts.append(QString::fromStdString(text));
        }
        patterns.append(
            object(QString::fromUtf8(pattern_keys[static_cast<std::size_t>(row.pattern - 1)]),
                   texts, row.job, row.plan_need, row.quote));
    }
    if (table.saving) {
        const saving_estimate& saving = *table.saving;
        patterns.append(
            object("saving", QJsonValue::Null, saving.job, saving.job.board_count, saving.quote));
    }
    // Inputs are given by their own names; direction and patterns are given as keys.
    return QJsonObject{
        {"inputs", QJsonObject{{"board_width_mm", in.board_width_mm},
                               {"board_length_mm", in.board_length_mm},
                               {"room_length_m", in.room_length_m},
                               {"room_width_m", in.room_width_m},
                               {"doors", in.door_count}}},
        {"direction", QString::fromUtf8(direction_keys[in.direction])},
        {"current_pattern",
         QString::fromUtf8(pattern_keys[static_cast<std::size_t>(in.pattern - 1)])},
        {"chosen", QString::fromUtf8(chosen_key(table))},
        {"patterns", patterns},
    };
}
