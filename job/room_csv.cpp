// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "job/room_csv.h"

#include <algorithm>
#include <array>
#include <optional>

#include "job/job_text.h"

namespace {

// The room keys a header may name, in the same order as column_keys, so a column's value indexes
// its key; column_count sizes that array and is no key.
enum column {
    name,
    room_length,
    room_width,
    doors,
    board_width,
    board_length,
    direction,
    pattern,
    layout,
    outline_corners,
    column_count
};
constexpr std::array<std::string_view, column_count> column_keys{
    "name",         "room_length", "room_width", "doors",  "board_width",
    "board_length", "direction",   "pattern",    "layout", "outline"};

// A refused line: the first line of its record, counted from 1, and the reason in English and in
// Chinese.
struct bad_line {
    std::size_t line;
    std::string english;
    std::string chinese;
};

struct record {
    std::vector<std::string> fields;
    std::size_t line = 0; // where it starts, from 1
};

// Strips only spaces and tabs at both ends; a text of nothing else gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits the bytes into records of fields, keeping the byte position and the line number; it views
// the bytes, which must outlive it. The separator must be set before the first record is read,
// since every field ends at it.
class csv_reader {
  public:
    explicit csv_reader(std::string_view bytes) : bytes_(bytes) {}

    void set_separator(char separator) { separator_ = separator; }
    char separator() const { return separator_; }

    // The first separator outside quotes on the header's line, or a comma.
    char header_separator() const {
        // Scans from the first non-blank byte at the current position, flipping on each quote so
        // separators inside a quoted cell are passed over; a header line such as name;room_length
        // gives ';'.
        bool quoted = false;
        const auto header = bytes_.find_first_not_of(" \t\r\n", pos_);
        for (std::size_t i = header; i < bytes_.size(); ++i) {
            const char c = bytes_[i];
            if (c == '"') {
                quoted = !quoted;
            } else if (!quoted && (c == ',' || c == ';')) {
                return c;
            } else if (!quoted && c == '\n') {
                break;
            }
        }
        return ',';
    }

    // The next record with a cell that is not blank; nullopt at the end.
    std::variant<std::optional<record>, bad_line> next() {
        while (pos_ < bytes_.size()) {
            auto read = one_record();
            if (std::holds_alternative<bad_line>(read)) {
                return std::get<bad_line>(read);
            }
            record& r = std::get<record>(read);
            // Spreadsheets end their exports with rows of empty cells.
            const bool blank = std::all_of(r.fields.begin(), r.fields.end(),
                                           [](const std::string& f) { return trimmed(f).empty(); });
            // A line of separators only, such as ",,,", reads as four empty fields and is skipped
            // here.
            if (!blank) {
                return std::optional<record>(std::move(r));
            }
        }
        return std::optional<record>();
    }

  private:
    bool at_end() const { return pos_ == bytes_.size(); }
    bool at(char c) const { return !at_end() && bytes_[pos_] == c; }
    bool at_crlf() const {
        return at('\r') && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n';
    }

    std::variant<record, bad_line> one_record() {
        record r;
        r.line = line_;
        for (;;) {
            std::string field;
            // A field opening with a quote runs to the next lone quote; a doubled quote reads as
            // one, the second being skipped before the first is kept, and line feeds inside count
            // toward line_ so later records' lines stay right.
            if (at('"')) {
                ++pos_;
                for (;;) {
                    if (at_end()) {
                        // The refusal names the line the record began on, not where the bytes ran
                        // out.
                        return bad_line{r.line, "a quote is never closed", "引号没有闭合"};
                    }
                    const char c = bytes_[pos_++];
                    if (c == '"') {
                        if (!at('"')) {
                            break;
                        }
                        ++pos_;
                    } else if (c == '\n') {
                        ++line_;
                    }
                    field += c;
                }
                // A carriage return right after the closing quote is stepped over so the following
                // line feed ends the record.
                if (at_crlf()) {
                    ++pos_;
                }
                // For example "a"b is refused; only a separator, a line end or the end of the
                // bytes may follow a closing quote.
                if (!at_end() && !at(separator_) && !at('\n')) {
                    return bad_line{r.line, "text follows a closing quote", "引号后面还有文字"};
                }
            } else {
                // An unquoted field runs to the separator or line end; a CRLF's carriage return is
                // left out, while a lone carriage return stays in the field.
                while (!at_end() && !at(separator_) && !at('\n') && !at_crlf()) {
                    field += bytes_[pos_++];
                }
                if (at_crlf()) {
                    ++pos_;
                }
            }
            r.fields.push_back(std::move(field));
            // After a separator another field always follows, so a,b, gives three fields, the last
            // empty.
            if (at(separator_)) {
                ++pos_;
                continue;
            }
            // At the end of the bytes the record ends with no line feed to consume.
            if (at('\n')) {
                ++pos_;
                ++line_;
            }
            return r;
        }
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    char separator_ = ',';
};

// Which room key each column holds.
std::variant<std::vector<column>, bad_line> header_columns(const record& header) {
    // Each header cell, trimmed, must equal one of column_keys exactly; an unknown or repeated key
    // refuses the header, naming its column from 1, so name,doors,name is refused at column 3.
    std::vector<column> columns;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const auto key =
            std::find(column_keys.begin(), column_keys.end(), trimmed(header.fields[i]));
        const std::string number = std::to_string(i + 1);
        if (key == column_keys.end()) {
            return bad_line{header.line, "column " + number + " of the header is not a room key",
                            "表头第 " + number + " 列不是房间的字段名"};
        }
        const auto c = static_cast<column>(key - column_keys.begin());
        if (std::find(columns.begin(), columns.end(), c) != columns.end()) {
            return bad_line{header.line,
                            "column " + number + " of the header repeats " + std::string(*key),
                            "表头第 " + number + " 列重复了 " + std::string(*key)};
        }
        columns.push_back(c);
    }
    return columns;
}

// The room value a number column holds.
std::optional<room_value> value_of(column c) {
    // Only the five number columns have a room value; the caller dereferences the result just for
    // those.
    switch (c) {
    case room_length:
        return room_value::room_length;
    case room_width:
        return room_value::room_width;
    case doors:
        return room_value::doors;
    case board_width:
        return room_value::board_width;
    case board_length:
        return room_value::board_length;
    default:
        return std::nullopt;
    }
}

std::variant<job_room, bad_line> room_of_row(const record& row, const std::vector<column>& columns,
                                             char decimal_mark) {
    // A row with more or fewer fields than the header is refused before any cell is read.
    if (row.fields.size() != columns.size()) {
        const std::string has = std::to_string(row.fields.size());
        const std::string wants = std::to_string(columns.size());
        return bad_line{row.line, "the row has " + has + " fields, the header " + wants,
                        "这一行有 " + has + " 项，表头有 " + wants + " 项"};
    }
    // Direction, pattern, layout, door and board cells left blank keep the values of
    // opening_room(""), which each row starts from.
    job_room room = opening_room("");
    // The name first, for the refusal of any other cell.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // A name too long is not taken here, so the messages stay unnamed; the main loop below
        // refuses it.
        if (columns[i] == name && fits_room_name(row.fields[i])) {
            room.name = row.fields[i];
        }
    }
    const std::string who = room.name.empty() ? std::string() : "room (" + room.name + "): ";
    const std::string chinese_who =
        room.name.empty() ? std::string() : "房间“" + room.name + "”的 ";
    // The outline next: where there is one it gives the size, whose cells
    // are then not read.
    const auto has = [&](column c) {
        return std::find(columns.begin(), columns.end(), c) != columns.end();
    };
    // A non-blank outline cell is read with read_outline, and its refusal is passed on under the
    // room's name; set_outline keeps the trimmed text.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string_view corners = trimmed(row.fields[i]);
        if (columns[i] != outline_corners || corners.empty()) {
            continue;
        }
        const auto read = read_outline(corners);
        if (const auto* refused = std::get_if<outline_refusal>(&read)) {
            return bad_line{row.line, who + "outline: " + refused->english,
                            chinese_who + "outline：" + refused->chinese};
        }
        set_outline(room, std::string(corners), std::get<outline>(read));
    }
    // The file-level check lets size columns go missing when there is an outline column; a row
    // whose outline cell is blank still needs both, so that case is refused here.
    for (const column size : {room_length, room_width}) {
        if (room.outline.empty() && !has(size)) {
            const std::string key(column_keys[size]);
            return bad_line{row.line, who + "no outline, and the header has no " + key + " column",
                            chinese_who + "没有轮廓，表头也没有 " + key + " 列"};
        }
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string& cell = row.fields[i];
        const std::string_view key = column_keys[columns[i]];
        // Every cell must be UTF-8 before it is used, the name included.
        if (!utf8_characters(cell)) {
            return bad_line{row.line, std::string(key) + " is not UTF-8",
                            std::string(key) + " 不是 UTF-8 文字"};
        }
        const auto word = trimmed(cell);
        const auto refused_word = [&](std::string_view words) {
            return bad_line{row.line, std::string(key) + " must be " + std::string(words),
                            std::string(key) + " 只能是 " + std::string(words)};
        };
        switch (columns[i]) {
        case name:
            if (!fits_room_name(cell)) {
                return bad_line{row.line, "the name is longer than 100 characters",
                                "房间名称超过 100 个字"};
            }
            room.name = cell;
            break;
        case room_length:
        case room_width:
        case doors:
        case board_width:
        case board_length: {
            // A plain number the window keeps, never one it would replace;
            // only the board and the doors may be left to the opening values.
            const room_value value = *value_of(columns[i]);
            const bool size = value == room_value::room_length || value == room_value::room_width;
            // A blank board or door cell is skipped; a size cell is skipped only when the outline
            // already set the size, so a blank size cell without an outline still goes to
            // plain_value.
            if ((word.empty() && !size) || (size && !room.outline.empty())) {
                break;
            }
            const auto plain = plain_value(value, cell, decimal_mark);
            const room_value_info& info = info_of(value);
            if (!plain) {
                return bad_line{row.line,
                                who + std::string(key) + " takes " + std::string(info.accepts) +
                                    ", not '" + cell + "'",
                                chinese_who + std::string(key) + " 应为 " +
                                    std::string(info.chinese) + "，不能是“" + cell + "”"};
            }
            // Indexed by the room value's number, so this order must follow room_value's:
            // room_length, room_width, doors, board_width, board_length.
            const std::array<std::string*, 5> into{&room.room_length, &room.room_width, &room.doors,
                                                   &room.board_width, &room.board_length};
            *into[static_cast<std::size_t>(value)] = *plain;
            break;
        }
        // The three word columns read the trimmed cell and keep the opening value when it is
        // blank.
        case direction:
            if (!word.empty()) {
                const auto horizontal = horizontal_of_word(word);
                if (!horizontal) {
                    return refused_word("vertical or horizontal");
                }
                room.horizontal = *horizontal;
            }
            break;
        case pattern:
            if (!word.empty()) {
                const auto p = pattern_of_word(word);
                if (!p) {
                    return refused_word("random, 1/2, 1/3 or 1/4");
                }
                room.pattern = *p;
            }
            break;
        case layout:
            if (!word.empty()) {
                const auto l = layout_of_word(word);
                if (!l) {
                    return refused_word("drawn or saving");
                }
                room.layout = *l;
            }
            break;
        case outline_corners:
        case column_count:
            break;
        }
    }
    return room;
}

} // namespace

std::variant<std::vector<job_room>, file_refusal> rooms_from_csv(std::string_view bytes,
                                                                 const std::string& file) {
    const auto refused = [&](refusal_reason reason, const bad_line& bad) {
        const std::string line = std::to_string(bad.line);
        return refusal(reason, file, "line " + line + ": " + bad.english,
                       "第 " + line + " 行：" + bad.chinese);
    };
    if (bytes.size() > max_job_file_bytes) {
        return refusal(refusal_reason::too_large, file, "larger than 4 MiB", "文件超过 4 MiB");
    }
    // Left in, the mark would join the first header key, which would then match none of
    // column_keys.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    csv_reader reader(bytes);
    // The separator comes from the header's line and then holds for every row.
    reader.set_separator(reader.header_separator());
    auto header = reader.next();
    if (std::holds_alternative<bad_line>(header)) {
        return refused(refusal_reason::bad_row, std::get<bad_line>(header));
    }
    // With no non-blank record at all, as in an empty file, there is no header.
    if (!std::get<std::optional<record>>(header)) {
        return refusal(refusal_reason::bad_row, file, "no header row", "没有表头");
    }
    const record& header_row = *std::get<std::optional<record>>(header);
    const auto columns = header_columns(header_row);
    if (std::holds_alternative<bad_line>(columns)) {
        return refused(refusal_reason::bad_row, std::get<bad_line>(columns));
    }
    // A room is nothing without its size: no column is taken for the window's;
    // with an outline column, a row's outline may stand for it.
    const auto& have = std::get<std::vector<column>>(columns);
    const bool outlines = std::find(have.begin(), have.end(), outline_corners) != have.end();
    for (const column size : {room_length, room_width}) {
        if (!outlines && std::find(have.begin(), have.end(), size) == have.end()) {
            const std::string key(column_keys[size]);
            return refused(refusal_reason::missing_field,
                           {header_row.line, "the header has no " + key + " column",
                            "表头没有 " + key + " 列"});
        }
    }
    // Spreadsheets of comma-decimal locales separate their fields by semicolons.
    const char decimal_mark = reader.separator() == ';' ? ',' : '.';

    std::vector<job_room> rooms;
    for (;;) {
        auto next = reader.next();
        if (std::holds_alternative<bad_line>(next)) {
            return refused(refusal_reason::bad_row, std::get<bad_line>(next));
        }
        const auto& row = std::get<std::optional<record>>(next);
        // The end of the bytes returns the rooms gathered, an empty list when only the header was
        // there.
        if (!row) {
            return rooms;
        }
        // Checked before the row is read, so 1000 rooms are taken and the next non-blank row is
        // refused with its own line.
        if (rooms.size() == max_job_rooms) {
            return refused(refusal_reason::too_many_rooms,
                           {row->line, "more than 1000 rooms", "房间超过 1000 个"});
        }
        // Each row is read with the header's columns and the decimal mark chosen from the
        // separator, so in a semicolon file a cell such as 3,5 reaches plain_value with ',' as its
        // mark.
        auto room = room_of_row(*row, std::get<std::vector<column>>(columns), decimal_mark);
        if (std::holds_alternative<bad_line>(room)) {
            // Anything room_of_row refuses, the field count included, is a bad_value; the first
            // refusal ends the reading and no rooms are returned with it.
            return refused(refusal_reason::bad_value, std::get<bad_line>(room));
        }
        rooms.push_back(std::move(std::get<job_room>(room)));
    }
}
