// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The program run from a shell: options preset the inputs as typed, the table
// leaves in JSON, CSV and aligned text agreeing with the core, a bad option is
// one line and status 2 with nothing written, and a PDF that cannot be
// written leaves the old file and exits 1.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/version.h"
#include "cutting/fitter_rules.h"
#include "named_rows.h"
#include "outline_plan_checker.h"
#include "outline_table.h"
#include "pricing/pattern_table.h"
#include "program_run.h"
#include "result_cells.h"

namespace {

// What readdata made of the texts, as the JSON's "inputs" must say.
struct read_inputs {
    // Brace order in each good_case is board width and length in millimetres, room length and
    // width in metres, then doors, matching the five "inputs" keys checked below; for example {95,
    // 910, 6.7, 4.6, 1} for the opening room.
    double board_w, board_l, room_l, room_w, doors;
};

// One successful run. The options go to the program, while as_typed and terms feed the core in
// this process. The JSON must agree with what the core makes of those inputs and echo read as its
// "inputs".
struct good_case {
    const char* name;
    QStringList options;
    input_snapshot as_typed; // what the window holds after typing the same
    quote_terms terms;
    read_inputs read;
};

// Runs json_agrees_with_the_core once per good_case below; by_name is passed as gtest's name
// generator for the instances.
class options_preset_as_typed : public testing::TestWithParam<good_case> {};

// Gives the cost through yuan_of only when cost_fen holds a value, and nullopt otherwise, so
// expect_number then demands a JSON null for that case.
std::optional<double> cost_of(const quote_line& quote) {
    return quote.cost_fen ? std::optional(yuan_of(*quote.cost_fen)) : std::nullopt;
}

// Numbers come rounded to what they mean: areas to 4 decimals, metres and
// money to 2, counts whole.
void expect_number(const QJsonValue& value, std::optional<double> expected, const char* what,
                   int places = 2) {
    // The match is exact, not within a tolerance. The JSON must carry the very value that figure
    // rounds to, so an unrounded 11.850000000000001 fails here as well as in the regex check.
    if (expected) {
        EXPECT_TRUE(value.isDouble()) << what;
        EXPECT_EQ(value.toDouble(), figure(*expected, places).toDouble()) << what;
    } else {
        // A key the program left out reads from a const QJsonObject as undefined, not null, so a
        // missing field fails here too.
        EXPECT_TRUE(value.isNull()) << what;
    }
}

// The JSON is checked field by field against the core run in this process.
TEST_P(options_preset_as_typed, json_agrees_with_the_core) {
    // Each case's options are appended after "--table json", so a case may repeat or override
    // nothing of the table choice.
    const good_case& c = GetParam();
    const program_run run = run_program(QStringList{"--table", "json"} + c.options);
    // ASSERT rather than EXPECT: with a failing status there is no JSON worth parsing, so the rest
    // of this case is skipped.
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();

    // On a parse error, fromJson returns a null document whose object() is empty; the ASSERT below
    // stops the case before empty lookups could pass by accident.
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    // No tails such as 11.850000000000001.
    EXPECT_FALSE(QString::fromUtf8(run.out).contains(QRegularExpression(R"(\.\d{5,})")))
        << run.out.toStdString();

    // These must equal exactly what the options were read as. For example, the full-width "５．２"
    // must reach the JSON as 5.2 and "--room-width=3.3" as 3.3.
    const QJsonObject inputs = json["inputs"].toObject();
    EXPECT_EQ(inputs["board_width_mm"].toDouble(), c.read.board_w);
    EXPECT_EQ(inputs["board_length_mm"].toDouble(), c.read.board_l);
    EXPECT_EQ(inputs["room_length_m"].toDouble(), c.read.room_l);
    EXPECT_EQ(inputs["room_width_m"].toDouble(), c.read.room_w);
    EXPECT_EQ(inputs["doors"].toDouble(), c.read.doors);

    // The core tables the same snapshot and terms the window would hold, so any field the command
    // line read differently shows up as a mismatch below.
    const pattern_table core = tabulate(c.as_typed, c.terms);
    // The pattern is numbered from 1 and pattern_keys from 0: pattern 2 (the 1/2 stagger) reads
    // pattern_keys[1].
    EXPECT_EQ(json["direction"].toString(), text_of(direction_keys[core.inputs.direction]));
    EXPECT_EQ(json["current_pattern"].toString(),
              text_of(pattern_keys[static_cast<std::size_t>(core.inputs.pattern - 1)]));
    const QJsonArray patterns = json["patterns"].toArray();
    // At least four, so the loop's indexes 0 to 3 exist; the exact count of five is asserted after
    // the loop.
    ASSERT_GE(patterns.size(), 4);
    for (std::size_t i = 0; i < 4; ++i) {
        // Labels failures with the pattern's number from 1, as a reader counts them, not the loop
        // index.
        SCOPED_TRACE("pattern " + std::to_string(i + 1));
        const pattern_estimate& row = core.rows[i];
        const QJsonObject p = patterns[static_cast<qsizetype>(i)].toObject();
        EXPECT_EQ(p["pattern"].toString(), text_of(pattern_keys[i]));
        const QJsonArray texts = p["texts"].toArray();
        // Each row carries its five display texts, compared one by one with the core's row.texts
        // as std::string.
        ASSERT_EQ(texts.size(), 5);
        for (std::size_t t = 0; t < 5; ++t) {
            EXPECT_EQ(texts[static_cast<qsizetype>(t)].toString().toStdString(), row.texts[t]);
        }
        // Areas and utilisation are checked at 4 decimals; every other figure uses the default 2.
        expect_number(p["floor_area_m2"], row.job.floor_area, "floor_area_m2", 4);
        expect_number(p["board_count"], row.job.board_count, "board_count");
        expect_number(p["utilisation"], row.job.utilisation, "utilisation", 4);
        expect_number(p["trim_m"], row.job.trim_length, "trim_m");
        expect_number(p["sheets"], row.job.sheet_count, "sheets");
        expect_number(p["plan_need"], row.plan_need, "plan_need");
        expect_number(p["boards_bought"], row.quote.boards_bought, "boards_bought");
        expect_number(p["bought_area_m2"], row.quote.bought_area_m2, "bought_area_m2", 4);
        expect_number(p["packs"], row.quote.packs, "packs");
        expect_number(p["left_over"], row.quote.left_over, "left_over");
        expect_number(p["cost"], cost_of(row.quote), "cost");
        // Bought by the larger of the estimate and the plan's need, never fewer.
        EXPECT_GE(row.quote.boards_bought, std::max(row.job.board_count, row.plan_need));
    }
    // The fifth object is the saving layout: its count stands for both.
    ASSERT_EQ(patterns.size(), 5);
    // The fifth object stands apart from the four staggers: it has no texts, and its board count
    // equals its plan need.
    const QJsonObject saving = patterns[4].toObject();
    EXPECT_EQ(saving["pattern"].toString(), "saving");
    EXPECT_TRUE(saving["texts"].isNull());
    // Compared as QJsonValue, so both must be the same kind too: two nulls would pass, but a
    // number beside a null would not.
    EXPECT_EQ(saving["board_count"], saving["plan_need"]);
    // A copy, because add_saving_layout changes the table it is given and core is still read for
    // the four rows above.
    pattern_table with_saving = core;
    add_saving_layout(with_saving, c.terms, {});
    // The saving figures come from with_saving.saving, which is filled only by add_saving_layout;
    // core alone would not have them.
    expect_number(saving["board_count"], with_saving.saving->job.board_count, "saving boards");
    expect_number(saving["boards_bought"], with_saving.saving->quote.boards_bought,
                  "saving boards bought");
    expect_number(saving["cost"], cost_of(with_saving.saving->quote), "saving cost");
}

// In typed(...) the texts follow the same order as read, then a flag and the pattern number.
// Horizontal cases pass true, vertical ones false, and "--pattern 1/3" gives 3. Terms are {pack
// size, spare, price}: "--pack-size 20 --spare 5 --price 120" gives {20, 5, 120}. Omitted options
// keep the opening values.
INSTANTIATE_TEST_SUITE_P(
    command_line, options_preset_as_typed,
    testing::Values(
        good_case{"no_options_give_the_opening_inputs", {}, opening, {}, {95, 910, 6.7, 4.6, 1}},
        good_case{"shop_terms_add_packs_left_over_and_cost",
                  {"--pack-size", "20", "--spare", "5", "--price", "120"},
                  opening,
                  {20, 5, 120},
                  {95, 910, 6.7, 4.6, 1}},
        good_case{"price_alone_adds_only_the_cost",
                  {"--price", "99.99", "--pattern", "1/2"},
                  typed("95", "910", "6.7", "4.6", "1", false, 2),
                  {0, 0, 99.99},
                  {95, 910, 6.7, 4.6, 1}},
        good_case{"values_after_an_equals_sign",
                  {"--pack-size=12", "--room-width=3.3"},
                  typed("95", "910", "6.7", "3.3", "1"),
                  {12, 0, 0},
                  {95, 910, 6.7, 3.3, 1}},
        good_case{"full_width_digits_read_as_typed",
                  {"--room-width", "５．２"},
                  typed("95", "910", "6.7", "５．２", "1"),
                  {},
                  {95, 910, 6.7, 5.2, 1}},
        good_case{"full_width_terms_read_as_in_the_dialog",
                  {"--pack-size", "２０", "--spare", "５", "--price", "１２０．５"},
                  opening,
                  {20, 5, 120.5},
                  {95, 910, 6.7, 4.6, 1}},
        good_case{"custom_board_size",
                  {"--board-width", "100", "--board-length", "1200"},
                  typed("100", "1200", "6.7", "4.6", "1"),
                  {},
                  {100, 1200, 6.7, 4.6, 1}},
        good_case{"horizontal_third_stagger_with_packs",
                  {"--direction", "horizontal", "--pattern", "1/3", "--pack-size", "7", "--spare",
                   "12.5"},
                  typed("95", "910", "6.7", "4.6", "1", true, 3),
                  {7, 12.5, 0},
                  {95, 910, 6.7, 4.6, 1}},
        good_case{"vertical_quarter_stagger_custom_room",
                  {"--direction",    "vertical", "--pattern",   "1/4",    "--room-length", "12.25",
                   "--room-width",   "8",        "--doors",     "3",      "--board-width", "125",
                   "--board-length", "750",      "--pack-size", "100000", "--spare",       "100",
                   "--price",        "1000000"},
                  typed("125", "750", "12.25", "8", "3", false, 4),
                  {100'000, 100, 1'000'000},
                  {125, 750, 12.25, 8, 3}}),
    by_name{});

// One refused command line, with the substrings its error line must contain.
struct bad_case {
    const char* name;
    QStringList options;
    QStringList said; // the message names the option, the value and what is accepted
};

// Runs the refusal check once for each bad_case below.
class usage_error : public testing::TestWithParam<bad_case> {};

TEST_P(usage_error, is_one_line_with_status_2_and_writes_nothing) {
    const bad_case& c = GetParam();
    // A fresh folder per case, so the file check below sees only what this run could have written.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath("quote.pdf");
    // "--pdf" comes first, so a run that went on past the bad option would leave quote.pdf. The
    // empty_pdf_name case gives a second, empty --pdf after it, and that one is refused.
    const program_run run = run_program(QStringList{"--pdf", pdf} + c.options);

    // Status 2 is the usage error, kept apart from 1 for a failed write and 3 for a missing
    // display, as the other tests expect.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    const QString message = QString::fromUtf8(run.err);
    // Exactly one newline, and it is the last character, so the message is a single complete line.
    EXPECT_EQ(message.count('\n'), 1) << message.toStdString();
    EXPECT_TRUE(message.endsWith('\n')) << message.toStdString();
    // Each listed part is checked as a substring, so wording around it may change without breaking
    // the case.
    for (const QString& part : c.said) {
        EXPECT_TRUE(message.contains(part))
            << message.toStdString() << " does not say " << part.toStdString();
    }
}

// The bounds named in the messages are checked as text. Room sides run from 1 to 1000000 metres,
// so "2e6" is refused. Board width runs from 50 to under 3000 millimetres, so both 12.5 and 3000
// fail. Pack size must be a whole number from 0 to 100000. A value that starts with a dash is
// taken as the value: "-3" is judged by range, while "--pdf" and "-h" are named as taken by the
// option before them.
INSTANTIATE_TEST_SUITE_P(
    command_line, usage_error,
    testing::Values(
        // A value the window would replace by a fallback is refused here.
        bad_case{"comma_for_the_point",
                 {"--table", "json", "--room-length", "6,7"},
                 {"--room-length", "6,7", "metres from 1 to 1000000"}},
        bad_case{"empty_room_length", {"--table", "json", "--room-length", ""}, {"--room-length"}},
        bad_case{"letters_for_room_length",
                 {"--table", "json", "--room-length", "abc"},
                 {"--room-length", "abc"}},
        bad_case{"room_length_with_a_unit",
                 {"--table", "json", "--room-length", "670cm"},
                 {"--room-length", "670cm"}},
        bad_case{
            "zero_room_width", {"--table", "json", "--room-width", "0"}, {"--room-width", "0"}},
        bad_case{"negative_room_width",
                 {"--table", "json", "--room-width", "-3"},
                 {"--room-width", "-3"}},
        bad_case{"room_width_not_a_number",
                 {"--table", "json", "--room-width", "nan"},
                 {"--room-width", "nan"}},
        bad_case{"room_side_beyond_the_bound",
                 {"--table", "json", "--room-length", "2e6"},
                 {"--room-length", "2e6"}},
        bad_case{"board_width_3000",
                 {"--table", "json", "--board-width", "3000"},
                 {"--board-width", "3000", "millimetres from 50 to under 3000"}},
        bad_case{"board_width_below_50",
                 {"--table", "json", "--board-width", "12.5"},
                 {"--board-width", "12.5"}},
        bad_case{"board_length_3000",
                 {"--table", "json", "--board-length", "3000"},
                 {"--board-length", "3000", "millimetres from 90 to under 3000"}},
        bad_case{"half_a_door",
                 {"--table", "json", "--doors", "2.5"},
                 {"--doors", "2.5", "whole number of doors"}},
        bad_case{"diagonal_direction",
                 {"--table", "json", "--direction", "diagonal"},
                 {"--direction", "diagonal", "vertical or horizontal"}},
        bad_case{"negative_pack_size",
                 {"--table", "json", "--pack-size", "-3"},
                 {"--pack-size", "-3", "0 to 100000"}},
        bad_case{"fractional_pack_size",
                 {"--table", "json", "--pack-size", "2.5"},
                 {"--pack-size", "2.5", "whole number"}},
        bad_case{"pack_size_over_100000",
                 {"--table", "json", "--pack-size", "100001"},
                 {"--pack-size", "100001"}},
        bad_case{"spare_over_100",
                 {"--table", "json", "--spare", "101"},
                 {"--spare", "101", "0 to 100"}},
        bad_case{"spare_with_three_decimals",
                 {"--table", "json", "--spare", "5.125"},
                 {"--spare", "5.125", "two decimals"}},
        bad_case{"price_with_exponent",
                 {"--table", "json", "--price", "1e3"},
                 {"--price", "1e3", "0 to 1000000"}},
        bad_case{"infinite_price", {"--table", "json", "--price", "inf"}, {"--price", "inf"}},
        bad_case{"price_not_a_number", {"--table", "json", "--price", "nan"}, {"--price", "nan"}},
        bad_case{"pattern_one_fifth",
                 {"--table", "json", "--pattern", "1/5"},
                 {"--pattern", "1/5", "random, 1/2, 1/3 or 1/4"}},
        bad_case{"pattern_as_caption",
                 {"--table", "json", "--pattern", "随机错缝"},
                 {"--pattern", "随机错缝"}},
        bad_case{"table_as_xml", {"--table", "xml"}, {"--table", "xml", "text, csv or json"}},
        bad_case{"empty_pdf_name", {"--table", "json", "--pdf", ""}, {"--pdf", "file name"}},
        bad_case{"unknown_option", {"--table", "json", "--colour", "red"}, {"colour"}},
        bad_case{"unknown_short_option", {"--table", "json", "-x"}, {"'x'"}},
        bad_case{"stray_argument", {"--table", "json", "extra"}, {"extra"}},
        bad_case{"missing_value", {"--table", "json", "--room-length"}, {"--room-length"}},
        // A rule's upper limit is the board as read: 910 mm here.
        bad_case{"piece_longer_than_the_board",
                 {"--table", "json", "--min-piece", "1000"},
                 {"--min-piece", "1000", "0 to 910"}},
        bad_case{"rip_wider_than_a_custom_board",
                 {"--table", "json", "--board-width", "120", "--min-rip", "121"},
                 {"--min-rip", "0 to 120"}},
        bad_case{"gap_not_a_number", {"--table", "json", "--gap", "ten"}, {"--gap", "ten"}},
        bad_case{"kerf_to_a_hundredth", {"--table", "json", "--kerf", "2.55"}, {"--kerf", "2.55"}},
        bad_case{"unknown_layout", {"--table", "json", "--layout", "best"}, {"--layout", "best"}},
        bad_case{"cut_plan_as_csv", {"--cut-plan", "csv"}, {"--cut-plan", "json"}},
        bad_case{"table_and_cut_plan_both_on_standard_output",
                 {"--table", "json", "--cut-plan", "json"},
                 {"--table", "--cut-plan"}},
        bad_case{"option_taken_as_a_value",
                 {"--table", "json", "--room-length", "--pdf", "x.pdf"},
                 {"--room-length took --pdf as its value"}},
        bad_case{"short_option_taken_as_a_value",
                 {"--table", "json", "--pack-size", "-h"},
                 {"--pack-size took -h as its value"}}),
    by_name{});

// Standard output that cannot take what is written: a full device, or a
// descriptor the shell closed, which no file the program opens may take over.
struct unwritable_case {
    // The redirection is shell text placed after the program's arguments; reason is the system's
    // error text for the failed write.
    const char* name;
    const char* redirection;
    QStringList options;
    const char* reason;
};

// Runs the write-failure check once for each unwritable_case below.
class unwritable_output : public testing::TestWithParam<unwritable_case> {};

TEST_P(unwritable_output, is_status_1_with_the_reason) {
    const unwritable_case& c = GetParam();
    // The shell's $0 is program_path and "$@" the options. exec replaces the shell with the
    // program, so the status seen is the program's own and the redirection applies to its standard
    // output.
    const program_run run = run_command(
        "sh", QStringList{"-c", QString("exec \"$0\" \"$@\" %1").arg(c.redirection), program_path} +
                  c.options);
    EXPECT_EQ(run.status, 1);
    // The whole of standard error is compared, so nothing else, such as a second message or a
    // partial table, may appear there.
    EXPECT_EQ(run.err.toStdString(),
              std::string("ostrivane: cannot write to standard output: ") + c.reason + "\n");
}

// Writing to /dev/full fails with "No space left on device". ">&-" closes descriptor 1, so a write
// to it fails with "Bad file descriptor" unless some file opened later takes that number.
INSTANTIATE_TEST_SUITE_P(
    command_line, unwritable_output,
    testing::Values(
        unwritable_case{
            "help_to_a_full_device", ">/dev/full", {"--help"}, "No space left on device"},
        unwritable_case{
            "version_to_a_full_device", ">/dev/full", {"--version"}, "No space left on device"},
        unwritable_case{
            "table_to_a_full_device", ">/dev/full", {"--table", "text"}, "No space left on device"},
        unwritable_case{"version_to_a_closed_output", ">&-", {"--version"}, "Bad file descriptor"},
        unwritable_case{
            "table_to_a_closed_output", ">&-", {"--table", "json"}, "Bad file descriptor"}),
    by_name{});

// Qt's own options belong to the window: its application object takes them
// out, and only the program's options are read. A bad option of ours then
// ends the run before the window shows, naming only itself.
struct qt_option_case {
    // A command line that mixes Qt's options with the program's, and the one message the program's
    // refusal must contain.
    const char* name;
    QStringList options;
    const char* said;
};

// Runs the Qt-option check once for each qt_option_case below.
class qt_options : public testing::TestWithParam<qt_option_case> {};

TEST_P(qt_options, are_taken_when_the_window_opens) {
    const qt_option_case& c = GetParam();
    // "-platform offscreen" comes first and is Qt's, so the run must get past it. Status 2 then
    // shows the program's own parser saw only what Qt's application left behind.
    const program_run run = run_program(QStringList{"-platform", "offscreen"} + c.options);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(c.said)) << run.err.toStdString();
}

// "-style fusion" is removed together with its value, so "--doors 2" reads as valid and only
// "stray" is unexpected. In the other two cases only "colour" is named, not "reverse".
INSTANTIATE_TEST_SUITE_P(command_line, qt_options,
                         testing::Values(qt_option_case{"reverse",
                                                        {"-reverse", "--colour", "red"},
                                                        "ostrivane: unknown option 'colour'"},
                                         qt_option_case{
                                             "style_and_its_value",
                                             {"-style", "fusion", "--doors", "2", "stray"},
                                             "ostrivane: unexpected argument 'stray'"},
                                         qt_option_case{"double_dash",
                                                        {"--reverse", "--colour"},
                                                        "ostrivane: unknown option 'colour'"}),
                         by_name{});

// Without "-platform offscreen" or any output option the run goes to the window. The test expects
// it to see no display, end with status 3, and point to --table instead.
TEST(command_line, without_a_display_the_window_says_what_works_instead) {
    const program_run run = run_program({"--room-length", "5"});
    EXPECT_EQ(run.status, 3);
    const QString message = QString::fromUtf8(run.err);
    EXPECT_TRUE(message.contains("no display")) << message.toStdString();
    EXPECT_TRUE(message.contains("--table")) << message.toStdString();
}

// An informational run: the options, and substrings of the expected standard output.
struct answer_case {
    const char* name;
    QStringList options;
    QStringList said;
};

class answers_without_a_display : public testing::TestWithParam<answer_case> {};

// Success means status 0, an empty standard error, and every listed part in standard output.
TEST_P(answers_without_a_display, on_standard_output_with_status_0) {
    const answer_case& c = GetParam();
    const program_run run = run_program(c.options);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QString out = QString::fromUtf8(run.out);
    for (const QString& part : c.said) {
        EXPECT_TRUE(out.contains(part))
            << out.toStdString() << " does not say " << part.toStdString();
    }
}

// The exact line --version must print: the program name, a space, the version text and a newline.
const QString version_line = QString("ostrivane %1\n").arg(text_of(program_version));

// In help_before_a_bad_value, "--help" is answered with status 0 even though "--pack-size -3"
// after it would be refused on its own, and the help text names "--pack-size".
INSTANTIATE_TEST_SUITE_P(
    command_line, answers_without_a_display,
    testing::Values(
        answer_case{"help_lists_every_option",
                    {"--help"},
                    {"Usage: ostrivane", "--room-length", "--room-width", "--doors",
                     "--board-width", "--board-length", "--direction", "vertical|horizontal",
                     "--pattern", "random|1/2|1/3|1/4", "--pack-size", "--spare", "--price",
                     "--job-name", "--pdf", "--table", "text|csv|json", "--version"}},
        answer_case{"short_help", {"-h"}, {"--pdf", "--table"}},
        answer_case{"version", {"--version"}, {version_line}},
        answer_case{"short_version", {"-v"}, {version_line}},
        answer_case{"help_before_a_bad_value", {"--help", "--pack-size", "-3"}, {"--pack-size"}}),
    by_name{});

// Equality, not containment: the version line is the only thing written.
TEST(command_line, version_is_the_whole_output) {
    EXPECT_EQ(QString::fromUtf8(run_program({"--version"}).out), version_line);
}

// The expected layout name, the "pattern" value (a null for the saving layout), and the rules the
// plan must report.
struct cut_plan_case {
    const char* name;
    QStringList options;
    QString layout;
    QJsonValue pattern;
    fitter_rules rules;
};

// Runs the plan check once for each cut_plan_case below.
class cut_plan_output : public testing::TestWithParam<cut_plan_case> {};

// The detailed layout's plan: every row adds up to the laid length, the rules
// given are the plan's, and the saving layout keeps them all.
TEST_P(cut_plan_output, writes_the_whole_plan_as_json) {
    const cut_plan_case& c = GetParam();
    // "--cut-plan json" with no --table, since asking for both on standard output is refused.
    const program_run run = run_program(QStringList{"--cut-plan", "json"} + c.options);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QJsonParseError error;
    const QJsonObject plan = QJsonDocument::fromJson(run.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(plan["format"].toInt(), 1);
    EXPECT_EQ(plan["layout"].toString(), c.layout);
    // Compared as QJsonValue, so the saving case's QJsonValue::Null only matches a real null, not
    // a missing key.
    EXPECT_EQ(plan["pattern"], c.pattern);
    const QJsonObject rules = plan["rules"].toObject();
    // Cases that give no rules carry a default-constructed fitter_rules, so the plan must report
    // those defaults.
    EXPECT_EQ(rules["gap_mm"].toDouble(), c.rules.gap_mm);
    EXPECT_EQ(rules["min_piece_mm"].toDouble(), c.rules.min_piece_mm);
    // The laid length along the rows; each row's pieces must add up to it.
    const double along = plan["laid_mm"].toObject()["along"].toDouble();
    double across = 0;
    for (const QJsonValue& row : plan["rows"].toArray()) {
        double laid = 0;
        for (const QJsonValue& piece : row["pieces"].toArray()) {
            laid += piece["length_mm"].toDouble();
        }
        // The slack is just over a tenth of a millimetre, because lengths in the JSON are written
        // to tenths.
        EXPECT_NEAR(laid, along, 0.11);
        across += row["width_mm"].toDouble();
    }
    // Row widths summed across the plan must give the laid width across, within the same slack.
    EXPECT_NEAR(across, plan["laid_mm"].toObject()["across"].toDouble(), 0.11);
    EXPECT_GE(plan["boards"].toInt(), plan["lower_bound"].toInt());
    // Only the saving layout is required to break no rule; the drawn layout follows the window's
    // drawing and is not held to that.
    if (c.layout == "saving") {
        EXPECT_EQ(plan["rule_breaks"].toInt(), 0);
    }
}

// Builds rules with gap and shortest piece set and every other field left at fitter_rules'
// defaults, for the case that gives only those two.
fitter_rules with_gap_and_piece(double gap, double piece) {
    fitter_rules rules;
    rules.gap_mm = gap;
    rules.min_piece_mm = piece;
    return rules;
}

// Gap 12.5 and min-piece 250 are given as options and must come back unchanged under "rules".
INSTANTIATE_TEST_SUITE_P(command_line, cut_plan_output,
                         testing::Values(
                             // The opening room as the window draws it: 361 boards.
                             cut_plan_case{"drawn_opening_room", {}, "drawn", "random", {}},
                             cut_plan_case{"drawn_third_stagger_across",
                                           {"--pattern", "1/3", "--direction", "horizontal"},
                                           "drawn",
                                           "1/3",
                                           {}},
                             cut_plan_case{
                                 "saving_with_rules_given",
                                 {"--layout", "saving", "--gap", "12.5", "--min-piece", "250"},
                                 "saving",
                                 QJsonValue::Null,
                                 with_gap_and_piece(12.5, 250)}),
                         by_name{});

// ---- Rooms of an outline ----

struct outline_refused_case {
    // Options are written here as the test will pass them, apart from the one exact "PDF" entry,
    // which the test replaces.
    const char* name;
    QStringList options; // "PDF" stands for a file in a fresh folder
    QStringList said;    // the option, and which corner or wall is wrong
};

// Runs the outline refusal check once for each outline_refused_case below.
class refused_outline : public testing::TestWithParam<outline_refused_case> {};

TEST_P(refused_outline, is_one_line_with_status_2_and_writes_nothing) {
    const outline_refused_case& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath("quote.pdf");
    QStringList options = c.options;
    // The pattern is anchored, so only an entry that is exactly "PDF" becomes the path; the corner
    // lists are never touched.
    options.replaceInStrings(QRegularExpression("^PDF$"), pdf);
    const program_run run = run_program(options);

    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    // Stricter than checking for quote.pdf: no temporary or partial file may be left in the folder
    // either.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    const QString message = QString::fromUtf8(run.err);
    EXPECT_EQ(message.count('\n'), 1) << message.toStdString();
    EXPECT_TRUE(message.endsWith('\n')) << message.toStdString();
    for (const QString& part : c.said) {
        EXPECT_TRUE(message.contains(part))
            << message.toStdString() << " does not say " << part.toStdString();
    }
}

// The L-shaped outline used by several cases below inside their option lists.
const QString flat_l = outline_table::flat_l;

// Corners and walls are counted from 1, and coordinates are metres. "6,four" is the third corner,
// so "corner 3". Wall 2 runs from 6,0 to 5,4 and is aslant. 6,0 to 6,0.03 is 30 mm, under the 50
// mm floor. 0,0 3,0 6,0 puts walls 1 and 2 on one line. 120 metres exceeds the 100 m bound. An
// outline refuses room length or width beside it and needs an output option.
INSTANTIATE_TEST_SUITE_P(
    command_line, refused_outline,
    testing::Values(
        outline_refused_case{"corner_not_two_numbers",
                             {"--outline", "0,0 6,0 6,four 0,4", "--pdf", "PDF"},
                             {"--outline", "corner 3 \"6,four\" is not two numbers"}},
        outline_refused_case{"corner_without_its_y",
                             {"--outline", "0,0 6 6,4 0,4", "--table", "json"},
                             {"--outline", "corner 2"}},
        outline_refused_case{"wall_aslant",
                             {"--outline", "0,0 6,0 5,4 0,4", "--table", "json"},
                             {"--outline", "wall 2 (corner 2 to 3) runs aslant"}},
        outline_refused_case{"wall_of_30_mm",
                             {"--outline", "0,0 6,0 6,0.03 0,0.03", "--cut-plan", "json"},
                             {"--outline", "wall 2 is 30 mm long, shorter than 50 mm"}},
        outline_refused_case{"walls_crossing",
                             {"--outline", "0,0 4,0 4,2 2,2 2,-1 1,-1 1,3 0,3", "--pdf", "PDF"},
                             {"--outline", "walls 1 and 4 cross or touch"}},
        outline_refused_case{"three_corners",
                             {"--outline", "0,0 4,0 4,3", "--table", "text"},
                             {"--outline", "4 to 100 corners, this one 3"}},
        outline_refused_case{"not_closed",
                             {"--outline", "0,0 6,0 6,4 1,4 1,3 0.5,3", "--table", "csv"},
                             {"--outline", "not closed: the last corner (0.5,3)"}},
        outline_refused_case{"two_walls_in_one_line",
                             {"--outline", "0,0 3,0 6,0 6,4 0,4", "--table", "json"},
                             {"--outline", "walls 1 and 2 are not at right angles"}},
        outline_refused_case{"larger_than_100_m",
                             {"--outline", "0,0 120,0 120,4 0,4", "--table", "json"},
                             {"--outline", "120 m"}},
        outline_refused_case{"with_room_length",
                             {"--outline", flat_l, "--room-length", "5", "--pdf", "PDF"},
                             {"--room-length", "--outline"}},
        outline_refused_case{"with_room_width",
                             {"--room-width", "4", "--outline", flat_l, "--table", "json"},
                             {"--room-width", "--outline"}},
        outline_refused_case{"without_an_output",
                             {"--outline", flat_l},
                             {"--outline", "--table, --pdf or --cut-plan"}}),
    by_name{});

// A cutting plan's JSON read back into the plan's geometry alone: where each
// row and piece lies and where a notch is cut; the boards' insides are not in it.
cut_plan geometry_of(const QJsonObject& json) {
    // Reads back only what the geometry check uses. Other fields keep the defaults of cut_plan,
    // and of the rules only the gap is read.
    cut_plan plan;
    plan.layout = json["layout"].toString() == "saving" ? layout_kind::saving : layout_kind::drawn;
    // Any text other than "vertical", including a missing key, gives direction 0.
    plan.direction = json["direction"].toString() == "vertical" ? 1 : 0;
    plan.board_width_mm = json["board_mm"]["width"].toDouble();
    plan.board_length_mm = json["board_mm"]["length"].toDouble();
    plan.rules.gap_mm = json["rules"]["gap_mm"].toDouble();
    plan.listed = json["listed"].toBool();
    for (const QJsonValue& rule : json["unkept_rules"].toArray()) {
        plan.unkept_rules.push_back(rule.toString().toStdString());
    }
    for (const QJsonValue& corner : json["outline_mm"].toArray()) {
        plan.outline_mm.push_back({corner["along"].toDouble(), corner["across"].toDouble()});
    }
    for (const QJsonValue& row : json["rows"].toArray()) {
        // The row is made with its width and no pieces; its across_mm is read on the next line and
        // its pieces appended in JSON order.
        cut_row& into = plan.rows.emplace_back(cut_row{row["width_mm"].toDouble(), {}, 0});
        into.across_mm = row["across_mm"].toDouble();
        for (const QJsonValue& piece : row["pieces"].toArray()) {
            cut_piece& p = into.pieces.emplace_back();
            p.length_mm = piece["length_mm"].toDouble();
            p.board = piece["board"].toInteger();
            p.along_mm = piece["along_mm"].toDouble();
            p.across_mm = piece["across_mm"].toDouble();
            p.width_mm = piece["width_mm"].toDouble();
            // A piece without a "notch" key reads as undefined, which is not an object, so its
            // notch stays empty.
            if (const QJsonValue n = piece["notch"]; n.isObject()) {
                p.notch = notch_mm{n["along_mm"].toDouble(), n["across_mm"].toDouble(),
                                   n["length_mm"].toDouble(), n["width_mm"].toDouble()};
            }
        }
    }
    return plan;
}

// An outline given as its corner text, extra options, and whether a notched piece is expected.
struct outline_plan_case {
    const char* name;
    std::string corners;
    QStringList options;
    // Whether a board reaches round an inner corner, where the outline says:
    // the L's does, a rectangle has none.
    std::optional<bool> notched;
};

// Runs the outline plan check once for each outline_plan_case below.
class outline_cut_plan : public testing::TestWithParam<outline_plan_case> {};

// The plan of an outline as --cut-plan json writes it covers the floor less
// the gap, piece by piece, as the checker that knows only the outline finds.
// Boards 910 mm long in halves and 900 in quarters keep every place a whole
// millimetre, which the JSON's tenths write exactly.
TEST_P(outline_cut_plan, lays_its_pieces_over_the_floor) {
    const outline_plan_case& c = GetParam();
    const program_run run = run_program(
        QStringList{"--outline", QString::fromStdString(c.corners), "--cut-plan", "json"} +
        c.options);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    // The JSON is reduced to geometry before checking, so the checker judges the plan by positions
    // alone.
    const cut_plan plan = geometry_of(json);
    EXPECT_EQ(
        outline_plan_check::geometry_problem(plan, std::get<outline>(read_outline(c.corners))), "");
    // Set once any piece of any row has a notch.
    bool notched = false;
    for (const cut_row& row : plan.rows) {
        for (const cut_piece& p : row.pieces) {
            notched = notched || p.notch.has_value();
        }
    }
    // Cases with an empty notched are not checked either way; the flat L must have a notch and the
    // offset rectangle none.
    if (c.notched) {
        EXPECT_EQ(notched, *c.notched);
    }
    EXPECT_GE(json["boards"].toInt(), json["lower_bound"].toInt());
}

// A 910 mm board in halves gives 455 mm, and a 900 mm board in quarters gives 225 mm, both whole
// millimetres. The rectangle runs from 1,1 to 5,4, a 4 by 3 metre room off the origin, to show
// corners need not start at zero.
INSTANTIATE_TEST_SUITE_P(
    command_line, outline_cut_plan,
    testing::Values(
        outline_plan_case{"flat_l_random", outline_table::flat_l, {}, true},
        outline_plan_case{"flat_l_halves_across",
                          outline_table::flat_l,
                          {"--pattern", "1/2", "--direction", "horizontal"},
                          true},
        outline_plan_case{"t_quarters_of_900",
                          outline_table::t_room,
                          {"--pattern", "1/4", "--board-length", "900", "--board-width", "125"},
                          {}},
        outline_plan_case{"u_saving", outline_table::u_room, {"--layout", "saving"}, {}},
        outline_plan_case{
            "corridor_across", outline_table::corridor, {"--direction", "horizontal"}, {}},
        outline_plan_case{"rectangle_away_from_the_origin", "1,1 5,1 5,4 1,4", {}, false},
        outline_plan_case{"hundred_corners", outline_table::hundred_corners(), {}, {}}),
    by_name{});

// The opening room with no options gives the drawn layout's count the window shows.
TEST(command_line, drawn_cut_plan_of_the_opening_room_takes_361_boards) {
    const program_run run = run_program({"--cut-plan", "json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // There is no parse check here: a failed parse gives an empty object, where "boards" reads as
    // 0 and fails the match.
    EXPECT_EQ(QJsonDocument::fromJson(run.out).object()["boards"].toInt(), 361);
}

// Fields of one CSV record; quoted fields keep their commas, quotes and blanks.
QStringList csv_fields(const QString& line) {
    // Starts with one empty field, so an empty line gives one empty field and the first character
    // has a field to join.
    QStringList fields{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // Inside quotes a doubled quote is one literal quote. For example a,"b,""c""" splits into
        // a and b,"c": the comma inside quotes stays, and each "" becomes ".
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.last() += '"';
            ++i;
        } else if (c == '"') {
            // A lone quote opens or closes quoting and is not kept in the field.
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields << QString();
        } else {
            fields.last() += c;
        }
    }
    return fields;
}

// The nine columns every table begins with; each case below appends the columns its terms add.
const QStringList grid_header{"选用",       "错缝方式",   "地板面积", "地板数量", "地板利用率",
                              "压边条长度", "木工板用量", "按图用料", "购买块数"};

// The options for one table run, the core inputs that match them, and the whole header expected.
struct table_case {
    const char* name;
    QStringList options;
    input_snapshot as_typed;
    quote_terms terms;
    QStringList header;
};

// Both the CSV and the aligned-text checks run for each table_case below.
class table_shape : public testing::TestWithParam<table_case> {};

TEST_P(table_shape, csv_has_a_header_and_the_cores_cells) {
    const table_case& c = GetParam();
    const program_run run = run_program(QStringList{"--table", "csv"} + c.options);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QStringList lines = QString::fromUtf8(run.out).split('\n');
    // One header line, four pattern rows and the saving row, each ending in a newline, so
    // splitting gives 7 parts, the last one empty.
    ASSERT_EQ(lines.size(), 7) << run.out.toStdString();
    EXPECT_TRUE(lines.takeLast().isEmpty()); // the last line ends too
    EXPECT_EQ(csv_fields(lines[0]), c.header);
    pattern_table core = tabulate(c.as_typed, c.terms);
    add_saving_layout(core, c.terms, {});
    for (std::size_t r = 0; r < 5; ++r) {
        // The first four lines follow grid_order, not the core's row order; the fifth is the
        // saving row at index 4.
        const std::size_t row = r < 4 ? grid_order[r] : 4;
        // Fields are compared after unquoting, so the check holds whatever quoting the program
        // chose.
        EXPECT_EQ(csv_fields(lines[static_cast<qsizetype>(r + 1)]), cells_of(core, row, true));
    }
}

// Columns a terminal gives the characters these tables hold.
int columns_of(QStringView text) {
    // Counts UTF-16 units, not code points. The CJK ideographs U+4E00 to U+9FFF and the full-width
    // forms U+FF00 to U+FF60 take two columns; everything else takes one. "购买块数" gives 8.
    int columns = 0;
    for (const QChar c : text) {
        const bool wide = (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) ||
                          (c.unicode() >= 0xFF00 && c.unicode() <= 0xFF60);
        columns += wide ? 2 : 1;
    }
    return columns;
}

// Every cell of a row starts in the column where its header starts.
TEST_P(table_shape, text_aligns_every_cell_under_its_header) {
    const table_case& c = GetParam();
    const program_run run = run_program(QStringList{"--table", "text"} + c.options);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QStringList lines = QString::fromUtf8(run.out).split('\n');
    ASSERT_EQ(lines.size(), 7) << run.out.toStdString();
    EXPECT_TRUE(lines.takeLast().isEmpty());

    std::vector<int> starts;
    qsizetype at = 0;
    for (const QString& name : c.header) {
        // Each header is searched from the end of the one before, so a header that also appears
        // inside an earlier one is not matched there.
        at = lines[0].indexOf(name, at);
        ASSERT_GE(at, 0) << name.toStdString();
        // Columns as a terminal shows them, not string offsets: a Chinese header before a cell
        // shifts it by twice its length.
        starts.push_back(columns_of(QStringView(lines[0]).left(at)));
        at += name.size();
    }
    pattern_table core = tabulate(c.as_typed, c.terms);
    add_saving_layout(core, c.terms, {});
    for (std::size_t r = 0; r < 5; ++r) {
        const QString& line = lines[static_cast<qsizetype>(r + 1)];
        const QStringList cells = cells_of(core, r < 4 ? grid_order[r] : 4);
        ASSERT_EQ(static_cast<std::size_t>(cells.size()), starts.size());
        at = 0;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const QString& cell = cells[static_cast<qsizetype>(i)];
            // An empty cell is skipped: indexOf("") would match at once and check nothing.
            if (cell.isEmpty()) {
                continue;
            }
            // Searching from the end of the previous cell keeps cells in order, so a value equal
            // to an earlier cell's is not found at that cell's place.
            at = line.indexOf(cell, at);
            ASSERT_GE(at, 0) << line.toStdString() << " lacks " << cell.toStdString();
            EXPECT_EQ(columns_of(QStringView(line).left(at)), starts[i])
                << "row " << r + 1 << ", " << c.header[static_cast<qsizetype>(i)].toStdString();
            at += cell.size();
        }
        // Alignment pads between cells only, never after the last one.
        EXPECT_FALSE(line.endsWith(' ')) << line.toStdString();
    }
}

// The opening case has the nine grid columns plus the area column, ten in all. Giving pack size,
// spare and price adds three more columns, thirteen in all.
INSTANTIATE_TEST_SUITE_P(
    command_line, table_shape,
    testing::Values(
        table_case{
            "grid_columns_alone", {}, opening, {}, grid_header + QStringList{"购买面积(平方米)"}},
        table_case{"packs_and_cost_columns",
                   {"--pack-size", "20", "--spare", "5", "--price", "120", "--direction",
                    "horizontal", "--pattern", "1/4"},
                   typed("95", "910", "6.7", "4.6", "1", true, 4),
                   {20, 5, 120},
                   grid_header + QStringList{"包数", "余料(块)", "购买面积(平方米)", "金额(元)"}}),
    by_name{});

// Known contents, so a replaced or truncated old file shows as a difference.
const QByteArray old_contents = "the quote sent last week\n";

// What the path names before the export.
enum class target { old_file, old_file_in_read_only_folder, missing_folder, named_pipe };

// What the path holds before the run, the status expected, and the text after the path on standard
// error.
struct export_case {
    const char* name;
    target before;
    int status;
    const char* reason; // on standard error after the path
};

// The temporary root holds a "quotes" folder each case builds its own way.
class pdf_export : public testing::TestWithParam<export_case> {
  protected:
    void SetUp() override { ASSERT_TRUE(root_.isValid()); }
    // Runs after every case. For those where the folder was never made, setPermissions simply
    // finds nothing.
    void TearDown() override {
        // Writable again, so that the temporary folder can be removed.
        QFile::setPermissions(root_.filePath("quotes"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QTemporaryDir root_;
};

TEST_P(pdf_export, replaces_only_a_file_and_only_when_complete) {
    const export_case& c = GetParam();
    const QString folder = root_.filePath("quotes");
    const QString path = folder + "/quote.pdf";
    if (c.before != target::missing_folder) {
        // missing_folder skips this, so the export's folder does not exist.
        ASSERT_TRUE(QDir().mkdir(folder));
    }
    if (c.before == target::named_pipe) {
        // A named pipe at the export path, mode 0644.
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    }
    if (c.before == target::old_file || c.before == target::old_file_in_read_only_folder) {
        QFile old(path);
        // The old file keeps the permissions it was created with; only the folder is made
        // read-only below. Permission denied is then expected even so, which shows the export does
        // not write into the existing file where it stands.
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(old_contents);
    }
    if (c.before == target::old_file_in_read_only_folder) {
        // Owner and others may list and enter the folder but not add, remove or rename entries in
        // it.
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
    }

    const program_run run =
        run_program_without_override({"--pdf", path, "--table", "json", "--job-name", "张三"});
    EXPECT_EQ(run.status, c.status) << run.err.toStdString();

    QFile written(path);
    if (c.status == 0) {
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // Only the start of the file is checked: a PDF begins with "%PDF-".
        EXPECT_TRUE(written.readAll().startsWith("%PDF-"));
        EXPECT_FALSE(run.out.isEmpty());
        return;
    }
    const QString message = QString::fromUtf8(run.err);
    // The path and the reason are joined by ": ", so the message must name the path the user gave.
    EXPECT_TRUE(message.contains(path + ": " + c.reason)) << message.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << "the table was written after the failure";
    switch (c.before) {
    case target::missing_folder:
        EXPECT_FALSE(QFile::exists(path));
        break;
    // Braces give the stat struct a scope of its own inside the switch.
    case target::named_pipe: {
        struct stat status {};
        ASSERT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
        // The path must still be the pipe: a regular file there means something was renamed over
        // it.
        EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe was replaced by a file";
        break;
    }
    // Only the old-file case that fails reaches here, since the writable case returned above.
    // Hidden names are listed too, so a leftover dot-file beside quote.pdf fails.
    default:
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), old_contents);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"quote.pdf"})
            << "a partial file was left behind";
    }
}

// Each case says which target it starts from, the status expected and the reason text.
INSTANTIATE_TEST_SUITE_P(
    command_line, pdf_export,
    testing::Values(
        export_case{"old_file_in_writable_folder_is_replaced", target::old_file, 0, ""},
        export_case{"read_only_folder_keeps_the_old_file", target::old_file_in_read_only_folder, 1,
                    "Permission denied"},
        export_case{"missing_folder", target::missing_folder, 1, "No such file or directory"},
        // Renaming a new file over it would replace the pipe, or as root a device such as
        // /dev/null, for every other program.
        export_case{"named_pipe_is_left_alone", target::named_pipe, 1, "not a regular file"}),
    by_name{});

// Numbers written for programs keep their point, whatever the locale's
// numbers (this suite runs once under a comma-decimal locale too).
TEST(command_line, numbers_for_programs_are_the_same_in_every_locale) {
    // Set only for the run under a comma-decimal locale; otherwise this is an ordinary run.
    const QString locale = qEnvironmentVariable("OSTRIVANE_TEST_NUMERIC_LOCALE");
    if (!locale.isEmpty()) {
        // The locale is there and writes a comma, or this run proves nothing.
        const program_run comma =
            run_command("python3", {"-c", "import locale; locale.setlocale(locale.LC_ALL, ''); "
                                          "print(locale.str(92.5))"});
        ASSERT_EQ(comma.out.trimmed(), "92,5") << locale.toStdString() << " is not installed";
    }
    // Every value has a fractional part, so any locale-formatted number would show a comma.
    const QStringList room{"--board-width", "92.5", "--room-length", "3.25", "--price", "120.5"};
    const program_run plan = run_program(QStringList{"--cut-plan", "json"} + room);
    ASSERT_EQ(plan.status, 0) << plan.err.toStdString();
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(plan.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(json["board_mm"]["width"].toDouble(), 92.5);
    // 3.25 metres is written as 3250 under "room_mm", in millimetres.
    EXPECT_EQ(json["room_mm"]["length"].toDouble(), 3250);

    const program_run table = run_program(QStringList{"--table", "json"} + room);
    ASSERT_EQ(table.status, 0) << table.err.toStdString();
    const QJsonObject quote = QJsonDocument::fromJson(table.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(quote["inputs"]["board_width_mm"].toDouble(), 92.5);
    // The table's inputs keep the room in metres, so 3.25 stays 3.25.
    EXPECT_EQ(quote["inputs"]["room_length_m"].toDouble(), 3.25);

    const program_run csv = run_program(QStringList{"--table", "csv"} + room);
    ASSERT_EQ(csv.status, 0) << csv.err.toStdString();
    // A number with a comma would be quoted to keep the fields apart.
    EXPECT_FALSE(QString::fromUtf8(csv.out).contains(QRegularExpression(R"("\d+,\d+")")))
        << csv.out.toStdString();
}

} // namespace

int main(int argc, char** argv) {
    // Built before any test runs and kept for the whole run. argc and argv go to it first, then
    // InitGoogleTest takes gtest's flags from the same arguments.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
