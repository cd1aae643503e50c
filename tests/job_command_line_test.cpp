// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Whole-home jobs on the command line, each case a separate process: every
// room's quote is what the program prints for that room alone, the boards are
// pooled per board size, the command line's terms win over the file's, the
// single-room options and bad files are refused, and --save-job writes a job
// that reads back or keeps the old file. The figures are job_test.cpp's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "job/job_file.h"
#include "job/job_text.h"
#include "named_rows.h"
#include "program_run.h"

namespace {

// Starts from opening_room's values and replaces only the name and the two sizes, so doors,
// boards, direction and pattern stay at their opening values.
job_room room(const char* name, const char* length, const char* width) {
    job_room r = opening_room(name);
    r.room_length = length;
    r.room_width = width;
    return r;
}

// With the opening board and packs of 10 these take 72, 53 and 41 boards:
// 8 + 6 + 5 = 19 packs room by room, 17 for the 166 boards together.
const std::vector<job_room> three_rooms{room("主卧", "2.5", "2.4"), room("次卧", "2.4", "1.9"),
                                        room("书房", "2.3", "1.5")};

// Rooms 0 and 2 take 125 mm boards and room 1 keeps the opening 95 mm, so 125 appears first and
// the totals list {125, 95}. The rooms also differ in direction and pattern.
std::vector<job_room> two_board_sizes() {
    std::vector<job_room> rooms{room("客厅", "5.2", "4.1"), room("厨房", "3", "2.2"),
                                room("阳台", "3.3", "1.4")};
    rooms[0].board_width = "125";
    rooms[0].horizontal = true;
    rooms[1].pattern = 3;
    rooms[2].board_width = "125";
    rooms[2].pattern = 2;
    return rooms;
}

// An L and a corridor with two turns, laid over their outlines; their sizes
// are the outlines' own.
std::vector<job_room> with_outline_rooms() {
    // The hall goes in at index 1 and the corridor at the end, so outline rooms sit between and
    // after plain ones. Their length and width texts are left empty.
    std::vector<job_room> rooms = three_rooms;
    job_room hall = room("客餐厅", "", "");
    // The outline is passed both as text and as parsed; std::get throws if read_outline returns
    // anything but an outline, which fails the test.
    set_outline(hall, "0,0 6.7,0 6.7,4.6 3,4.6 3,2.6 0,2.6",
                std::get<outline>(read_outline("0,0 6.7,0 6.7,4.6 3,4.6 3,2.6 0,2.6")));
    hall.pattern = 2;
    job_room corridor = room("走廊", "", "");
    const std::string turns = "0,0 5,0 5,3 9,3 9,4.2 3.8,4.2 3.8,1.2 0,1.2";
    set_outline(corridor, turns, std::get<outline>(read_outline(turns)));
    corridor.horizontal = true;
    rooms.insert(rooms.begin() + 1, hall);
    rooms.push_back(corridor);
    return rooms;
}

// Writes a header and one row per room. The outline column is added only when some room has an
// outline, and then every row gets one.
QByteArray csv_of(const std::vector<job_room>& rooms) {
    const bool outlines = std::any_of(rooms.begin(), rooms.end(),
                                      [](const job_room& r) { return !r.outline.empty(); });
    QByteArray text = "name,room_length,room_width,doors,board_width,board_length,direction,"
                      "pattern,layout";
    text += outlines ? ",outline\n" : "\n";
    for (const job_room& r : rooms) {
        // The many-argument QString::arg fills %1 to %9 in one pass, so a value holding "%2" is
        // not filled again.
        text +=
            QString("%1,%2,%3,%4,%5,%6,%7,%8,%9")
                .arg(QString::fromStdString(r.name), QString::fromStdString(r.room_length),
                     QString::fromStdString(r.room_width), QString::fromStdString(r.doors),
                     QString::fromStdString(r.board_width), QString::fromStdString(r.board_length),
                     QString::fromUtf8(direction_word(r)), QString::fromUtf8(pattern_word(r)),
                     QString::fromUtf8(layout_word(r)))
                .toUtf8();
        // Outline coordinates are separated by commas, so the outline is quoted to stay one CSV
        // field; rooms without an outline get an empty quoted field.
        text += outlines ? ",\"" + QByteArray::fromStdString(r.outline) + "\"\n" : "\n";
    }
    return text;
}

bool write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Succeeds only if the file opens and every byte is written; a short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray contents(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, which then fails any comparison with
    // expected contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The options that quote one room of the job alone, with the terms and rules
// the job's JSON says it used.
QStringList single_room_options(const job_room& r, const QJsonObject& terms) {
    // Pack size, spare and price come from the terms the job's own JSON reports, so the
    // single-room run uses the resolved terms, including any the command line overrode.
    QStringList options{"--table",        "json",
                        "--doors",        QString::fromStdString(r.doors),
                        "--board-width",  QString::fromStdString(r.board_width),
                        "--board-length", QString::fromStdString(r.board_length),
                        "--direction",    QString::fromUtf8(direction_word(r)),
                        "--pattern",      QString::fromUtf8(pattern_word(r)),
                        "--layout",       QString::fromUtf8(layout_word(r)),
                        "--pack-size",    QString::number(terms["pack_size"].toInteger()),
                        "--spare",        QString::number(terms["spare_percent"].toDouble()),
                        "--price",        QString::number(terms["unit_price"].toDouble())};
    // One option per fitter rule, its value read from the terms key formed as the rule's key plus
    // "_mm".
    for (const rule_info& rule : fitter_rule_table) {
        options << rule.option << QString::number(terms[QString(rule.key) + "_mm"].toDouble());
    }
    // A room with an outline is given by its outline alone; otherwise by its length and width.
    if (r.outline.empty()) {
        options << "--room-length" << QString::fromStdString(r.room_length) << "--room-width"
                << QString::fromStdString(r.room_width);
    } else {
        options << "--outline" << QString::fromStdString(r.outline);
    }
    return options;
}

struct job_case {
    const char* name;
    std::vector<job_room> rooms;
    // True writes the rooms as a CSV room list, false as a job file.
    bool as_csv;
    typed_terms file_terms; // only in a job file
    QStringList options;
    std::int64_t pack_size; // what the quote is made with
    // The gap the job's JSON must report; a file or option that gives none leaves 10.
    double gap_mm;
    std::vector<double> by_board_width; // in order of first appearance
    std::optional<double> packs;        // of the first board size
};

// rules[0] is the rule that gap_mm reports: terms_of("10", "15") yields a gap of 15, and an empty
// gap leaves the default.
typed_terms terms_of(const char* pack_size, const char* gap = "") {
    typed_terms terms;
    terms.pack_size = pack_size;
    terms.rules[0] = gap;
    return terms;
}

// The 书房 of the issue's home, bought by its saving layout.
std::vector<job_room> with_a_saving_room() {
    // Adds a fourth room with 92 mm boards laid by the saving layout, so the totals list 95 then
    // 92.
    std::vector<job_room> rooms = three_rooms;
    job_room study = room("书房", "5.42", "2.51");
    study.doors = "0";
    study.board_width = "92";
    study.board_length = "900";
    study.horizontal = true;
    study.layout = room_layout::saving;
    rooms.push_back(study);
    return rooms;
}

class job_table_json : public testing::TestWithParam<job_case> {};

TEST_P(job_table_json, rooms_are_quoted_as_alone_and_boards_pooled_per_size) {
    const job_case& c = GetParam();
    // QTemporaryDir removes itself and its files when the test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(c.as_csv ? "rooms.csv" : "home.ostrivane");
    home_job written;
    written.name = "幸福里 3 号楼";
    written.terms = c.file_terms;
    written.rooms = c.rooms;
    ASSERT_TRUE(write_file(path, c.as_csv ? csv_of(c.rooms)
                                          : QByteArray::fromStdString(job_file_text(written))));

    // The case's options follow the job's own, so the command line's terms are what the program
    // sees last.
    const program_run run = run_program(QStringList{"--job", path, "--table", "json"} + c.options);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // A clean run writes nothing to standard error, so an unexpected warning fails here.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(json["format"].toInt(), 1);
    const QJsonObject terms = json["terms"].toObject();
    EXPECT_EQ(terms["pack_size"].toInteger(), c.pack_size);
    EXPECT_EQ(terms["gap_mm"].toDouble(), c.gap_mm);

    const QJsonArray rooms = json["rooms"].toArray();
    ASSERT_EQ(static_cast<std::size_t>(rooms.size()), c.rooms.size());
    // The boards each size's rooms take, as the rooms' own quotes count them.
    std::map<double, double> boards;
    std::map<double, double> packs_room_by_room;
    double area = 0;
    for (std::size_t i = 0; i < c.rooms.size(); ++i) {
        SCOPED_TRACE(c.rooms[i].name);
        const QJsonObject r = rooms[static_cast<qsizetype>(i)].toObject();
        EXPECT_EQ(r["name"].toString().toStdString(), c.rooms[i].name);
        // Each room is run again alone with the job's resolved terms, and the JSON quote it prints
        // must equal the room's quote in the job's output exactly.
        const program_run alone = run_program(single_room_options(c.rooms[i], terms));
        ASSERT_EQ(alone.status, 0) << alone.err.toStdString();
        EXPECT_EQ(r["quote"].toObject(), QJsonDocument::fromJson(alone.out).object());

        // Bought by the layout its pages detail: the saving plan's boards, or
        // the larger of the estimate and the drawn need.
        const QJsonObject quote = r["quote"].toObject();
        EXPECT_EQ(quote["chosen"].toString(), c.rooms[i].layout == room_layout::saving
                                                  ? QString("saving")
                                                  : quote["current_pattern"].toString());
        // Only the chosen pattern counts. For example, 72 boards of 95 × 910 mm give 72 × 86450
        // mm², or 6.2244 m², of area.
        for (const QJsonValue& p : quote["patterns"].toArray()) {
            if (p["pattern"] == quote["chosen"]) {
                const double width = quote["inputs"]["board_width_mm"].toDouble();
                const double need =
                    std::max(p["board_count"].toDouble(), p["plan_need"].toDouble());
                boards[width] += need;
                packs_room_by_room[width] += p["packs"].toDouble();
                area += need * width * quote["inputs"]["board_length_mm"].toDouble() / 1e6;
            }
        }
    }
    const QJsonObject totals = json["totals"].toObject();
    // The tolerance of 0.001 m² absorbs rounding between the summed room areas and the printed
    // total.
    EXPECT_NEAR(totals["floor_area_m2"].toDouble(), area, 1e-3);
    const QJsonArray by_board = totals["by_board"].toArray();
    ASSERT_EQ(static_cast<std::size_t>(by_board.size()), c.by_board_width.size());
    double cost = 0;
    for (std::size_t s = 0; s < c.by_board_width.size(); ++s) {
        const QJsonObject size = by_board[static_cast<qsizetype>(s)].toObject();
        const double width = c.by_board_width[s];
        EXPECT_EQ(size["board_width_mm"].toDouble(), width);
        EXPECT_EQ(size["boards"].toDouble(), boards[width]);
        // Boards bought may exceed the need, since buying can add spare and round up to whole
        // packs.
        EXPECT_GE(size["boards_bought"].toDouble(), boards[width]);
        if (c.pack_size > 0) {
            // Whole packs for all the size's boards: never more than room by room.
            EXPECT_EQ(size["packs"].toDouble(), std::ceil(boards[width] / c.pack_size));
            EXPECT_LE(size["packs"].toDouble(), packs_room_by_room[width]);
        } else {
            EXPECT_TRUE(size["packs"].isNull());
        }
        cost += size["cost"].toDouble();
    }
    if (c.packs) {
        EXPECT_EQ(by_board[0]["packs"].toDouble(), *c.packs);
    }
    // The grand cost must equal the sum of the sizes' costs within half a cent.
    EXPECT_NEAR(totals["cost"].toDouble(), cost, 0.005);
}

// In these rows, options take the place of the file's terms (pack size 10 over 20, gap 8 over 15).
// A room list carries no terms, so only the options count. A rule given on its own joins the
// file's gap of 15. An empty pack size means none, reported as 0, and no gap given leaves 10.
INSTANTIATE_TEST_SUITE_P(job_command_line, job_table_json,
                         testing::Values(
                             // The worked example: 17 packs, not 8 + 6 + 5 = 19.
                             job_case{"three_rooms_in_packs_of_ten",
                                      three_rooms,
                                      false,
                                      terms_of("10"),
                                      {},
                                      10,
                                      10,
                                      {95},
                                      17},
                             job_case{"pack_size_given_takes_the_place_of_the_files",
                                      three_rooms,
                                      false,
                                      terms_of("20"),
                                      {"--pack-size", "10"},
                                      10,
                                      10,
                                      {95},
                                      17},
                             job_case{"room_list_has_only_the_options_terms",
                                      three_rooms,
                                      true,
                                      {},
                                      {"--pack-size", "10", "--price", "120"},
                                      10,
                                      10,
                                      {95},
                                      17},
                             job_case{"files_rule_and_a_rule_given",
                                      three_rooms,
                                      false,
                                      terms_of("10", "15"),
                                      {"--min-piece", "250"},
                                      10,
                                      15,
                                      {95},
                                      std::nullopt},
                             job_case{"gap_given_takes_the_place_of_the_files",
                                      two_board_sizes(),
                                      false,
                                      terms_of("", "15"),
                                      {"--gap", "8", "--spare", "5", "--price", "99.5"},
                                      0,
                                      8,
                                      {125, 95},
                                      std::nullopt},
                             job_case{"a_room_bought_by_its_saving_layout",
                                      with_a_saving_room(),
                                      false,
                                      terms_of("20"),
                                      {},
                                      20,
                                      10,
                                      {95, 92},
                                      std::nullopt},
                             job_case{"outline_rooms_in_a_job_file",
                                      with_outline_rooms(),
                                      false,
                                      terms_of("10"),
                                      {"--price", "120"},
                                      10,
                                      10,
                                      {95},
                                      std::nullopt},
                             job_case{"outline_rooms_in_a_room_list",
                                      with_outline_rooms(),
                                      true,
                                      {},
                                      {"--pack-size", "20", "--gap", "12"},
                                      20,
                                      12,
                                      {95},
                                      std::nullopt},
                             job_case{"board_sizes_in_order_of_first_appearance",
                                      two_board_sizes(),
                                      true,
                                      {},
                                      {"--pack-size", "20"},
                                      20,
                                      10,
                                      {125, 95},
                                      std::nullopt}),
                         by_name{});

struct refused_case {
    const char* name;
    QByteArray file; // the job's bytes
    QStringList options;
    QStringList said;
};

class job_refused : public testing::TestWithParam<refused_case> {};

// A refusal must exit with status 2, print nothing on standard output, leave no --save-job file
// and write exactly one line to standard error that starts "ostrivane: " and contains each
// expected part.
TEST_P(job_refused, is_one_line_with_status_2_and_writes_nothing) {
    const refused_case& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("home.ostrivane");
    ASSERT_TRUE(write_file(path, c.file));
    const QString saved = folder.filePath("saved.ostrivane");
    const program_run run =
        run_program(QStringList{"--job", path, "--table", "json", "--save-job", saved} + c.options);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_FALSE(QFile::exists(saved));
    const QString message = QString::fromUtf8(run.err);
    EXPECT_EQ(message.count('\n'), 1) << message.toStdString();
    EXPECT_TRUE(message.startsWith("ostrivane: ")) << message.toStdString();
    for (const QString& part : c.said) {
        EXPECT_TRUE(message.contains(part))
            << message.toStdString() << " does not say " << part.toStdString();
    }
}

// The three rooms with an empty job name and empty terms, written as a job file, valid on its own,
// so each case fails only by its options.
const QByteArray good_job = QByteArray::fromStdString(job_file_text({"", {}, three_rooms}));

INSTANTIATE_TEST_SUITE_P(
    job_command_line, job_refused,
    testing::Values(
        refused_case{"room_length", good_job, {"--room-length", "5"}, {"--room-length", "--job"}},
        refused_case{"room_width", good_job, {"--room-width", "5"}, {"--room-width", "--job"}},
        refused_case{"doors", good_job, {"--doors", "2"}, {"--doors", "--job"}},
        refused_case{"board_width", good_job, {"--board-width", "125"}, {"--board-width"}},
        refused_case{"board_length", good_job, {"--board-length", "750"}, {"--board-length"}},
        refused_case{"direction", good_job, {"--direction", "horizontal"}, {"--direction"}},
        refused_case{"pattern", good_job, {"--pattern", "1/2"}, {"--pattern", "--job"}},
        refused_case{"layout", good_job, {"--layout", "saving"}, {"--layout", "--job"}},
        refused_case{"outline", good_job, {"--outline", "0,0 4,0 4,3 0,3"}, {"--outline", "--job"}},
        // Every room takes the rule: bounded by the smallest board, 910 mm long.
        refused_case{"rule_longer_than_the_boards",
                     good_job,
                     {"--min-piece", "950"},
                     {"--min-piece", "950", "0 to 910"}},
        refused_case{"not_json", "{\"format\": ", {}, {"home.ostrivane", "line 1"}},
        refused_case{"not_a_job", "{\"format\": \"other\"}", {}, {"home.ostrivane"}},
        refused_case{"room_list_with_a_bad_row",
                     "name,room_length,room_width\nA,3,3\nB,4,5,6\n",
                     {},
                     {"home.ostrivane", "line 3"}},
        // A room list's value the window would replace is refused, naming the
        // line, the room and the field.
        refused_case{"room_list_size_in_words",
                     "name,room_length,room_width\n客厅,五米二,3\n",
                     {},
                     {"home.ostrivane", "line 2", "客厅", "room_length", "五米二"}},
        refused_case{"room_list_without_a_width",
                     "name,room_length\n客厅,5\n",
                     {},
                     {"home.ostrivane", "room_width"}},
        refused_case{"room_list_decimal_comma_between_commas",
                     "name,room_length,room_width\n客厅,\"4,2\",3\n",
                     {},
                     {"line 2", "4,2"}},
        refused_case{"room_list_outline_with_a_wall_aslant",
                     "name,outline\n客厅,\"0,0 4,0 4,3 0,3\"\n卧室,\"0,0 4,0 3,3 0,3\"\n",
                     {},
                     {"home.ostrivane", "line 3", "卧室", "outline", "wall 2", "aslant"}},
        refused_case{"job_file_outline_of_three_corners",
                     R"({"format": "ostrivane-job", "version": 1, "rooms": [{"name": "客厅",
                        "room_length": "4", "room_width": "3", "doors": "1",
                        "board_width": "95", "board_length": "910", "direction": "vertical",
                        "pattern": "random", "outline": "0,0 4,0 4,3"}]})",
                     {},
                     {"home.ostrivane", "room 1", "outline", "this one 3"}},
        refused_case{"room_list_board_of_3000",
                     "name,room_length,room_width,board_length\n客厅,4,3,3000\n",
                     {},
                     {"board_length", "3000"}}),
    by_name{});

// A job file this program saved always opens: a value the window would
// replace is kept as typed and said on standard error, one line each, and
// the figures are those the window shows.
TEST(job_command_line, job_file_values_the_window_would_replace_are_kept_and_warned) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    home_job job;
    // Each value here is one the window would replace: a negative pack size, a price with a
    // currency sign, a minimum rip of 93 on 92 mm boards, a length of "6,7" and a width of "abc".
    job.terms.pack_size = "-20";
    job.terms.unit_price = "120元";
    job.terms.rules[5] = "93"; // a minimum rip wider than the 92 mm board
    job.rooms = {room("书房", "6,7", "3"), room("卧室", "4", "abc")};
    job.rooms[0].board_width = "92";
    const QString path = folder.filePath("home.ostrivane");
    ASSERT_TRUE(write_file(path, QByteArray::fromStdString(job_file_text(job))));
    const QString saved = folder.filePath("again.ostrivane");
    const program_run run = run_program({"--job", path, "--table", "json", "--save-job", saved});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // SkipEmptyParts drops the empty piece after the final newline, so the count is of warning
    // lines only.
    const QStringList lines = QString::fromUtf8(run.err).split('\n', Qt::SkipEmptyParts);
    // One expected warning per replaced value, rooms first in their order, then the terms. "6,7"
    // reads as 6 because reading stops at the comma, and "abc" as 1, the smallest room size.
    const std::vector<QStringList> warned{
        {"room 1 (书房)", "room_length", "'6,7'", "6"},
        {"room 2 (卧室)", "room_width", "'abc'", "1"},
        {"terms.pack_size", "'-20'", "as none"},
        {"terms.unit_price", "'120元'", "as none"},
        {"terms.min_rip_mm", "'93'", "92", "default"},
    };
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(warned.size())) << run.err.toStdString();
    for (std::size_t i = 0; i < warned.size(); ++i) {
        // Every warning names the file it came from after the "warning: " prefix.
        EXPECT_TRUE(lines[static_cast<qsizetype>(i)].startsWith("warning: " + path + ": "));
        for (const QString& part : warned[i]) {
            EXPECT_TRUE(lines[static_cast<qsizetype>(i)].contains(part))
                << lines[static_cast<qsizetype>(i)].toStdString() << " lacks "
                << part.toStdString();
        }
    }
    // The figures the window shows: 6 m as it reads "6,7", no packs, no price.
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    const QJsonObject first = json["rooms"][0]["quote"].toObject();
    EXPECT_EQ(first["inputs"]["room_length_m"].toDouble(), 6);
    // A pack size read as none is reported as 0, and with no price the total cost is null.
    EXPECT_EQ(json["terms"]["pack_size"].toInteger(), 0);
    EXPECT_TRUE(json["totals"]["cost"].isNull());
    // And the job is kept as typed.
    const opened_file reopened = open_job_or_rooms(saved);
    ASSERT_TRUE(std::holds_alternative<home_job>(reopened));
    // The saved job must equal the one written, with values as typed, not as the figures read
    // them.
    EXPECT_EQ(std::get<home_job>(reopened), job);
}

TEST(job_command_line, missing_job_file_is_refused_with_the_readers_message) {
    const program_run run = run_program({"--job", "/nonexistent/home.ostrivane", "--table", "csv"});
    EXPECT_EQ(run.status, 2);
    // The message ends with the system's text for a missing file, after the path and "cannot be
    // read".
    EXPECT_EQ(run.err.toStdString(),
              "ostrivane: /nonexistent/home.ostrivane: cannot be read: No such file or "
              "directory\n");
}

TEST(job_command_line, save_job_without_a_job_is_refused) {
    // Without --job there is nothing to save, so the run is refused and must not create the file.
    const program_run run = run_program({"--save-job", "/tmp/never.ostrivane"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(QString::fromUtf8(run.err).contains("--save-job")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists("/tmp/never.ostrivane"));
}

TEST(job_command_line, room_list_saved_as_a_job_reads_back_with_the_terms_given) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString csv = folder.filePath("rooms.csv");
    const QString saved = folder.filePath("home.ostrivane");
    const std::vector<job_room> rooms = two_board_sizes();
    ASSERT_TRUE(write_file(csv, csv_of(rooms)));
    const program_run run =
        run_program({"--job", csv, "--save-job", saved, "--pack-size", "20", "--job-name", "李四"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // No --table is given, so a save alone prints nothing.
    EXPECT_TRUE(run.out.isEmpty());

    const opened_file opened = open_job_or_rooms(saved);
    ASSERT_TRUE(std::holds_alternative<home_job>(opened));
    const home_job& job = std::get<home_job>(opened);
    EXPECT_EQ(job.rooms, rooms);
    EXPECT_EQ(job.name, "李四");
    // The saved terms hold only the pack size given; the room list had none of its own.
    EXPECT_EQ(job.terms, terms_of("20"));
}

// What the path names before --save-job writes it.
enum class save_target { old_file_in_read_only_folder, missing_folder };

struct save_case {
    const char* name;
    save_target before;
    const char* reason;
};

class job_not_saved : public testing::TestWithParam<save_case> {
  protected:
    // Restores owner permissions on the jobs folder so QTemporaryDir can delete it. A read-only
    // folder would keep saved.ostrivane from being removed. When the folder was never made, the
    // call has no folder to act on.
    void TearDown() override {
        QFile::setPermissions(folder_.filePath("jobs"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QTemporaryDir folder_;
};

TEST_P(job_not_saved, exits_1_keeping_the_old_file_and_writing_nothing_else) {
    const save_case& c = GetParam();
    ASSERT_TRUE(folder_.isValid());
    const QString job = folder_.filePath("home.ostrivane");
    ASSERT_TRUE(write_file(job, good_job));
    const QString jobs = folder_.filePath("jobs");
    const QString path = jobs + "/saved.ostrivane";
    const QByteArray old = "the job saved last week\n";
    // The folder and an old file are made, then the folder's write permission is removed, so the
    // save cannot replace the file. The missing_folder case never makes the folder at all.
    if (c.before == save_target::old_file_in_read_only_folder) {
        ASSERT_TRUE(QDir().mkdir(jobs));
        ASSERT_TRUE(write_file(path, old));
        ASSERT_TRUE(QFile::setPermissions(jobs, QFile::ReadOwner | QFile::ExeOwner));
    }
    const program_run run =
        run_program_without_override({"--job", job, "--save-job", path, "--table", "json"});
    // A failed save exits with 1, apart from the 2 that refused input gets.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.isEmpty()) << "the table was written after the failure";
    const QString message = QString::fromUtf8(run.err);
    EXPECT_EQ(message.count('\n'), 1) << message.toStdString();
    EXPECT_TRUE(message.contains("cannot write " + path + ": " + c.reason))
        << message.toStdString();
    if (c.before == save_target::old_file_in_read_only_folder) {
        EXPECT_EQ(contents(path), old);
        // Only the old file remains, hidden files included, so a failed save leaves no partial or
        // temporary file beside it.
        EXPECT_EQ(QDir(jobs).entryList(QDir::Files | QDir::Hidden), QStringList{"saved.ostrivane"});
    } else {
        EXPECT_FALSE(QFile::exists(path));
    }
}

INSTANTIATE_TEST_SUITE_P(job_command_line, job_not_saved,
                         testing::Values(save_case{"read_only_folder",
                                                   save_target::old_file_in_read_only_folder,
                                                   "Permission denied"},
                                         save_case{"missing_folder", save_target::missing_folder,
                                                   "No such file or directory"}),
                         by_name{});

// Splitting on newline leaves an empty last piece only when the output ends with a newline; that
// piece is checked and then dropped.
QStringList lines_of(const QByteArray& out) {
    QStringList lines = QString::fromUtf8(out).split('\n');
    EXPECT_TRUE(lines.takeLast().isEmpty()); // the last line ends too
    return lines;
}

// One row per room, one per board size, the grand total; the same in CSV and
// aligned text.
TEST(job_command_line, csv_and_text_list_the_rooms_then_the_totals) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("rooms.csv");
    ASSERT_TRUE(write_file(path, csv_of(three_rooms)));
    // Without a price column the cost cells would be empty, and without a pack size the packs
    // cells would be empty.
    const QStringList common{"--job", path, "--pack-size", "10", "--price", "120"};
    const program_run csv = run_program(common + QStringList{"--table", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err.toStdString();
    const QStringList lines = lines_of(csv.out);
    // Six lines: the header, three rooms, one total for the single board size and the grand total.
    ASSERT_EQ(lines.size(), 6) << csv.out.toStdString();
    const QStringList header = lines[0].split(',');
    // Finds a cell by its header's column name, so the checks do not depend on the column order;
    // splitting on commas assumes no cell holds one.
    const auto cell = [&](int line, const char* column) {
        return lines[line].split(',').value(header.indexOf(column));
    };
    EXPECT_EQ(header.first(), "房间");
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(cell(r + 1, "房间").toStdString(), three_rooms[static_cast<std::size_t>(r)].name);
        EXPECT_EQ(cell(r + 1, "包数"), "") << "packs are counted for the whole home only";
    }
    EXPECT_EQ(cell(1, "地板块数"), "72");
    EXPECT_EQ(cell(2, "地板块数"), "53");
    EXPECT_EQ(cell(3, "地板块数"), "41");
    for (const int total : {4, 5}) {
        EXPECT_EQ(cell(total, "地板块数"), "166");
        // 17 packs of 10 buy 170 boards, so 170 - 166 = 4 are left over.
        EXPECT_EQ(cell(total, "购买块数"), "170");
        EXPECT_EQ(cell(total, "包数"), "17");
        EXPECT_EQ(cell(total, "余料(块)"), "4");
    }
    EXPECT_EQ(cell(4, "房间"), "合计");
    EXPECT_EQ(cell(4, "地板(毫米)"), "95×910");
    EXPECT_EQ(cell(5, "房间"), "总计");
    // 170 boards of 0.095 × 0.91 m at 120 元.
    EXPECT_EQ(cell(5, "金额(元)"), "1763.58");

    const program_run text = run_program(common + QStringList{"--table", "text"});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    const QStringList text_lines = lines_of(text.out);
    ASSERT_EQ(text_lines.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // With blanks collapsed, each text line must carry the same non-empty cells in the same
        // order as its CSV line.
        EXPECT_EQ(text_lines[i].simplified(), lines[i].split(',', Qt::SkipEmptyParts).join(' '));
        EXPECT_FALSE(text_lines[i].endsWith(' ')) << text_lines[i].toStdString();
    }
}

// Three rooms of one board laid by the saving layout share their offcuts; a
// drawn room of the same board keeps its own. Read off the home's plan alone:
// every board is numbered once in the home, each room counts the boards its
// pieces come from, the home each board once, and no board gives more than
// it holds; the totals buy what the plan takes.
TEST(job_command_line, a_homes_saving_rooms_share_boards_numbered_once_in_the_home) {
    // The first three rooms are laid horizontally by the saving layout; the fourth keeps the drawn
    // layout.
    std::vector<job_room> rooms{room("客厅", "6.7", "4.6"), room("主卧", "4.2", "3.6"),
                                room("书房", "3", "2.7"), room("阳台", "2.5", "1.4")};
    for (std::size_t i = 0; i < 3; ++i) {
        rooms[i].layout = room_layout::saving;
        rooms[i].horizontal = true;
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("rooms.csv");
    ASSERT_TRUE(write_file(path, csv_of(rooms)));

    const program_run run = run_program({"--job", path, "--cut-plan", "json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject home = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(home["format"].toInt(), 1);
    const QJsonArray plans = home["rooms"].toArray();
    ASSERT_EQ(plans.size(), 4);
    struct board_use {
        // Total area of the pieces cut from one board, and the indexes of the rooms that use it.
        double area = 0; // mm²
        std::set<std::size_t> rooms;
    };
    std::map<qint64, board_use> boards;
    std::int64_t rooms_boards = 0;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        SCOPED_TRACE(rooms[i].name);
        const QJsonObject room = plans[static_cast<qsizetype>(i)].toObject();
        EXPECT_EQ(room["name"].toString().toStdString(), rooms[i].name);
        const QJsonObject plan = room["plan"].toObject();
        EXPECT_EQ(plan["layout"].toString(), i < 3 ? "saving" : "drawn");
        std::set<qint64> own;
        for (const QJsonValue& row : plan["rows"].toArray()) {
            for (const QJsonValue& piece : row["pieces"].toArray()) {
                const qint64 board = piece["board"].toInteger();
                // Each piece must fit within one 910 × 95 mm board.
                EXPECT_LE(piece["length_mm"].toDouble(), 910);
                EXPECT_LE(piece["width_mm"].toDouble(), 95);
                boards[board].area += piece["length_mm"].toDouble() * piece["width_mm"].toDouble();
                boards[board].rooms.insert(i);
                own.insert(board);
            }
        }
        // A room's board count must equal the number of distinct boards its pieces come from.
        EXPECT_EQ(plan["boards"].toInteger(), static_cast<qint64>(own.size()));
        rooms_boards += plan["boards"].toInteger();
    }
    std::size_t shared = 0;
    for (const auto& [number, use] : boards) {
        // The pieces from one board may add up to no more than its 910 × 95 = 86450 mm², with 1e-6
        // allowed for rounding.
        EXPECT_LE(use.area, 910.0 * 95 + 1e-6) << "board " << number;
        // Index 3 is the drawn room, so none of its boards may appear in another room.
        EXPECT_FALSE(use.rooms.contains(3) && use.rooms.size() > 1) << "the drawn room's own";
        shared += use.rooms.size() > 1 ? 1 : 0;
    }
    EXPECT_GT(shared, 0u) << "these rooms have offcuts to share";
    const QJsonArray by_board = home["by_board"].toArray();
    ASSERT_EQ(by_board.size(), 1);
    // The home counts each distinct board number once.
    EXPECT_EQ(by_board[0]["boards"].toInteger(), static_cast<qint64>(boards.size()));

    // The totals need each board once: the home's boards.
    const program_run table = run_program({"--job", path, "--table", "json"});
    ASSERT_EQ(table.status, 0) << table.err.toStdString();
    const QJsonObject size = QJsonDocument::fromJson(table.out)
                                 .object()["totals"]
                                 .toObject()["by_board"]
                                 .toArray()[0]
                                 .toObject();
    EXPECT_EQ(size["boards"].toDouble(), static_cast<double>(boards.size()));
    // A board shared by two rooms adds 2 to the rooms' sum and 1 to the home, so it is counted
    // again once; counted_again is that difference over all boards.
    EXPECT_EQ(size["counted_again"].toInteger(), rooms_boards - static_cast<qint64>(boards.size()));
    EXPECT_GE(size["saved_by_sharing"].toInteger(), 0);
}

} // namespace
