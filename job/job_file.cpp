// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "job/job_file.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <utility>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QVariant>

#include "core/file_kind.h"
#include "job/job_text.h"
#include "job/room_csv.h"

namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

// Writes the shortest text that reads back as the same double, e.g. 2 for 2.0; 32 bytes hold any
// such form.
std::string number_text(double value) {
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return {digits.data(), end};
}

// Line and column, from 1, of a byte offset; the column counts characters.
std::pair<std::size_t, std::size_t> line_and_column(std::string_view bytes, std::size_t offset) {
    offset = std::min(offset, bytes.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (bytes[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

// Checks each value as it is taken into a job of its own; the first fault
// found is the refusal.
class job_reader {
  public:
    // Keeps a reference to the file's name, so the reader must not outlive that string.
    explicit job_reader(const std::string& file) : file_(file) {}

    // Checks run in this order: format, version, program, job_name, terms, the rooms' count, then
    // each room. The first failure is returned; helpers report it through fail, which leaves it in
    // fault_.
    std::variant<home_job, file_refusal> read(const QJsonDocument& document) {
        const QJsonObject top = document.object();
        // object() of a document that is not an object gives an empty object, so top can be taken
        // before isObject is checked.
        if (!document.isObject() || top.value("format") != QString::fromUtf8(job_file_format)) {
            return refusal(refusal_reason::not_a_job, file_, "not an Ostrivane job",
                           "不是 Ostrivane 工程文件");
        }
        const QJsonValue version = top.value("version");
        if (version.isUndefined()) {
            return missing("version", "version");
        }
        // -1 stands for a value that is no number. Only a whole number from 1 passes, so 1.5, 0
        // and "1" are all refused here as bad values.
        const double v = version.toDouble(-1);
        if (!version.isDouble() || v < 1 || v != std::floor(v)) {
            return bad("version must be a whole number from 1", "version 应为从 1 起的整数");
        }
        if (v > job_file_version) {
            const std::string n = number_text(v);
            return refusal(refusal_reason::newer_version, file_,
                           "written by a newer Ostrivane (job file version " + n +
                               ", this one reads version 1)",
                           "由较新版本的 Ostrivane 保存（工程文件第 " + n +
                               " 版，本程序只能读第 1 版）");
        }

        home_job job;
        // program is only checked to be a text; an absent job_name leaves the name empty.
        if (!text(top, "program", nullptr) || !text(top, "job_name", &job.name)) {
            return *fault_;
        }
        const QJsonValue terms = top.value("terms");
        // terms may be absent, which leaves every term as typed_terms starts it.
        if (!terms.isUndefined() && !take_terms(terms, job.terms)) {
            return *fault_;
        }
        const QJsonValue rooms = top.value("rooms");
        if (rooms.isUndefined()) {
            return missing("rooms", "rooms");
        }
        if (!rooms.isArray()) {
            return bad("rooms must be a list", "rooms 应为列表");
        }
        const QJsonArray list = rooms.toArray();
        // The count is checked before reserve, so an overlong list reserves nothing.
        if (static_cast<std::size_t>(list.size()) > max_job_rooms) {
            return refusal(refusal_reason::too_many_rooms, file_, "more than 1000 rooms",
                           "房间超过 1000 个");
        }
        job.rooms.reserve(static_cast<std::size_t>(list.size()));
        for (qsizetype i = 0; i < list.size(); ++i) {
            job_room room;
            // Rooms are numbered from 1 in every message.
            if (!take_room(list.at(i), std::to_string(i + 1), room)) {
                return *fault_;
            }
            job.rooms.push_back(std::move(room));
        }
        return job;
    }

  private:
    file_refusal missing(const std::string& english, const std::string& chinese) {
        return refusal(refusal_reason::missing_field, file_, "no " + english, "缺少 " + chinese);
    }
    file_refusal bad(const std::string& english, const std::string& chinese) {
        return refusal(refusal_reason::bad_value, file_, english, chinese);
    }
    // Records the refusal and answers false, so checks chain with || and read returns *fault_.
    bool fail(file_refusal why) {
        fault_ = std::move(why);
        return false;
    }

    // An optional text; into may be null for one only checked.
    bool text(const QJsonObject& object, const char* key, std::string* into,
              const std::string& where = {}) {
        // An absent key passes and leaves into untouched; where prefixes the key in the message.
        const QJsonValue value = object.value(key);
        if (value.isUndefined()) {
            return true;
        }
        if (!value.isString()) {
            return fail(bad(where + key + " must be a text", where + key + " 应为文字"));
        }
        if (into) {
            *into = utf8(value.toString());
        }
        return true;
    }

    // A value as typed, which a script may have written as a number.
    bool typed(const QJsonValue& value, const std::string& name, std::string& into) {
        // A JSON number is turned into text through QVariant, so the room always holds texts,
        // whichever form the file used.
        if (value.isString()) {
            into = utf8(value.toString());
            return true;
        }
        if (value.isDouble()) {
            into = utf8(value.toVariant().toString());
            return true;
        }
        return fail(bad(name + " must be a text or a number", name + " 应为文字或数字"));
    }

    // Only the keys of term_fields are looked at, each read into its own text by text_of. Other
    // keys are ignored, and an absent key keeps its text.
    bool take_terms(const QJsonValue& value, typed_terms& terms) {
        if (!value.isObject()) {
            return fail(bad("terms must be an object", "terms 应为对象"));
        }
        const QJsonObject object = value.toObject();
        for (std::size_t field = 0; field < term_fields.size(); ++field) {
            const std::string_view key = term_fields[field].key;
            const QJsonValue term =
                object.value(QLatin1String(key.data(), static_cast<qsizetype>(key.size())));
            if (!term.isUndefined() &&
                !typed(term, "terms." + std::string(key), text_of(terms, field))) {
                return false;
            }
        }
        return true;
    }

    bool take_room(const QJsonValue& value, const std::string& number, job_room& room) {
        const std::string where = "room " + number + ": ";
        const std::string chinese_where = "第 " + number + " 个房间的 ";
        if (!value.isObject()) {
            return fail(
                bad("room " + number + " must be an object", "第 " + number + " 个房间应为对象"));
        }
        const QJsonObject object = value.toObject();
        constexpr std::array<const char*, 8> required{"name",      "room_length", "room_width",
                                                      "doors",     "board_width", "board_length",
                                                      "direction", "pattern"};
        // All eight keys are checked for presence before any type, so a room lacking several is
        // refused as missing_field, naming the first one in this order.
        for (const char* key : required) {
            if (!object.contains(QLatin1String(key))) {
                return fail(refusal(refusal_reason::missing_field, file_,
                                    "room " + number + " has no " + key,
                                    "第 " + number + " 个房间缺少 " + key));
            }
        }
        const QJsonValue name = object.value("name");
        if (!name.isString()) {
            return fail(bad(where + "name must be a text", chinese_where + "name 应为文字"));
        }
        room.name = utf8(name.toString());
        // fits_room_name counts Unicode characters, so 100 Chinese characters fit though they take
        // 300 bytes.
        if (!fits_room_name(room.name)) {
            return fail(bad(where + "name is longer than 100 characters",
                            chinese_where + "名称超过 100 个字"));
        }
        const std::array<std::pair<const char*, std::string*>, 5> values{{
            {"room_length", &room.room_length},
            {"room_width", &room.room_width},
            {"doors", &room.doors},
            {"board_width", &room.board_width},
            {"board_length", &room.board_length},
        }};
        for (const auto& [key, into] : values) {
            if (!typed(object.value(key), "room " + number + " " + key, *into)) {
                return false;
            }
        }
        // A word from its list, or the refusal naming the list.
        const auto word = [&](const char* key, const char* words, auto read, auto& into) {
            // A value that is no string reads as nullopt and gets the same refusal as an unknown
            // word. into takes the value only when it was read.
            const QJsonValue v = object.value(key);
            const auto taken = v.isString() ? read(utf8(v.toString())) : std::nullopt;
            if (!taken) {
                return fail(bad(where + key + " must be " + words,
                                chinese_where + key + " 只能是 " + words));
            }
            into = *taken;
            return true;
        };
        if (!word("direction", "vertical or horizontal", horizontal_of_word, room.horizontal) ||
            !word("pattern", "random, 1/2, 1/3 or 1/4", pattern_of_word, room.pattern)) {
            return false;
        }
        // layout is optional and stays drawn when absent; when present, it must be one of the
        // words.
        if (object.contains(QLatin1String("layout")) &&
            !word("layout", "drawn or saving", layout_of_word, room.layout)) {
            return false;
        }
        return take_outline(object, where, chinese_where, room);
    }

    // An outline as this program writes one: the program never saves one it
    // would not lay, so another is no job of its.
    bool take_outline(const QJsonObject& object, const std::string& where,
                      const std::string& chinese_where, job_room& room) {
        // The text is stored as typed and kept only when read_outline takes it; a refusal carries
        // read_outline's own words after the room's prefix.
        const QJsonValue value = object.value("outline");
        if (value.isUndefined()) {
            return true;
        }
        if (!value.isString()) {
            return fail(bad(where + "outline must be a text", chinese_where + "outline 应为文字"));
        }
        room.outline = utf8(value.toString());
        const auto read = read_outline(room.outline);
        if (const auto* refused = std::get_if<outline_refusal>(&read)) {
            return fail(bad(where + "outline: " + refused->english,
                            chinese_where + "轮廓：" + refused->chinese));
        }
        return true;
    }

    const std::string& file_;
    // Holds the first failure, set by fail and returned by read right after a helper answers
    // false.
    std::optional<file_refusal> fault_;
};

// The system's reason in the reader's words: the common ones in Chinese too.
std::string chinese_reason(int error, const QString& system_text) {
    // ENOENT, EACCES, EPERM, EISDIR and EIO get their own words; any other value, 0 included,
    // quotes the system's text.
    switch (error) {
    case ENOENT:
        return "文件不存在";
    case EACCES:
    case EPERM:
        return "没有读取这个文件的权限";
    case EISDIR:
        return "这是文件夹，不是文件";
    case EIO:
        return "读取时出错（设备或磁盘故障）";
    default:
        return "系统提示：" + utf8(system_text);
    }
}

// The English quotes Qt's errorString; the Chinese goes by errno.
file_refusal unreadable(const QString& path, int error, const QString& reason) {
    return refusal(refusal_reason::unreadable, utf8(path), "cannot be read: " + utf8(reason),
                   "无法读取：" + chinese_reason(error, reason));
}

file_refusal not_regular(const QString& path) {
    return refusal(refusal_reason::unreadable, utf8(path),
                   "cannot be read: not a regular file (a folder, a device or a pipe)",
                   "无法读取：这不是普通文件（而是文件夹、设备或管道）");
}

file_refusal too_large(const std::string& file) {
    return refusal(refusal_reason::too_large, file, "larger than 4 MiB", "文件超过 4 MiB");
}

} // namespace

// The size is checked first, on the bytes as given. Then a UTF-8 byte order mark is dropped, and
// QJsonDocument parses the rest.
std::variant<home_job, file_refusal> job_from_bytes(std::string_view bytes,
                                                    const std::string& file) {
    if (bytes.size() > max_job_file_bytes) {
        return too_large(file);
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), &error);
    // A parse failure is tried again inside brackets. null fails alone but [null] parses, so it is
    // refused as not_a_job; {"a": fails both ways and is refused as not_json. The offset counts
    // into the bytes after the mark, as line_and_column reads them.
    if (error.error != QJsonParseError::NoError) {
        // One JSON value alone (null, a number, a text) is JSON, just no job.
        QJsonParseError wrapped{};
        QJsonDocument::fromJson(
            "[" + QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())) + "]", &wrapped);
        if (wrapped.error == QJsonParseError::NoError) {
            return refusal(refusal_reason::not_a_job, file, "not an Ostrivane job",
                           "不是 Ostrivane 工程文件");
        }
        // A negative offset counts as 0.
        const auto [line, column] =
            line_and_column(bytes, static_cast<std::size_t>(std::max(0, error.offset)));
        const std::string at = std::to_string(line);
        const std::string col = std::to_string(column);
        return refusal(refusal_reason::not_json, file,
                       "not JSON: " + utf8(error.errorString()) + " at line " + at + ", column " +
                           col,
                       "不是有效的 JSON：第 " + at + " 行第 " + col + " 列有误");
    }
    // Valid JSON that is no object, such as an array, is refused by job_reader as not_a_job.
    return job_reader(file).read(document);
}

// A special file is refused before it is opened. errno is cleared first so that a failing open
// reports its own error, not one left from earlier.
opened_file open_job_or_rooms(const QString& path) {
    const std::string file = utf8(path);
    if (is_special_file(QFile::encodeName(path).toStdString())) {
        return not_regular(path);
    }
    QFile in(path);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly)) {
        return unreadable(path, errno, in.errorString());
    }
    if (in.size() > static_cast<qint64>(max_job_file_bytes)) {
        return too_large(file);
    }
    // One byte more than allowed tells a file that grew since it was measured.
    const QByteArray bytes = in.read(static_cast<qint64>(max_job_file_bytes) + 1);
    // A file that grew past the limit after being measured reads as max_job_file_bytes + 1 bytes,
    // which job_from_bytes refuses as too large when the bytes are a job.
    if (in.error() != QFileDevice::NoError) {
        return unreadable(path, errno, in.errorString());
    }
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // content_of decides the path: a job goes to job_from_bytes, a room list leaves the switch for
    // rooms_from_csv below, and not_text is refused.
    switch (content_of(view)) {
    case file_content::not_text:
        return refusal(refusal_reason::not_a_job, file,
                       "not a job file or a room list: not UTF-8 text (UTF-16, or NUL bytes)",
                       "不是工程文件或房间表：不是 UTF-8 文字（可能是 UTF-16 编码或二进制文件）");
    case file_content::room_list:
        break;
    case file_content::job: {
        auto job = job_from_bytes(view, file);
        if (auto* refused = std::get_if<file_refusal>(&job)) {
            return std::move(*refused);
        }
        return std::move(std::get<home_job>(job));
    }
    }
    // Only room_list reaches here, since every other case returns.
    auto rooms = rooms_from_csv(view, file);
    if (auto* refused = std::get_if<file_refusal>(&rooms)) {
        return std::move(*refused);
    }
    return std::move(std::get<std::vector<job_room>>(rooms));
}

// The text is made first so it can be measured. A job with more rooms or more bytes than the
// readers above take is refused with no detail, so a saved file can be opened again.
std::optional<save_failure> save_job_file(const QString& path, const home_job& job) {
    const std::string text = job_file_text(job);
    if (job.rooms.size() > max_job_rooms || text.size() > max_job_file_bytes) {
        return save_failure{save_failure_reason::too_large, {}};
    }
    return save_file(path, QByteArray::fromStdString(text));
}
