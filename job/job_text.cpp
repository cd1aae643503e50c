// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "job/job_text.h"

#include <array>
#include <utility>
#include <vector>

#include "core/version.h"

namespace {

void append_string(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Qt's JSON reader drops a byte-order mark at the start of a
        // string; escaped, every one reads back.
        if (text.substr(i).starts_with("\xEF\xBB\xBF")) {
            out += "\\ufeff";
            // Together with the loop's own step this passes all three bytes of the mark.
            i += 2;
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                constexpr char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[(c >> 4) & 0xF];
                out += hex[c & 0xF];
            } else {
                out += c; // non-ASCII stays UTF-8
            }
        }
    }
    out += '"';
}

// `"key": "value"` at the given indent, with a comma unless it is the last.
void append_member(std::string& out, int indent, std::string_view key, std::string_view value,
                   bool last = false) {
    out.append(static_cast<std::size_t>(indent), ' ');
    append_string(out, key);
    out += ": ";
    append_string(out, value);
    out += last ? "\n" : ",\n";
}

// Only terms with a non-empty text are written, gathered first so the last one can be told and
// left without a comma; with none set the object is written "{}" on one line. The pointers refer
// into terms, which lives longer than the vector.
void append_terms(std::string& out, const typed_terms& terms) {
    std::vector<std::pair<std::string_view, const std::string*>> set;
    for (std::size_t field = 0; field < term_fields.size(); ++field) {
        if (!text_of(terms, field).empty()) {
            set.emplace_back(term_fields[field].key, &text_of(terms, field));
        }
    }
    if (set.empty()) {
        out += "  \"terms\": {},\n";
        return;
    }
    out += "  \"terms\": {\n";
    for (std::size_t i = 0; i < set.size(); ++i) {
        append_member(out, 4, set[i].first, *set[i].second, i + 1 == set.size());
    }
    out += "  },\n";
}

void append_room(std::string& out, const job_room& room, bool last) {
    out += "    {\n";
    append_member(out, 6, "name", room.name);
    append_member(out, 6, "room_length", room.room_length);
    append_member(out, 6, "room_width", room.room_width);
    append_member(out, 6, "doors", room.doors);
    append_member(out, 6, "board_width", room.board_width);
    append_member(out, 6, "board_length", room.board_length);
    append_member(out, 6, "direction", direction_word(room));
    // Drawn is what a missing layout means and a rectangle a missing
    // outline, so only the others are written.
    const bool saving = room.layout == room_layout::saving;
    const bool shaped = !room.outline.empty();
    // Whichever member comes last in the room closes without a comma: pattern when neither layout
    // nor outline follows, layout when no outline follows; a saving room with an outline writes
    // pattern, layout, then outline last.
    append_member(out, 6, "pattern", pattern_word(room), !saving && !shaped);
    if (saving) {
        append_member(out, 6, "layout", layout_word(room), !shaped);
    }
    if (shaped) {
        append_member(out, 6, "outline", room.outline, true);
    }
    out += last ? "    }\n" : "    },\n";
}

} // namespace

std::string job_file_text(const home_job& job) {
    std::string out;
    // A guess of 256 bytes for the top members and per room, to spare most reallocations; the text
    // may grow past it.
    out.reserve(256 + job.rooms.size() * 256);
    out += "{\n";
    append_member(out, 2, "format", job_file_format);
    // The version is a bare JSON number, so it is not written through append_member, which quotes
    // its value.
    out += "  \"version\": " + std::to_string(job_file_version) + ",\n";
    append_member(out, 2, "program", program_version);
    append_member(out, 2, "job_name", job.name);
    append_terms(out, job.terms);
    if (job.rooms.empty()) {
        out += "  \"rooms\": []\n";
    } else {
        out += "  \"rooms\": [\n";
        for (std::size_t i = 0; i < job.rooms.size(); ++i) {
            append_room(out, job.rooms[i], i + 1 == job.rooms.size());
        }
        out += "  ]\n";
    }
    out += "}\n";
    return out;
}

file_content content_of(std::string_view bytes) {
    // UTF-16 and UTF-32 byte-order marks; the UTF-32 one is given with its length, 4, since its
    // two leading NUL bytes would otherwise end the literal at zero length.
    const bool wide = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
                      bytes.starts_with(std::string_view("\x00\x00\xFE\xFF", 4));
    if (wide || bytes.find('\0') != std::string_view::npos) {
        return file_content::not_text;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    const auto first = bytes.find_first_not_of(" \t\r\n");
    // A file of nothing but blanks is taken as a room list; rooms_from_csv refuses such bytes for
    // having no header row.
    if (first == std::string_view::npos) {
        return file_content::room_list;
    }
    const auto last = bytes.find_last_not_of(" \t\r\n");
    const std::string_view value = bytes.substr(first, last - first + 1);
    // A JSON value alone: a room list's header is never one of these.
    const bool scalar =
        value == "null" || value == "true" || value == "false" ||
        (value.size() >= 2 && value.front() == '"' && value.back() == '"' &&
         value.substr(1, value.size() - 2).find_first_of("\"\n") == std::string_view::npos) ||
        value.find_first_not_of("0123456789+-.eE") == std::string_view::npos;
    // For example `  {"format": ...}`, a lone 12 or a lone "x" are jobs, while a header such as
    // name,room_length is a room list, since it holds letters other than e and E and is not
    // quoted.
    if (bytes[first] == '{' || bytes[first] == '[' || scalar) {
        return file_content::job;
    }
    return file_content::room_list;
}
