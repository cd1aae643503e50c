// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Whole-home jobs: the home's totals pooled per board size, the job file
// written and read back to the same texts, figures and bytes, every kind of
// file refused with one message, saving that keeps the old file, and rooms
// imported from CSV.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/version.h"
#include "job/home_job.h"
#include "job/home_totals.h"
#include "job/job_file.h"
#include "job/job_text.h"
#include "job/room_csv.h"
#include "named_rows.h"
#include "pricing/pattern_table.h"

// Failures show a room's texts, not its bytes.
void PrintTo(const job_room& r, std::ostream* os) {
    *os << '{' << r.name << " | " << r.room_length << " | " << r.room_width << " | " << r.doors
        << " | " << r.board_width << " | " << r.board_length << " | " << direction_word(r) << " | "
        << pattern_word(r) << " | " << layout_word(r) << " | " << r.outline << '}';
}

namespace {

// Starts from opening_room, so every field not named here keeps the window's opening value, as the
// file-layout test shows (6.7 by 4.6 m, one door, 95 by 910 mm boards). Only the two size texts
// are replaced, and they are stored as given, so callers can pass texts the reader still has to
// normalise, such as "4,2" or full-width digits.
job_room room(std::string name, std::string length, std::string width) {
    job_room r = opening_room(std::move(name));
    r.room_length = std::move(length);
    r.room_width = std::move(width);
    return r;
}

// A room laid over the outline's corners, its size theirs.
job_room outlined(job_room r, const std::string& corners) {
    // set_outline gets both the corners as typed and the outline read from them. If read_outline
    // refuses the text, std::get throws std::bad_variant_access, so a bad corners text stops the
    // test instead of giving a room without an outline.
    set_outline(r, corners, std::get<outline>(read_outline(corners)));
    return r;
}

// Names and texts that need escaping or start with a byte-order mark, two board sizes, every
// direction and layout, outlines typed with full-width digits and blanks, terms and a rule set.
home_job sample_job() {
    // Each room below covers one case the writer and reader must carry through unchanged, since
    // the save test expects the reopened job to equal this one field by field.
    home_job job;
    job.name = "王女士 · 3-502";
    job.terms.pack_size = "20";
    job.terms.spare_percent = "5";
    job.terms.unit_price = "120.50";
    job.terms.rules[1] = "3"; // the kerf
    job.rooms.push_back(opening_room("客厅"));
    job_room bedroom = room("主卧 \"南\"\\北", "4,2", "3.6");
    bedroom.board_width = "125";
    bedroom.board_length = "1200";
    bedroom.horizontal = true;
    bedroom.pattern = 3;
    bedroom.layout = room_layout::saving;
    job.rooms.push_back(bedroom);
    // A tab, a line break and a control byte in the name must be escaped in the file. The size
    // texts carry blanks and a full-width digit, which are stored exactly as typed.
    job.rooms.push_back(room("tab\there\nline\x01", " 2.5 ", "２.１"));
    // The name itself begins with the byte-order-mark bytes. These belong to the name and must
    // come back from the file, not be dropped as a file's leading mark.
    job.rooms.push_back(room("\xEF\xBB\xBF书房", "3", "3"));
    // A six-corner L outline. The room takes its size from the outline, so the opening sizes it
    // started with do not count.
    job.rooms.push_back(outlined(opening_room("客餐厅"), "0,0 6.7,0 6.7,4.6 3,4.6 3,2.6 0,2.6"));
    job_room corridor =
        outlined(room("走廊", "", ""), "１,0  6,0 6,3 10,3 10,4.2 4.8,4.2 4.8,1.2 1,1.2");
    // The corridor's corners text starts with a full-width digit and has a double blank. Its empty
    // size texts are taken over by the outline, and it is laid horizontally in the saving layout.
    corridor.horizontal = true;
    corridor.layout = room_layout::saving;
    job.rooms.push_back(corridor);
    return job;
}

// Returns an empty string when the file cannot be opened. A missing file then compares unequal to
// any expected text instead of failing the test here.
std::string read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// ASSERT_TRUE inside a void helper only returns from the helper, so the calling test goes on after
// a failed open.
void write_all(const QString& path, std::string_view bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Reads the bytes as if they came from a file called job.ostrivane. A refusal is recorded as a
// non-fatal failure carrying the English message, and a default job is returned, so the caller's
// expectations fail on an empty job instead of throwing from std::get.
home_job job_of(std::string_view bytes) {
    auto read = job_from_bytes(bytes, "job.ostrivane");
    if (const auto* refused = std::get_if<file_refusal>(&read)) {
        ADD_FAILURE() << refused->english;
        return {};
    }
    return std::get<home_job>(read);
}

// One line that names the file, in both wordings.
void expect_one_line_naming(const file_refusal& refused, const std::string& file) {
    // The English message starts with the file name and ": ". The Chinese one uses the full-width
    // colon '：' with no blank after it.
    EXPECT_TRUE(refused.english.starts_with(file + ": ")) << refused.english;
    EXPECT_TRUE(refused.chinese.starts_with(file + "：")) << refused.chinese;
    EXPECT_EQ(refused.english.find('\n'), std::string::npos) << refused.english;
    EXPECT_EQ(refused.chinese.find('\n'), std::string::npos) << refused.chinese;
}

// ---- The home's totals ----

typed_terms terms(std::string pack_size, std::string spare_percent, std::string unit_price) {
    // Builds the three term texts exactly as typed. No checking happens here; the terms are read
    // later by the code under test.
    typed_terms t;
    t.pack_size = std::move(pack_size);
    t.spare_percent = std::move(spare_percent);
    t.unit_price = std::move(unit_price);
    return t;
}

// Boards of the opening size, packs of ten, no spare: rooms whose quotes take
// 72, 53 and 41 boards (the larger of estimate and drawn need) need 7.2, 5.3
// and 4.1 packs.
home_job three_rooms(std::string pack_size, std::string spare_percent) {
    home_job job;
    job.terms.pack_size = std::move(pack_size);
    job.terms.spare_percent = std::move(spare_percent);
    // These sizes were chosen so that, with the opening 95 by 910 mm boards, the quotes come to
    // 72, 53 and 41 boards.
    job.rooms = {room("A", "2.5", "2.4"), room("B", "2.4", "1.9"), room("C", "2.3", "1.5")};
    return job;
}

// Pooling the three rooms' boards before rounding to whole packs buys fewer packs than rounding
// each room on its own.
TEST(home_totals, packs_are_counted_once_for_the_boards_of_all_rooms) {
    const home_job job = three_rooms("10", "0");
    const home_totals totals = totals_of(job);
    ASSERT_EQ(totals.rooms.size(), 3u);
    EXPECT_EQ(totals.rooms[0].boards, 72);
    EXPECT_EQ(totals.rooms[1].boards, 53);
    EXPECT_EQ(totals.rooms[2].boards, 41);
    // 8 + 6 + 5 = 19 room by room.
    double packs = 0;
    // Each room is priced the way the window would price it alone, and its pack count is added up.
    for (const job_room& r : job.rooms) {
        packs += *bought(tabulate(inputs_of(r), terms_of(job).terms)).packs;
    }
    // Each room is rounded up separately: 7.2 becomes 8, 5.3 becomes 6 and 4.1 becomes 5, so 19
    // packs.
    EXPECT_EQ(packs, 19);
    ASSERT_EQ(totals.sizes.size(), 1u);
    // All rooms share one board size, so there is a single group. 72 + 53 + 41 = 166 boards are
    // 16.6 packs, rounded up once to 17. That leaves 17 × 10 − 166 = 4 boards over.
    EXPECT_EQ(totals.sizes[0].quote.boards, 166);
    EXPECT_EQ(totals.sizes[0].quote.packs, 17);
    EXPECT_EQ(totals.sizes[0].quote.left_over, 4);
    // With a single board size, the home's pack count is that size's pack count.
    EXPECT_EQ(totals.packs, 17);
}

// 166 boards with 5 % spare are 174.3, bought as 175; room by room it would
// be 76 + 56 + 44 = 176.
TEST(home_totals, spare_is_rounded_up_once_also_without_packs) {
    // An empty pack size means packs are never counted, but the spare is still applied to the
    // pooled boards: 166 × 1.05 = 174.3, rounded up once to 175.
    const home_totals totals = totals_of(three_rooms("", "5"));
    ASSERT_EQ(totals.sizes.size(), 1u);
    EXPECT_EQ(totals.sizes[0].quote.boards_bought, 175);
    // The pack counts stay empty instead of being zero, for the size and for the home alike.
    EXPECT_FALSE(totals.sizes[0].quote.packs);
    EXPECT_FALSE(totals.packs);
}

// Rooms are grouped by the board size as read, not as typed. The groups are listed in the order
// their first room appears.
TEST(home_totals, sizes_as_read_in_order_of_first_appearance) {
    home_job job;
    job.terms = terms("20", "5", "120.5");
    job.rooms = {room("A", "3", "3"), room("B", "4", "3"), room("C", "5", "3"),
                 room("D", "2", "2")};
    job.rooms[1].board_width = "125";   // another size, second
    job.rooms[2].board_width = " 95.0"; // the first size again, as read
    job.rooms[3].board_length = "3000"; // out of range: read as 90 mm, a third size
    const home_totals totals = totals_of(job);

    // A opens the 95 mm group and C joins it. B opens the 125 mm group, and D opens a third group
    // because its length is read differently even though its width is 95.
    ASSERT_EQ(totals.sizes.size(), 3u);
    EXPECT_EQ(totals.sizes[0].rooms, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(totals.sizes[1].rooms, (std::vector<std::size_t>{1}));
    EXPECT_EQ(totals.sizes[1].board_width_mm, 125);
    EXPECT_EQ(totals.sizes[2].board_length_mm, 90);
    // A group's boards are the plain sum of its rooms' boards, before spare and packs are applied.
    EXPECT_EQ(totals.sizes[0].quote.boards, totals.rooms[0].boards + totals.rooms[2].boards);

    double area = 0;
    std::int64_t fen = 0;
    // Every room's figures must match what the window's table shows for that room alone.
    for (std::size_t i = 0; i < job.rooms.size(); ++i) {
        // The same figures as the window's table for the room's inputs.
        const pattern_table alone = tabulate(inputs_of(job.rooms[i]), terms_of(job).terms);
        // The room's estimate must match the first row of its table.
        EXPECT_EQ(totals.rooms[i].estimate.board_count, alone.rows[0].job.board_count);
        EXPECT_EQ(totals.rooms[i].boards, bought(alone).boards);
        // Floor area comes from the boards bought, times board length and width in millimetres,
        // divided by 1e6 for square metres. For example, 100 boards of 95 by 910 mm are 100 ×
        // 86450 / 1e6 = 8.645 m².
        area +=
            bought(alone).boards * alone.inputs.board_length_mm * alone.inputs.board_width_mm / 1e6;
    }
    // Cost is summed over the board-size groups, not over the rooms, because spare and pack
    // rounding happen per group. A unit price is given, so each group's cost is present and can be
    // dereferenced.
    for (const board_size_total& size : totals.sizes) {
        fen += *size.quote.cost_fen;
    }
    // The area is a floating-point sum, so it is compared within a tolerance. The cost in fen is
    // an integer and must match exactly.
    EXPECT_NEAR(totals.floor_area, area, 1e-9);
    EXPECT_EQ(totals.cost_fen, fen);
}

TEST(home_totals, room_of_the_windows_inputs_reads_back_the_same) {
    // Covers every pattern from 1 to 4 in both directions. Turning a room into window inputs and
    // back with room_of must lose none of these fields.
    for (int pattern = 1; pattern <= 4; ++pattern) {
        for (const bool horizontal : {false, true}) {
            job_room r = opening_room("x");
            r.pattern = pattern;
            r.horizontal = horizontal;
            EXPECT_EQ(room_of("x", inputs_of(r)), r) << pattern << horizontal;
        }
    }
}

// name labels the instance through by_name, texts holds the terms as typed, and terms holds the
// numbers they must read as.
struct terms_case {
    std::string name;
    typed_terms texts;
    quote_terms terms;
};

class terms_of_texts : public testing::TestWithParam<terms_case> {};

TEST_P(terms_of_texts, refused_texts_count_as_none) {
    // Only the read terms are checked here; the rest of what read_terms returns is not looked at.
    const quote_terms t = read_terms(GetParam().texts, {95, 910, {}, {}}).terms;
    EXPECT_EQ(t.pack_size, GetParam().terms.pack_size);
    EXPECT_EQ(t.spare_percent, GetParam().terms.spare_percent);
    EXPECT_EQ(t.unit_price, GetParam().terms.unit_price);
}

// Blanks around a number are taken, and an empty spare reads as 0. Each of the three texts in the
// last case is refused and counts as 0, not as a failure of the whole read.
INSTANTIATE_TEST_SUITE_P(
    home_job, terms_of_texts,
    testing::Values(terms_case{"taken", terms("20", "5", "120.5"), {20, 5, 120.5}},
                    terms_case{"blanks_around", terms(" 20 ", "", "0"), {20, 0, 0}},
                    terms_case{"refused", terms("20.5", "101", "1.234"), {0, 0, 0}}),
    by_name{});

// ---- The job file ----

std::string program_line() {
    // The file records the running program's version, so the expected line is built from
    // program_version rather than written out.
    return "  \"program\": \"" + std::string(program_version) + "\",\n";
}

// The layout of the file, byte for byte.
TEST(job_file, text_has_its_keys_in_a_fixed_order_two_spaces_per_level) {
    home_job job;
    job.name = "王女士";
    job.terms.pack_size = "20";
    job.terms.unit_price = "120";
    job.rooms.push_back(opening_room("客厅"));
    job.rooms.push_back(opening_room("a\"b\\c\x1f"));
    job.rooms.back().layout = room_layout::saving;
    job.rooms.push_back(outlined(opening_room("L"), "0,0 8,0 8,5 4,5 4,3 0,3"));
    job.rooms.back().layout = room_layout::saving;
    EXPECT_EQ(job_file_text(job), "{\n"
                                  "  \"format\": \"ostrivane-job\",\n"
                                  "  \"version\": 1,\n" +
                                      program_line() + R"(  "job_name": "王女士",
  "terms": {
    "pack_size": "20",
    "unit_price": "120"
  },
  "rooms": [
    {
      "name": "客厅",
      "room_length": "6.7",
      "room_width": "4.6",
      "doors": "1",
      "board_width": "95",
      "board_length": "910",
      "direction": "vertical",
      "pattern": "random"
    },
    {
      "name": "a\"b\\c\u001f",
      "room_length": "6.7",
      "room_width": "4.6",
      "doors": "1",
      "board_width": "95",
      "board_length": "910",
      "direction": "vertical",
      "pattern": "random",
      "layout": "saving"
    },
    {
      "name": "L",
      "room_length": "8",
      "room_width": "5",
      "doors": "1",
      "board_width": "95",
      "board_length": "910",
      "direction": "vertical",
      "pattern": "random",
      "layout": "saving",
      "outline": "0,0 8,0 8,5 4,5 4,3 0,3"
    }
  ]
}
)");
    // Even an empty job writes the format, version, program, an empty name, an empty terms object
    // and an empty room list.
    EXPECT_EQ(job_file_text(home_job{}), "{\n"
                                         "  \"format\": \"ostrivane-job\",\n"
                                         "  \"version\": 1,\n" +
                                             program_line() + R"(  "job_name": "",
  "terms": {},
  "rooms": []
}
)");
}

// Each test gets a fresh temporary folder, which QTemporaryDir removes when the fixture is
// destroyed. SetUp stops the test if the folder could not be made.
class job_folder : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    QString path(const char* name) const { return folder_.filePath(name); }
    QTemporaryDir folder_;
};

// The non-ASCII file name also checks that saving and opening handle such paths.
TEST_F(job_folder, saved_job_reopens_with_the_same_texts_figures_and_bytes) {
    const home_job job = sample_job();
    const QString file = path("王女士.ostrivane");
    // save_job_file returns no value on success and a failure description otherwise.
    ASSERT_EQ(save_job_file(file, job), std::nullopt);
    const opened_file opened = open_job_or_rooms(file);
    ASSERT_TRUE(std::holds_alternative<home_job>(opened));
    const home_job& reopened = std::get<home_job>(opened);
    EXPECT_EQ(reopened, job);
    // The reopened job must write exactly the bytes found on disk, so the file is a fixed point of
    // writing and reading.
    EXPECT_EQ(job_file_text(reopened), read_all(file));

    // Totals are compared exactly, not within a tolerance, because both jobs carry the same texts.
    // There are two groups because the bedroom uses 125 by 1200 mm boards.
    const home_totals before = totals_of(job);
    const home_totals after = totals_of(reopened);
    EXPECT_EQ(after.floor_area, before.floor_area);
    ASSERT_EQ(before.sizes.size(), 2u);
    ASSERT_EQ(after.sizes.size(), 2u);
    for (std::size_t s = 0; s < 2; ++s) {
        EXPECT_EQ(after.sizes[s].quote.boards_bought, before.sizes[s].quote.boards_bought);
        EXPECT_EQ(after.sizes[s].quote.packs, before.sizes[s].quote.packs);
    }
    EXPECT_EQ(after.cost_fen, before.cost_fen);
    EXPECT_TRUE(after.cost_fen);
}

// Written by hand or by a script: numbers for the values, keys in another
// order, keys this program does not know, optional keys missing.
TEST(job_file, numbers_for_values_and_unknown_keys_are_taken) {
    // JSON written by hand or by a script: keys in another order, numbers for values, and the keys
    // colour, future_rule and notes, which are unknown to the reader.
    const home_job job = job_of(R"({"rooms": [{"pattern": "1/2", "direction": "horizontal",
        "name": "卫生间", "room_length": 2.50, "room_width": 1.8e0, "doors": 1,
        "board_width": 95, "board_length": "910", "colour": "oak", "layout": "drawn"}],
        "terms": {"pack_size": 20, "spare_percent": 2.5, "future_rule": true},
        "version": 1, "format": "ostrivane-job", "notes": {"a": [1, 2]}})");
    ASSERT_EQ(job.rooms.size(), 1u);
    const job_room& r = job.rooms[0];
    EXPECT_EQ(r.name, "卫生间");
    // The number 2.50 is stored as the text "2.5" and 1.8e0 as "1.8". The pattern "1/2" reads as
    // pattern 2, and a missing job_name gives an empty name.
    EXPECT_EQ(r.room_length, "2.5");
    EXPECT_EQ(r.room_width, "1.8");
    EXPECT_EQ(r.doors, "1");
    EXPECT_EQ(r.board_width, "95");
    EXPECT_TRUE(r.horizontal);
    EXPECT_EQ(r.pattern, 2);
    EXPECT_EQ(r.layout, room_layout::drawn);
    EXPECT_EQ(job.terms.pack_size, "20");
    EXPECT_EQ(job.terms.spare_percent, "2.5");
    EXPECT_EQ(job.name, "");
    // Written once, the file then writes itself again unchanged.
    const std::string written = job_file_text(job);
    // Writing, reading and writing again gives identical bytes, so numbers once turned into text
    // stay stable.
    EXPECT_EQ(job_file_text(job_of(written)), written);
}

TEST(job_file, empty_room_list_is_a_job) {
    // A byte-order mark before the object is accepted. The job needs neither terms nor a name.
    const home_job job = job_of("\xEF\xBB\xBF{\"format\": \"ostrivane-job\", \"version\": 1, "
                                "\"rooms\": []}");
    EXPECT_TRUE(job.rooms.empty());
    // With no rooms there are no board-size groups and the floor area is zero.
    const home_totals totals = totals_of(job);
    EXPECT_TRUE(totals.sizes.empty());
    EXPECT_EQ(totals.floor_area, 0);
}

// room_name is the exact name text used in both readers, and taken says whether both must accept
// it.
struct name_case {
    std::string name;
    std::string room_name;
    bool taken;
};

class room_names : public testing::TestWithParam<name_case> {};

// A hundred characters, however many bytes each takes.
TEST_P(room_names, up_to_100_characters) {
    // The same name goes through the JSON reader and the CSV reader, which must agree. The limit
    // counts characters: 100 Chinese characters are 300 UTF-8 bytes and 100 four-byte characters
    // are 400 bytes, and both are taken; 101 characters of either width are refused.
    const std::string bytes = R"({"format": "ostrivane-job", "version": 1, "rooms": [{"name": ")" +
                              GetParam().room_name + R"(", "room_length": "6.7",
        "room_width": "4.6", "doors": "1", "board_width": "95", "board_length": "910",
        "direction": "vertical", "pattern": "random"}]})";
    const auto read = job_from_bytes(bytes, "job.ostrivane");
    EXPECT_EQ(std::holds_alternative<home_job>(read), GetParam().taken);
    const std::string csv = "name,room_length,room_width\n" + GetParam().room_name + ",6.7,4.6\n";
    EXPECT_EQ(std::holds_alternative<std::vector<job_room>>(rooms_from_csv(csv, "rooms.csv")),
              GetParam().taken);
}

// Concatenates the text times times. A count of zero or less gives an empty string.
std::string repeated(std::string_view character, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += character;
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(job_file, room_names,
                         testing::Values(name_case{"ascii_100", repeated("a", 100), true},
                                         name_case{"ascii_101", repeated("a", 101), false},
                                         name_case{"chinese_100", repeated("客", 100), true},
                                         name_case{"chinese_101", repeated("客", 101), false},
                                         name_case{"four_byte_100", repeated("\U0001F3E0", 100),
                                                   true}),
                         by_name{});

// ---- Refused job files ----

// A job with one room whose text in the room is replaced.
std::string job_with_room(const std::string& members) {
    // The members text is pasted between the room's braces unchanged, so it must already be valid
    // JSON members.
    return R"({"format": "ostrivane-job", "version": 1, "rooms": [{)" + members + "}]}";
}

// The eight keys every room in a job file must carry, each with a value that is accepted. The same
// order builds whole rooms and drives the test that leaves each key out in turn.
constexpr std::array<std::pair<const char*, const char*>, 8> room_members{{
    {"name", "\"客厅\""},
    {"room_length", "\"6.7\""},
    {"room_width", "\"4.6\""},
    {"doors", "\"1\""},
    {"board_width", "\"95\""},
    {"board_length", "\"910\""},
    {"direction", "\"vertical\""},
    {"pattern", "\"random\""},
}};

std::string whole_room() {
    std::string members;
    for (const auto& [key, value] : room_members) {
        // The separator goes before every member but the first, so the text neither starts nor
        // ends with a comma.
        members += std::string(members.empty() ? "" : ", ") + "\"" + key + "\": " + value;
    }
    return members;
}

// count full rooms, comma-separated. A count of 0 gives "rooms": [], which the size tests then
// find and pad.
std::string job_of_rooms(std::size_t count) {
    std::string rooms;
    for (std::size_t i = 0; i < count; ++i) {
        rooms += (i ? ",{" : "{") + whole_room() + "}";
    }
    return R"({"format": "ostrivane-job", "version": 1, "rooms": [)" + rooms + "]}";
}

// says only has to appear somewhere in the English message, not make up all of it.
struct refused_case {
    std::string name;
    std::string bytes;
    refusal_reason reason;
    std::string says; // in the English message
};

class refused_job : public testing::TestWithParam<refused_case> {};

TEST_P(refused_job, with_one_message_naming_the_file) {
    const refused_case& c = GetParam();
    // A full path with non-ASCII characters checks that the message starts with the path exactly
    // as given.
    const auto read = job_from_bytes(c.bytes, "/home/wang/王女士.ostrivane");
    ASSERT_TRUE(std::holds_alternative<file_refusal>(read));
    const file_refusal& refused = std::get<file_refusal>(read);
    EXPECT_EQ(refused.reason, c.reason) << refused.english;
    EXPECT_NE(refused.english.find(c.says), std::string::npos) << refused.english;
    expect_one_line_naming(refused, "/home/wang/王女士.ostrivane");
}

// Replaces only the first occurrence of from.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// The file's size limit is checked on valid JSON padded after the list with 4 << 20 = 4194304
// blanks. Room numbers in messages count from 1. A version given as the text "1" or as 1.5 is a
// bad value, while version 2 is reported as a newer file.
INSTANTIATE_TEST_SUITE_P(
    job_file, refused_job,
    testing::Values(
        // The column counts characters: 客厅 is two, not six bytes.
        refused_case{"syntax_error_at_line_and_column", "{\n  \"job_name\": \"客厅\" x\n}",
                     refusal_reason::not_json, "at line 2, column 21"},
        refused_case{"cut_short", "{\"format\": \"ostrivane-job\",\n\"rooms\": [",
                     refusal_reason::not_json, "at line 2"},
        refused_case{"not_utf8", "{\"job_name\": \"\xC3\x28\"}", refusal_reason::not_json,
                     "at line 1"},
        refused_case{"a_list", "[1, 2]", refusal_reason::not_a_job, "not an Ostrivane job"},
        refused_case{"json_null", " null\n", refusal_reason::not_a_job, "not an Ostrivane job"},
        refused_case{"json_number", "42", refusal_reason::not_a_job, "not an Ostrivane job"},
        refused_case{"another_format", R"({"format": "ostrivane-plan", "version": 1,
            "rooms": []})",
                     refusal_reason::not_a_job, "not an Ostrivane job"},
        refused_case{"no_format", R"({"version": 1, "rooms": []})", refusal_reason::not_a_job,
                     "not an Ostrivane job"},
        refused_case{"newer_version", R"({"format": "ostrivane-job", "version": 2, "rooms": []})",
                     refusal_reason::newer_version, "newer Ostrivane (job file version 2"},
        refused_case{"version_as_text",
                     R"({"format": "ostrivane-job", "version": "1", "rooms": []})",
                     refusal_reason::bad_value, "version must be"},
        refused_case{"version_fraction",
                     R"({"format": "ostrivane-job", "version": 1.5, "rooms": []})",
                     refusal_reason::bad_value, "version must be"},
        refused_case{"no_version", R"({"format": "ostrivane-job", "rooms": []})",
                     refusal_reason::missing_field, "no version"},
        refused_case{"no_rooms", R"({"format": "ostrivane-job", "version": 1})",
                     refusal_reason::missing_field, "no rooms"},
        refused_case{"rooms_not_a_list",
                     R"({"format": "ostrivane-job", "version": 1, "rooms": {}})",
                     refusal_reason::bad_value, "rooms must be a list"},
        refused_case{"job_name_a_number",
                     R"({"format": "ostrivane-job", "version": 1, "job_name": 3, "rooms": []})",
                     refusal_reason::bad_value, "job_name must be a text"},
        refused_case{"terms_a_list",
                     R"({"format": "ostrivane-job", "version": 1, "terms": [], "rooms": []})",
                     refusal_reason::bad_value, "terms must be an object"},
        refused_case{"term_true", R"({"format": "ostrivane-job", "version": 1,
            "terms": {"spare_percent": true}, "rooms": []})",
                     refusal_reason::bad_value, "terms.spare_percent must be a text or a number"},
        refused_case{"room_a_text", R"({"format": "ostrivane-job", "version": 1,
            "rooms": ["客厅"]})",
                     refusal_reason::bad_value, "room 1 must be an object"},
        refused_case{"name_a_number", job_with_room(replaced(whole_room(), "\"客厅\"", "101")),
                     refusal_reason::bad_value, "room 1: name must be a text"},
        refused_case{"doors_null", job_with_room(replaced(whole_room(), "\"1\"", "null")),
                     refusal_reason::bad_value, "room 1 doors must be a text or a number"},
        refused_case{"direction_unknown",
                     job_with_room(replaced(whole_room(), "\"vertical\"", "\"diagonal\"")),
                     refusal_reason::bad_value, "room 1: direction must be vertical or horizontal"},
        refused_case{"pattern_a_number", job_with_room(replaced(whole_room(), "\"random\"", "2")),
                     refusal_reason::bad_value, "room 1: pattern must be random, 1/2, 1/3 or 1/4"},
        refused_case{"layout_unknown", job_with_room(whole_room() + R"(, "layout": "tiled")"),
                     refusal_reason::bad_value, "room 1: layout must be drawn or saving"},
        refused_case{"outline_a_number", job_with_room(whole_room() + R"(, "outline": 4)"),
                     refusal_reason::bad_value, "room 1: outline must be a text"},
        refused_case{"outline_with_a_wall_aslant",
                     job_with_room(whole_room() + R"(, "outline": "0,0 6,0 5,4 0,4")"),
                     refusal_reason::bad_value, "room 1: outline: wall 2"},
        refused_case{"more_than_1000_rooms", job_of_rooms(1001), refusal_reason::too_many_rooms,
                     "more than 1000 rooms"},
        refused_case{"larger_than_4_mib",
                     replaced(job_of_rooms(0), "[]", "[]" + std::string(4 << 20, ' ')),
                     refusal_reason::too_large, "larger than 4 MiB"}),
    by_name{});

// Each pass leaves one key out of the second room while the first room stays whole, so the message
// must name room 2 and the missing key, and nothing else.
TEST(job_file, refused_without_any_one_room_field) {
    for (const auto& [missing, unused] : room_members) {
        std::string second;
        for (const auto& [key, value] : room_members) {
            if (key != missing) {
                second += std::string(second.empty() ? "" : ", ") + "\"" + key + "\": " + value;
            }
        }
        // The first "}]" in a one-room job closes its only room and the list, so the second room
        // is inserted right after the first.
        const std::string bytes = replaced(job_of_rooms(1), "}]", "}, {" + second + "}]");
        const auto read = job_from_bytes(bytes, "job.ostrivane");
        ASSERT_TRUE(std::holds_alternative<file_refusal>(read)) << missing;
        const file_refusal& refused = std::get<file_refusal>(read);
        EXPECT_EQ(refused.reason, refusal_reason::missing_field);
        EXPECT_EQ(refused.english, std::string("job.ostrivane: room 2 has no ") + missing);
        expect_one_line_naming(refused, "job.ostrivane");
    }
}

TEST(job_file, a_1000_room_job_is_taken) {
    // 1000 rooms is the limit and is itself taken, while 1001 is refused.
    EXPECT_EQ(job_of(job_of_rooms(1000)).rooms.size(), 1000u);
}

// ---- Saving and opening files ----

// A write that fails half way: a file size limit the old file is within and
// the new one is not. It holds for root as well, unlike a read-only folder.
class file_size_limit {
  public:
    // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending the
    // test process, which is that signal's default action. Only the soft limit is lowered; the
    // hard limit stays as it was.
    explicit file_size_limit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limited = before_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~file_size_limit() {
        // The old limit is restored before SIGXFSZ gets its default action back, so no write made
        // in between can end the process.
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    // Copying is deleted so the limit is restored exactly once.
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;

  private:
    rlimit before_{};
};

TEST_F(job_folder, failed_save_keeps_the_old_file_whole) {
    const QString file = path("home.ostrivane");
    ASSERT_EQ(save_job_file(file, sample_job()), std::nullopt);
    const std::string old = read_all(file);
    home_job larger = sample_job();
    // Grows the six sample rooms to fifty by adding copies of an opening room, so the new file is
    // larger than the old one.
    larger.rooms.resize(50, opening_room("次卧"));
    {
        // Old size plus 100 bytes: the old file fits under the limit, the fifty-room file does
        // not.
        const file_size_limit limit(old.size() + 100);
        EXPECT_NE(save_job_file(file, larger), std::nullopt);
    }
    // The failed save must leave the old bytes in place and no partly written file in the folder.
    EXPECT_EQ(read_all(file), old);
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{"home.ostrivane"})
        << "the unfinished new file was left behind";
    // Saving into a folder that does not exist reports a failure.
    EXPECT_NE(save_job_file(path("missing/home.ostrivane"), larger), std::nullopt);
}

TEST_F(job_folder, a_pipe_is_neither_replaced_nor_read) {
    const QString pipe = path("pipe.ostrivane");
    // mkfifo makes a named pipe, which is neither a regular file nor anything that can be
    // replaced.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const auto refused = save_job_file(pipe, sample_job());
    ASSERT_NE(refused, std::nullopt);
    EXPECT_EQ(refused->reason, save_failure_reason::not_a_regular_file);
    // After the refused save the path is still a FIFO, so saving did not swap in a regular file.
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(pipe).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    // Opening it would wait for a writer for ever.
    const opened_file opened = open_job_or_rooms(pipe);
    ASSERT_TRUE(std::holds_alternative<file_refusal>(opened));
    EXPECT_EQ(std::get<file_refusal>(opened).reason, refusal_reason::unreadable);
    expect_one_line_naming(std::get<file_refusal>(opened), pipe.toStdString());
}

TEST_F(job_folder, a_job_that_could_not_be_opened_again_is_not_saved) {
    home_job job;
    // One room over max_job_rooms: the reader would refuse such a file, so the save fails and no
    // file is created.
    job.rooms.resize(max_job_rooms + 1, opening_room("房间"));
    EXPECT_NE(save_job_file(path("big.ostrivane"), job), std::nullopt);
    EXPECT_FALSE(QFile::exists(path("big.ostrivane")));
}

// What is no job and no room list is said to be so, in both languages, not
// taken for a room list with a bad header.
TEST_F(job_folder, files_that_are_neither_job_nor_list_say_so) {
    // The sample job encoded as UTF-16 little-endian: the FF FE mark, then each ASCII byte
    // followed by a zero byte.
    std::string utf16 = "\xFF\xFE";
    for (const char c : job_of_rooms(1)) {
        utf16 += c;
        utf16 += '\0';
    }
    const std::vector<std::pair<std::string, std::string>> files{
        {"utf16.ostrivane", utf16},
        {"zeros.ostrivane", std::string(64, '\0')},
        {"null.ostrivane", "null\n"},
    };
    // Each of these must be refused as not a job, not read as a room list. The Chinese message
    // must contain 不是 and not the English word "header", which would come from the CSV reader.
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        write_all(path(name.c_str()), bytes);
        const opened_file opened = open_job_or_rooms(path(name.c_str()));
        ASSERT_TRUE(std::holds_alternative<file_refusal>(opened));
        const file_refusal& refused = std::get<file_refusal>(opened);
        EXPECT_EQ(refused.reason, refusal_reason::not_a_job) << refused.english;
        EXPECT_NE(refused.chinese.find("不是"), std::string::npos) << refused.chinese;
        EXPECT_EQ(refused.chinese.find("header"), std::string::npos) << refused.chinese;
    }
    // And every reason the reader gives is worded in Chinese for the window.
    const QString pipe = path("pipe.ostrivane");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const opened_file fifo = open_job_or_rooms(pipe);
    ASSERT_TRUE(std::holds_alternative<file_refusal>(fifo));
    EXPECT_NE(std::get<file_refusal>(fifo).chinese.find("不是普通文件"), std::string::npos);
    EXPECT_EQ(std::get<file_refusal>(fifo).chinese.find("regular"), std::string::npos);
    const opened_file missing = open_job_or_rooms(path("missing.ostrivane"));
    ASSERT_TRUE(std::holds_alternative<file_refusal>(missing));
    EXPECT_NE(std::get<file_refusal>(missing).chinese.find("文件不存在"), std::string::npos);
}

// Job or room list by what the file holds, whatever it is called.
TEST_F(job_folder, opens_a_job_or_a_room_list_by_content) {
    // CSV bytes under a .ostrivane name are read as a room list, because the content decides, not
    // the file name.
    write_all(path("rooms.ostrivane"), "name,room_length,room_width\n厨房,3.2,2\n");
    const opened_file rooms = open_job_or_rooms(path("rooms.ostrivane"));
    ASSERT_TRUE(std::holds_alternative<std::vector<job_room>>(rooms));
    EXPECT_EQ(std::get<std::vector<job_room>>(rooms).at(0).room_length, "3.2");

    // Leading blank lines and spaces before the object still mark the content as a job, even under
    // a .csv name.
    write_all(path("job.csv"), "\n  " + job_of_rooms(2));
    const opened_file job = open_job_or_rooms(path("job.csv"));
    ASSERT_TRUE(std::holds_alternative<home_job>(job));
    EXPECT_EQ(std::get<home_job>(job).rooms.size(), 2u);

    // The 4 MiB limit also holds when the file is opened from disk.
    write_all(path("big.ostrivane"),
              replaced(job_of_rooms(0), "[]", "[]" + std::string(4 << 20, ' ')));
    const opened_file big = open_job_or_rooms(path("big.ostrivane"));
    ASSERT_TRUE(std::holds_alternative<file_refusal>(big));
    EXPECT_EQ(std::get<file_refusal>(big).reason, refusal_reason::too_large);

    const opened_file missing = open_job_or_rooms(path("missing.ostrivane"));
    ASSERT_TRUE(std::holds_alternative<file_refusal>(missing));
    expect_one_line_naming(std::get<file_refusal>(missing),
                           path("missing.ostrivane").toStdString());
}

struct content_case {
    std::string name;
    std::string bytes;
    file_content content;
};

class content_kind : public testing::TestWithParam<content_case> {};

// content_of skips a byte-order mark and blanks, then looks at the first character. As the cases
// show, '{' or '[' means a job; a header, a quoted header or nothing at all means a room list.
TEST_P(content_kind, by_first_character) {
    EXPECT_EQ(content_of(GetParam().bytes), GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(
    job_file, content_kind,
    testing::Values(content_case{"object", "{}", file_content::job},
                    content_case{"array_after_bom_and_blanks", "\xEF\xBB\xBF \r\n\t[",
                                 file_content::job},
                    content_case{"header", "name,doors\n", file_content::room_list},
                    content_case{"quoted_header", "\"name\";\"doors\"\n", file_content::room_list},
                    content_case{"empty", "", file_content::room_list}),
    by_name{});

// ---- Rooms from CSV ----

struct csv_case {
    // name labels the instance, bytes is the whole CSV file, and rooms lists the rooms it must
    // give, in order.
    std::string name;
    std::string bytes;
    std::vector<job_room> rooms;
};

class csv_rooms : public testing::TestWithParam<csv_case> {};

TEST_P(csv_rooms, are_taken) {
    const auto read = rooms_from_csv(GetParam().bytes, "rooms.csv");
    // On failure the refusal's English message is printed, to show why the file was not taken.
    ASSERT_TRUE(std::holds_alternative<std::vector<job_room>>(read))
        << std::get<file_refusal>(read).english;
    EXPECT_EQ(std::get<std::vector<job_room>>(read), GetParam().rooms);
}

// The pointer to member picks which text field to replace. A changed copy is returned, so calls
// can be nested.
job_room with(job_room r, std::string job_room::*field, std::string text) {
    r.*field = std::move(text);
    return r;
}

// Sets the direction, the pattern and the layout at once on a copy.
job_room laid(job_room r, bool horizontal, int pattern, room_layout layout) {
    r.horizontal = horizontal;
    r.pattern = pattern;
    r.layout = layout;
    return r;
}

// Columns may come in any order. Empty cells keep the opening values, such as one door and 910 mm
// boards. A semicolon separator makes "3,8" read as 3.8. Number cells lose their blanks and
// full-width digits while names keep their blanks. Rows of only blanks and separators are skipped,
// and a header alone gives no rooms.
INSTANTIATE_TEST_SUITE_P(
    job_file, csv_rooms,
    testing::Values(
        // Missing columns but the sizes take the window's opening values.
        csv_case{"bom_and_crlf",
                 "\xEF\xBB\xBFname,room_length,room_width\r\n客厅,5.2,4.6\r\n主卧,4,4.6\r\n",
                 {room("客厅", "5.2", "4.6"), room("主卧", "4", "4.6")}},
        // As the spreadsheets of comma-decimal locales write them.
        csv_case{"semicolons_with_decimal_commas",
                 "room_width;name;room_length\n3,8;客厅;6,7\n",
                 {room("客厅", "6.7", "3.8")}},
        csv_case{"quoted_commas_quotes_and_line_breaks",
                 "name,doors,room_length,room_width\n\"A, \"\"big\"\"\nroom\",2,\"6.7\",4.6\r\n",
                 {with(room("A, \"big\"\nroom", "6.7", "4.6"), &job_room::doors, "2")}},
        csv_case{"every_column_with_words_and_blanks_around_keys",
                 " name ,room_length,room_width,doors,board_width,board_length,direction,"
                 "pattern, layout\n"
                 "书房,3.1,2.9,2,125,1200,horizontal,1/4,saving\n"
                 "阳台,2,1,,95,910, ,,\n",
                 {laid(with(with(with(room("书房", "3.1", "2.9"), &job_room::doors, "2"),
                                 &job_room::board_width, "125"),
                            &job_room::board_length, "1200"),
                       true, 4, room_layout::saving),
                  with(with(room("阳台", "2", "1"), &job_room::board_length, "910"),
                       &job_room::doors, "1")}},
        csv_case{"numbers_as_the_window_reads_them",
                 "name,room_length,room_width\n\"  x \",\" ６.7 \",４.６\n",
                 {room("  x ", "6.7", "4.6")}},
        csv_case{"blank_lines_and_empty_rows_skipped",
                 "\n\nname,doors,room_length,room_width\n\nA,3,6.7,4.6\n,,,\n \t, ,, \n",
                 {with(room("A", "6.7", "4.6"), &job_room::doors, "3")}},
        csv_case{"no_name_column",
                 "doors,room_length,room_width\n2,6.7,4.6\n",
                 {with(opening_room(""), &job_room::doors, "2")}},
        csv_case{"header_only", "name,room_length,room_width", {}}),
    by_name{});

// An outline gives its room the size: the size cells of its row are not read,
// and may be left out of the header when every row has an outline.
INSTANTIATE_TEST_SUITE_P(
    outline_column, csv_rooms,
    testing::Values(csv_case{"beside_rectangles",
                             "name,room_length,room_width,outline,layout\n"
                             "客厅,5.2,4.6,,\n"
                             "客餐厅,,,\"0,0 6.7,0 6.7,4.6 3,4.6 3,2.6 0,2.6\",saving\n"
                             "走廊,1,1,\" 0,0 5,0 5,1.2 0,1.2 \",\n",
                             {room("客厅", "5.2", "4.6"),
                              laid(outlined(room("客餐厅", "", ""),
                                            "0,0 6.7,0 6.7,4.6 3,4.6 3,2.6 0,2.6"),
                                   false, 1, room_layout::saving),
                              outlined(room("走廊", "", ""), "0,0 5,0 5,1.2 0,1.2")}},
                    csv_case{"without_size_columns_and_with_semicolons",
                             "outline;name\n1,1 4,1 4,2.5 1,2.5;储藏室\n",
                             {outlined(room("储藏室", "", ""), "1,1 4,1 4,2.5 1,2.5")}}),
    by_name{});

// says is the whole English message after the file name and ": ".
struct bad_csv_case {
    std::string name;
    std::string bytes;
    std::string says; // after "rooms.csv: "
};

class bad_csv : public testing::TestWithParam<bad_csv_case> {};

// Nothing is taken from a file with a bad row, whatever rows came before it.
TEST_P(bad_csv, refused_at_its_line) {
    // The English message is compared in full, so its wording is part of the contract.
    const auto read = rooms_from_csv(GetParam().bytes, "rooms.csv");
    ASSERT_TRUE(std::holds_alternative<file_refusal>(read));
    const file_refusal& refused = std::get<file_refusal>(read);
    EXPECT_EQ(refused.english, "rooms.csv: " + GetParam().says);
    expect_one_line_naming(refused, "rooms.csv");
}

std::string csv_of_rooms(int count) {
    std::string csv = "name,room_length,room_width\n";
    for (int i = 0; i < count; ++i) {
        csv += "r" + std::to_string(i) + ",3,3\n";
    }
    return csv;
}

INSTANTIATE_TEST_SUITE_P(
    job_file, bad_csv,
    testing::Values(
        bad_csv_case{"too_few_fields", "name,doors,room_length,room_width\nA,1,3,3\nB\n",
                     "line 3: the row has 1 fields, the header 4"},
        bad_csv_case{"line_counted_through_quoted_line_breaks",
                     "name,doors,room_length,room_width\n\"A\nB\nC\",1,3,3\nD,1,2,3,4\n",
                     "line 5: the row has 5 fields, the header 4"},
        bad_csv_case{"unknown_direction",
                     "name,direction,room_length,room_width\nA,vertical,3,3\nB,diagonal,3,3\n",
                     "line 3: direction must be vertical or horizontal"},
        bad_csv_case{"unknown_pattern", "pattern,room_length,room_width\n1/5,3,3\n",
                     "line 2: pattern must be random, 1/2, 1/3 or 1/4"},
        bad_csv_case{"unknown_layout", "layout,room_length,room_width\nbest,3,3\n",
                     "line 2: layout must be drawn or saving"},
        bad_csv_case{"name_of_101_characters",
                     "doors,name,room_length,room_width\n1," + repeated("客", 101) + ",3,3\n",
                     "line 2: the name is longer than 100 characters"},
        bad_csv_case{"not_utf8", "name,room_length,room_width\n\xff\xfe,3,3\n",
                     "line 2: name is not UTF-8"},
        bad_csv_case{"misspelt_column", "name,room_lenght\n",
                     "line 1: column 2 of the header is "
                     "not a room key"},
        bad_csv_case{"repeated_column", "doors;name;doors\n",
                     "line 1: column 3 of the header repeats doors"},
        bad_csv_case{"quote_never_closed", "name,room_length,room_width\nA,3,3\n\"B\n\nC\n",
                     "line 3: a quote is never closed"},
        bad_csv_case{"text_after_a_quote", "name,room_length,room_width\n\"A\"x,3,3\n",
                     "line 2: text follows a closing quote"},
        bad_csv_case{"more_than_1000_rooms", csv_of_rooms(1001), "line 1002: more than 1000 rooms"},
        bad_csv_case{"empty", "\xEF\xBB\xBF\n", "no header row"},
        bad_csv_case{"larger_than_4_mib", "name\n" + std::string(4 << 20, 'a'),
                     "larger than 4 MiB"},
        // A size is never the window's fallback or its opening value.
        bad_csv_case{"no_room_width_column", "name,room_length\n客厅,5\n",
                     "line 1: the header has no room_width column"},
        bad_csv_case{"size_in_words", "name,room_length,room_width\n客厅,五米二,3\n",
                     "line 2: room (客厅): room_length takes metres from 1 to 1000000 as a plain "
                     "number, not '五米二'"},
        bad_csv_case{"decimal_comma_between_commas",
                     "name,room_width,room_length\n厨房,\"4,2\",3\n",
                     "line 2: room (厨房): room_width takes metres from 1 to 1000000 as a plain "
                     "number, not '4,2'"},
        bad_csv_case{"empty_size", "room_length,room_width\n4,\n",
                     "line 2: room_width takes metres from 1 to 1000000 as a plain number, "
                     "not ''"},
        bad_csv_case{"board_too_long", "room_length,room_width,board_length\n4,3,3000\n",
                     "line 2: board_length takes millimetres from 90 to under 3000 as a "
                     "plain number, not '3000'"},
        bad_csv_case{"half_a_door", "room_length,room_width,doors\n4,3,1.5\n",
                     "line 2: doors takes a whole number of doors from 0 to 32767, not "
                     "'1.5'"}),
    by_name{});

// Walls are counted from 1, and wall n runs from corner n to corner n + 1. In "0,0 4,0 3,3 0,3",
// wall 2 goes from 4,0 to 3,3, changing both x and y. A row without an outline falls back to the
// size columns, so the header must then have both of them.
INSTANTIATE_TEST_SUITE_P(
    outline_column, bad_csv,
    testing::Values(
        bad_csv_case{"wall_aslant",
                     "name,outline\n客厅,\"0,0 4,0 4,3 0,3\"\n卧室,\"0,0 4,0 3,3 0,3\"\n",
                     "line 3: room (卧室): outline: wall 2 (corner 2 to 3) runs aslant, not along "
                     "x or y"},
        bad_csv_case{"three_corners", "outline\n\"0,0 4,0 4,3\"\n",
                     "line 2: outline: an outline has 4 to 100 corners, this one 3"},
        bad_csv_case{"row_without_outline_or_size_columns",
                     "name,outline\n客厅,\"0,0 4,0 4,3 0,3\"\n卧室,\n",
                     "line 3: room (卧室): no outline, and the header has no room_length column"},
        bad_csv_case{"one_size_column_and_no_outline", "name,room_length,outline\n卧室,4,\n",
                     "line 2: room (卧室): no outline, and the header has no room_width column"}),
    by_name{});

// ---- Outlines given two ways ----

struct l_case {
    // notched is the corner the preset cuts away. typed is the same L written out as corners by
    // hand.
    const char* name;
    box_corner notched;
    const char* typed; // the same L by hand, from another corner the other way round
};

class l_preset_and_corners : public testing::TestWithParam<l_case> {};

// The L of a 6.7 × 4.6 m flat less a 3 × 2 m notch, made by the preset and
// typed as corners, is quoted alike: every pattern's figures and purchase.
TEST_P(l_preset_and_corners, give_the_same_figures) {
    // The preset cuts a 3 by 2 m notch from a 6.7 by 4.6 m box, leaving 30.82 − 6 = 24.82 m².
    const l_case& c = GetParam();
    const auto preset = l_outline({6.7, 4.6, 3, 2, c.notched});
    ASSERT_TRUE(std::holds_alternative<outline>(preset));
    const auto typed = read_outline(c.typed);
    ASSERT_TRUE(std::holds_alternative<outline>(typed)) << std::get<outline_refusal>(typed).english;
    home_job job;
    job.terms = terms("20", "5", "120");
    const terms_read read = terms_of(job);
    // Both directions are checked, since the boards run differently over the same outline.
    for (const bool horizontal : {false, true}) {
        job_room r = opening_room("L");
        r.horizontal = horizontal;
        // The same terms and rules and the drawn layout are used for both tables, so only the
        // source of the outline differs between them.
        const pattern_table by_preset = tabulate(inputs_of(r), read.terms, read.rules,
                                                 layout_kind::drawn, &std::get<outline>(preset));
        const pattern_table by_corners = tabulate(inputs_of(r), read.terms, read.rules,
                                                  layout_kind::drawn, &std::get<outline>(typed));
        for (std::size_t p = 0; p < by_preset.rows.size(); ++p) {
            const pattern_estimate& a = by_preset.rows[p];
            const pattern_estimate& b = by_corners.rows[p];
            SCOPED_TRACE(testing::Message()
                         << "pattern " << a.pattern << ", horizontal " << horizontal);
            EXPECT_EQ(a.texts, b.texts);
            EXPECT_EQ(a.plan_need, b.plan_need);
            EXPECT_EQ(a.rule_breaks, b.rule_breaks);
            EXPECT_EQ(a.quote.boards_bought, b.quote.boards_bought);
            EXPECT_EQ(a.quote.packs, b.quote.packs);
            EXPECT_EQ(a.quote.cost_fen, b.quote.cost_fen);
        }
    }
}

// One instance per corner. In the first, the typed corners leave out x 0 to 3 and y 2.6 to 4.6:
// that is 3 by 2 m at low x and high y.
INSTANTIATE_TEST_SUITE_P(outline, l_preset_and_corners,
                         testing::Values(l_case{"notch_at_low_x_high_y", box_corner::low_x_high_y,
                                                "6.7,4.6 6.7,0 0,0 0,2.6 3,2.6 3,4.6"},
                                         l_case{"notch_at_low_x_low_y", box_corner::low_x_low_y,
                                                "0,4.6 6.7,4.6 6.7,0 3,0 3,2 0,2"},
                                         l_case{"notch_at_high_x_low_y", box_corner::high_x_low_y,
                                                "6.7,4.6 6.7,2 3.7,2 3.7,0 0,0 0,4.6"},
                                         l_case{"notch_at_high_x_high_y", box_corner::high_x_high_y,
                                                "3.7,4.6 3.7,2.6 6.7,2.6 6.7,0 0,0 0,4.6"}),
                         by_name{});

} // namespace
