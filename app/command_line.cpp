// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "app/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include "core/plain_inputs.h"
#include "cutting/cut_plan_json.h"
#include "cutting/home_plan_json.h"
#include "job/home_cut_plan.h"
#include "job/home_totals.h"
#include "job/job_file.h"
#include "pricing/detailed_plan.h"
#include "pricing/pattern_table.h"
#include "quote/job_sheet.h"
#include "quote/job_table.h"
#include "quote/quote_request.h"
#include "quote/quote_sheet.h"
#include "quote/result_table.h"
#include "quote/sheet_document.h"

namespace {

// One option that presets a window input as typed text; field points at the typed_inputs member
// that the option's value is stored in.
struct text_option {
    const char* name;
    const char* value_name;
    const char* description;
    std::optional<std::string> typed_inputs::*field;
};

// Kept in the same order as room_values, which the check below indexes by an option's position in
// this array; reordering one without the other would check a value against another field's rule.
const std::array<text_option, 5> text_options{{
    {"room-length", "metres", "Room length, as typed in the window (opens with 6.7).",
     &typed_inputs::room_length},
    {"room-width", "metres", "Room width (opens with 4.6).", &typed_inputs::room_width},
    {"doors", "count", "Number of doors (opens with 1).", &typed_inputs::doors},
    {"board-width", "mm",
     "Board width: 95, 92, 125 or 120 selects that size, anything else the custom one "
     "(opens with 95).",
     &typed_inputs::board_width},
    {"board-length", "mm",
     "Board length: 910, 900, 750 or 600 selects that size, anything else the custom one "
     "(opens with 910).",
     &typed_inputs::board_length},
}};

// The word of a fixed choice, by its index in words, or nothing.
template <std::size_t N>
std::optional<int> choice_of(const QString& value, const std::array<std::string_view, N>& words) {
    // Exact, case-sensitive match of the whole word, first hit wins: "Vertical" or "1/2 " matches
    // nothing and gives no index.
    for (std::size_t i = 0; i < N; ++i) {
        if (value == QString::fromUtf8(words[i])) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

QString refusal(const QString& option, const QString& accepts, const QString& value) {
    // Gives, for instance, "ostrivane: --direction takes vertical or horizontal, not 'up'" and a
    // newline; accepts is shown as written, so it must read as a phrase after "takes".
    return QString("%1: --%2 takes %3, not '%4'\n")
        .arg(QCoreApplication::applicationName(), option, accepts, value);
}

// 0, or the errno of the call that failed, read before any other call can
// change it.
int write_all(std::FILE* stream, const QByteArray& bytes) {
    // An empty array writes nothing and fwrite returns 0, which equals the size, so it counts as
    // written and only the flush can fail.
    const auto size = static_cast<std::size_t>(bytes.size());
    if (std::fwrite(bytes.constData(), 1, size, stream) != size) {
        return errno;
    }
    // Flushed here so that a full disk or a closed pipe is caught while the program can still say
    // so, not lost when the stream is closed at exit.
    if (std::fflush(stream) != 0) {
        return errno;
    }
    return 0;
}

// 0, or 1 with the reason on standard error.
int write_standard_output(const QByteArray& bytes) {
    const int error = write_all(stdout, bytes);
    if (error == 0) {
        return 0;
    }
    // The reason comes from strerror for the errno that write_all kept, converted to the local
    // encoding for the terminal.
    std::fputs(
        QString("%1: cannot write to standard output: %2\n")
            .arg(QCoreApplication::applicationName(), QString::fromLocal8Bit(std::strerror(error)))
            .toLocal8Bit()
            .constData(),
        stderr);
    return 1;
}

// Whether a word is one of the options, with one or two dashes, with or
// without a value after an equals sign.
bool names_an_option(const QString& word, const QStringList& names) {
    // A value that does not start with a dash is never an option, and a negative number such as
    // "-5" names "5", which no option has, so it is not mistaken for one.
    if (!word.startsWith('-')) {
        return false;
    }
    // "--pdf=out.pdf" drops two dashes and keeps the text before '=', giving "pdf"; "-h" drops one
    // and gives "h".
    const QString name = word.mid(word.startsWith("--") ? 2 : 1).section('=', 0, 0);
    return names.contains(name);
}

void say_cannot_write(const QString& path, const QString& reason) {
    std::fputs(QString("%1: cannot write %2: %3\n")
                   .arg(QCoreApplication::applicationName(), path, reason)
                   .toLocal8Bit()
                   .constData(),
               stderr);
}

// The failure in this front end's words: the system's own where it gave any.
QString said(const sheet_failure& failure) {
    // The system's message, such as a permission error, is more exact than the reason's general
    // words, so it wins whenever it is set.
    if (!failure.system_text.isEmpty()) {
        return failure.system_text;
    }
    switch (failure.reason) {
    case sheet_failure_reason::not_a_regular_file:
        return "not a regular file";
    case sheet_failure_reason::no_page_in_range:
        return "no page of the sheet in the page range";
    default:
        return "the PDF could not be drawn";
    }
}

QString said(const save_failure& failure) {
    if (!failure.system_text.isEmpty()) {
        return failure.system_text;
    }
    switch (failure.reason) {
    case save_failure_reason::not_a_regular_file:
        return "not a regular file";
    case save_failure_reason::too_large:
        return "the job is too large to be opened again (over 1000 rooms or 4 MiB)";
    default:
        return "the file could not be written";
    }
}

// The cost is left out of the figures rather than given wrong.
constexpr const char* beyond_limit_line =
    "note: the cost is not given: from 10^13 yuan up it cannot be given to the fen\n";

} // namespace

// Refusals, help and version come back as an answer with its text and status; accepted options
// come back as a command_line that is filled in here and checked.
std::variant<command_line, command_line_answer> read_command_line(const QStringList& arguments) {
    const QString program = QCoreApplication::applicationName();
    QCommandLineParser parser;
    parser.addPositionalArgument("FILE", "A job file (.ostrivane) to open in the window.",
                                 "[FILE]");
    parser.setApplicationDescription(
        "Ostrivane (地板用量计算) estimates the strip floor boards, edge trim and subfloor "
        "sheets for a rectangular room, or for every room of a home with --job. Without "
        "--pdf, --table or --save-job it opens its window with the given inputs, and takes "
        "Qt's own options such as -style or -reverse too; with any of them it writes the "
        "quote for them and opens no window.");
    // Our own help and version options: Qt's would add --help-all for options
    // this program does not take.
    const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
    const QCommandLineOption version({"v", "version"}, "Show the version and exit.");
    // known holds every option, both to register with the parser and to check afterwards whether
    // any option swallowed another as its value.
    QList<QCommandLineOption> known{help, version};
    // The five text options are built from the table, so that their name, value name and help stay
    // in one place.
    for (const text_option& o : text_options) {
        known.append({o.name, o.description, o.value_name});
    }
    const QCommandLineOption direction("direction",
                                       "Laying direction: vertical (竖拼, the "
                                       "default) or horizontal (横拼).",
                                       "vertical|horizontal");
    const QCommandLineOption pattern(
        "pattern", "Stagger pattern: random (随机错缝, the default), 1/2, 1/3 or 1/4.",
        "random|1/2|1/3|1/4");
    const QCommandLineOption pack_size(
        "pack-size", "Boards per pack, 0 to 100000; 0 (the default) for boards not sold in packs.",
        "boards");
    const QCommandLineOption spare(
        "spare", "Spare boards to buy, in percent: 0 to 100, at most two decimals (default 0).",
        "percent");
    const QCommandLineOption price(
        "price",
        "Price in yuan per square metre: 0 to 1000000, at most two decimals; 0 (the default) "
        "for no price.",
        "yuan");
    const QCommandLineOption job_name("job-name", "Customer or site named on the quote sheet.",
                                      "text");
    const QCommandLineOption pdf("pdf", "Write the quote sheet as a PDF to this file.", "file");
    const QCommandLineOption table(
        "table", "Write the four patterns to standard output as text, csv or json.",
        "text|csv|json");
    known += {direction, pattern, pack_size, spare, price, job_name, pdf, table};
    // In the order of term_fields: the shop's terms, then the rules.
    std::vector<QCommandLineOption> term_options{pack_size, spare, price};
    for (const rule_info& rule : fitter_rule_table) {
        // Read with both board sizes zero; the number is shown only for a rule with a fixed upper
        // limit, and the others name the board's length or width instead.
        const double largest = upper_limit(rule, 0, 0);
        const QString range =
            rule.upper == rule_upper::fixed
                ? QString("0 to %1").arg(largest)
                : QString("0 to the board's %1")
                      .arg(rule.upper == rule_upper::board_length ? "length" : "width");
        // rule.option is written with its two leading dashes, which mid(2) drops because
        // QCommandLineOption takes bare names.
        term_options.emplace_back(QString(rule.option).mid(2),
                                  QString("%1, in mm from %2 (default %3).")
                                      .arg(QString::fromUtf8(rule.description), range)
                                      .arg(rule.default_mm),
                                  "mm");
        known.append(term_options.back());
    }
    const QCommandLineOption layout(
        "layout",
        "Which layout the quote sheet and --cut-plan detail: drawn (the window's plan, the "
        "default) or saving (省料铺法, the fewest boards keeping the fitter's rules).",
        "drawn|saving");
    const QCommandLineOption cut_plan("cut-plan",
                                      "Write the detailed layout's cutting plan to standard "
                                      "output: every row, its pieces and the board each is cut "
                                      "from. With --job, every room's plan, board numbers "
                                      "unique in the home.",
                                      "json");
    const QCommandLineOption outline_option(
        "outline",
        "Quote one room that is no rectangle, by its corners in metres in order round the "
        "floor, x along the room's length and y along its width: \"0,0 6.7,0 6.7,4.6 3,4.6 3,2.6 "
        "0,2.6\" (4 to 100 corners, walls at right angles). Takes the place of --room-length and "
        "--room-width; only with --table, --pdf or --cut-plan.",
        "corners");
    const QCommandLineOption job(
        "job",
        "Quote a whole home: a job file, or a CSV of rooms (one per row, with a header of the "
        "job file's room keys), told apart by content. --pack-size, --spare, --price, the "
        "fitter's rules and --job-name given too take the place of the job's own; the options "
        "of a single room are refused.",
        "file");
    const QCommandLineOption save_job(
        "save-job", "Write the job --job read, with the options over it, as a job file.", "file");
    known += {layout, cut_plan, outline_option, job, save_job};
    parser.addOptions(known);
    // -reverse is Qt's option, not -r -e -v (the version) and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    // process() would exit with status 1 on a bad option; usage errors are 2.
    const auto usage_error = [&](const QString& what) {
        // Every usage error has status 2 and ends with the help hint, e.g. "ostrivane: unknown
        // option 'reverse' (see ostrivane --help)".
        return command_line_answer{QString("%1: %2 (see %1 --help)\n").arg(program, what), 2};
    };
    // parse() reports an error instead of ending the program, so the status and wording stay this
    // function's own.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        auto answer =
            usage_error(unknown.isEmpty() ? parser.errorText()
                                          : QString("unknown option '%1'").arg(unknown.first()));
        // Only an unknown option can be Qt's, and only when the command would open the window:
        // --help, --version, --pdf, --table and --save-job all answer without an application
        // object that could take it.
        answer.qt_may_take = !unknown.isEmpty() && !parser.isSet(help) && !parser.isSet(version) &&
                             !parser.isSet(pdf) && !parser.isSet(table) && !parser.isSet(save_job);
        return answer;
    }
    if (parser.isSet(help)) {
        // Without an application object Qt cannot name the program itself.
        return command_line_answer{parser.helpText().replace("<executable_name>", program), 0};
    }
    if (parser.isSet(version)) {
        return command_line_answer{program + " " + QCoreApplication::applicationVersion() + "\n",
                                   0};
    }
    // An option given no value takes the next option as its value, and what
    // followed that is left over: say which option took which.
    QStringList names;
    // Every name of every option, short and long, so that a value of "-h" or "--table" is caught
    // as well.
    for (const QCommandLineOption& o : known) {
        names += o.names();
    }
    for (const QCommandLineOption& o : known) {
        if (o.valueName().isEmpty() || !parser.isSet(o)) {
            continue;
        }
        // With "--pdf --table text", --pdf takes "--table" as its file and "text" is left over;
        // this reports "--pdf took --table as its value" rather than a stray argument.
        if (names_an_option(parser.value(o), names)) {
            return usage_error(
                QString("--%1 took %2 as its value").arg(o.names().first(), parser.value(o)));
        }
    }
    // The window takes one file to open, one that is there: anything else may
    // be a mistyped option or a file name.
    const QStringList positional = parser.positionalArguments();
    const bool opens_window = !parser.isSet(pdf) && !parser.isSet(table) && !parser.isSet(save_job);
    // Only the first positional argument can be the file, and only when it exists and the window
    // would open; writing a quote takes no positional argument at all.
    const bool takes_file =
        opens_window && !positional.isEmpty() && QFileInfo::exists(positional.first());
    // With the window and an existing "home.ostrivane" followed by "x", the size is 2 and "x" is
    // the stray; with --table, any positional argument is stray, starting from the first.
    if (positional.size() > (takes_file ? 1 : 0)) {
        const QString stray = positional[takes_file ? 1 : 0];
        auto answer = usage_error(
            opens_window && !takes_file
                ? QString("unexpected argument '%1' (neither an option nor a file)").arg(stray)
                : QString("unexpected argument '%1'").arg(stray));
        // The value of a Qt option such as -style, or -platform.
        answer.qt_may_take = opens_window;
        return answer;
    }
    if (parser.isSet(job)) {
        // A job's rooms bring their own size, boards, pattern and layout.
        QList<QCommandLineOption> one_room{direction, pattern, layout, outline_option};
        for (const text_option& o : text_options) {
            one_room.append({o.name, o.description, o.value_name});
        }
        for (const QCommandLineOption& o : one_room) {
            if (parser.isSet(o)) {
                return usage_error(QString("--%1 cannot be combined with --job, whose rooms "
                                           "bring their own")
                                       .arg(o.names().first()));
            }
        }
    } else if (parser.isSet(save_job)) {
        return usage_error("--save-job writes the job that --job reads: give --job too");
    }

    command_line options;
    if (takes_file) {
        options.job_file = positional.first();
    }
    // Unlike opens_window, this counts --cut-plan too: these are the outputs that quote from the
    // values without the window.
    const bool writes = parser.isSet(pdf) || parser.isSet(table) || parser.isSet(save_job) ||
                        parser.isSet(cut_plan);
    // Each checked value in turn; the first refused one is the answer.
    std::optional<command_line_answer> refused;
    // take stores the value in options and says whether it was accepted; it is skipped once a
    // refusal is held, and for an option not given.
    const auto check = [&](const QCommandLineOption& option, const QString& accepts,
                           const std::function<bool(const QString&)>& take) {
        const QString name = option.names().first();
        if (!refused && parser.isSet(option) && !take(parser.value(option))) {
            refused = command_line_answer{refusal(name, accepts, parser.value(option)), 2};
        }
    };
    for (const text_option& o : text_options) {
        // As typed for the window, which reads any text its own way; a quote
        // written without it takes a plain number the window would keep.
        const room_value_info& value = room_values[static_cast<std::size_t>(&o - &text_options[0])];
        check({o.name, o.description, o.value_name}, QString::fromUtf8(value.accepts),
              [&](const QString& v) {
                  const std::string typed = v.toStdString();
                  const auto plain = plain_value(value.value, typed);
                  // Writing a quote, "4.6" is kept in its plain form and "abc" is refused; for the
                  // window the text is kept as typed and always accepted, since the window reads
                  // it its own way.
                  options.inputs.*o.field = writes && plain ? *plain : typed;
                  return !writes || plain.has_value();
              });
    }
    check(direction, "vertical or horizontal", [&](const QString& v) {
        const auto index = choice_of(v, direction_keys);
        if (index) {
            // The first word of direction_keys sets horizontal, and any other word leaves it
            // false.
            options.inputs.horizontal = *index == 0;
        }
        return index.has_value();
    });
    check(pattern, "random, 1/2, 1/3 or 1/4", [&](const QString& v) {
        const auto index = choice_of(v, pattern_keys);
        if (index) {
            // pattern stores the index plus one, so the first word of pattern_keys becomes 1.
            options.inputs.pattern = *index + 1;
        }
        return index.has_value();
    });
    check(pdf, "a file name", [&](const QString& v) {
        options.pdf_path = v;
        // "--pdf=" gives an empty value, which names no file and is refused.
        return !v.isEmpty();
    });
    check(table, "text, csv or json", [&](const QString& v) {
        constexpr std::array<std::string_view, 3> formats{"text", "csv", "json"};
        const auto index = choice_of(v, formats);
        if (index) {
            options.table = static_cast<table_format>(*index);
        }
        return index.has_value();
    });
    check(job, "a file name", [&](const QString& v) {
        options.job_path = v;
        return !v.isEmpty();
    });
    // The outline is read only when nothing before it was refused, so the earlier refusal stays
    // the answer.
    if (!refused && parser.isSet(outline_option)) {
        for (const char* size : {"room-length", "room-width"}) {
            // The option names are given as text here because room-length and room-width are built
            // in the loop over text_options and not kept as variables.
            if (parser.isSet(size)) {
                return usage_error(
                    QString("--%1 cannot be combined with --outline, which gives the room's size")
                        .arg(size));
            }
        }
        if (!writes) {
            return usage_error("--outline quotes a room without the window: give --table, --pdf "
                               "or --cut-plan too (an outline room is edited in the job window)");
        }
        // read_outline gives either the outline or a refusal whose English text says why; the
        // refusal keeps status 2 but has no help hint.
        const auto read = read_outline(parser.value(outline_option).toStdString());
        if (const auto* why = std::get_if<outline_refusal>(&read)) {
            return command_line_answer{
                QString("%1: --outline: %2\n").arg(program, QString::fromStdString(why->english)),
                2};
        }
        options.shape = std::get<outline>(read);
    }
    check(save_job, "a file name", [&](const QString& v) {
        options.save_job_path = v;
        return !v.isEmpty();
    });
    // The job file is opened only once every plain option has been accepted, so a bad option is
    // reported without reading the file.
    if (refused) {
        return *refused;
    }
    if (parser.isSet(job)) {
        const opened_file opened = open_job_or_rooms(options.job_path);
        if (const auto* why = std::get_if<file_refusal>(&opened)) {
            return command_line_answer{
                QString("%1: %2\n").arg(program, QString::fromStdString(why->english)), 2};
        }
        // A CSV of rooms becomes a job holding only those rooms, with the job's other fields left
        // as a new home_job has them.
        if (const auto* rooms = std::get_if<std::vector<job_room>>(&opened)) {
            options.job = home_job{};
            options.job->rooms = *rooms;
        } else {
            options.job = std::get<home_job>(opened);
        }
    }
    // A rule's upper limit is the board's length or width as the inputs read;
    // in a job, the smallest board's, so that every room keeps the rule.
    job_state read{};
    // The typed values are laid over the opening inputs, so a board size not given is the window's
    // opening one, e.g. 95 by 910 mm.
    readdata(read, typed_over(options.inputs, opening_inputs()));
    // In a job every room must keep the rule, so its limits come from the job's smallest board
    // rather than from the single room's inputs.
    const board_bounds board =
        options.job ? smallest_board(*options.job)
                    : board_bounds{read.board_width_mm, read.board_length_mm, {}, {}};
    // The index runs over term_fields, so term_options must have an entry for each field at the
    // same position.
    for (std::size_t field = 0; field < term_fields.size(); ++field) {
        const QCommandLineOption& option = term_options[field];
        if (refused || !parser.isSet(option)) {
            continue;
        }
        const QString v = parser.value(option);
        // refusal_of checks the text against the field's range and, for a rule, against the board
        // bounds; its accepts text is shown in the refusal.
        if (const auto why = refusal_of(field, v.toStdString(), board)) {
            refused = command_line_answer{
                refusal(option.names().first(), QString::fromStdString(why->accepts), v), 2};
        }
        // The text is stored whether or not it was refused; a refusal is returned before the
        // options are used.
        text_of(options.quote.terms, field) = v.toStdString();
    }
    check(layout, "drawn or saving", [&](const QString& v) {
        constexpr std::array<std::string_view, 2> layouts{"drawn", "saving"};
        const auto index = choice_of(v, layouts);
        if (index) {
            options.quote.layout = *index == 0 ? layout_kind::drawn : layout_kind::saving;
        }
        return index.has_value();
    });
    check(cut_plan, "json", [&](const QString& v) {
        // "json" is the only format taken; any other value leaves cut_plan_json false and is
        // refused.
        options.cut_plan_json = v == "json";
        return options.cut_plan_json;
    });
    if (refused) {
        return *refused;
    }
    // Both outputs would go to standard output one after the other, so only one is allowed.
    if (options.table && options.cut_plan_json) {
        return usage_error("--table and --cut-plan both write to standard output: give one");
    }
    if (parser.isSet(job_name)) {
        options.quote.job_name = parser.value(job_name);
    }
    if (options.job) {
        // Checked above against the job's boards; the job's own in their place.
        options.job->terms = over(options.job->terms, options.quote.terms);
        if (parser.isSet(job_name)) {
            options.job->name = parser.value(job_name).toStdString();
        }
    }
    return options;
}

namespace {

// One line on standard error for every value of the job that the window
// would not take as it stands; the figures are the window's all the same.
void warn_of_faults(const command_line& options) {
    const home_job& job = *options.job;
    const std::string file = options.job_path.toStdString();
    std::string lines;
    // Rooms are numbered from 1 for the message, e.g. "warning: home.ostrivane: room 2 (Kitchen):
    // " followed by the fault.
    for (std::size_t i = 0; i < job.rooms.size(); ++i) {
        for (const room_fault& fault : faults_of(job.rooms[i])) {
            lines += "warning: " + file + ": room " + std::to_string(i + 1) + " (" +
                     job.rooms[i].name + "): " + fault.english + "\n";
        }
    }
    // A term the job holds but cannot keep is reported with the words it takes, and is quoted by
    // the rule's default or as none.
    for (const term_refusal& refused : terms_of(job).refused) {
        const term_field& field = term_fields[refused.field];
        lines += "warning: " + file + ": terms." + std::string(field.key) + " takes " +
                 refused.accepts + ", not '" + text_of(job.terms, refused.field) + "'; quoted " +
                 (field.rule ? "by the rule's default" : "as none") + "\n";
    }
    // All the warnings go out in one write; with no fault the string is empty and nothing is
    // printed.
    std::fputs(lines.c_str(), stderr);
}

int write_job_outputs(const command_line& options) {
    const home_job& job = *options.job;
    warn_of_faults(options);
    // The job file is written before any quote, and a failure ends the run with status 1 before
    // the PDF is tried.
    if (options.save_job_path) {
        if (const auto failure = save_job_file(*options.save_job_path, job)) {
            say_cannot_write(*options.save_job_path, said(*failure));
            return 1;
        }
    }
    std::optional<job_figures> sheet;
    if (options.pdf_path) {
        const job_quote_request request{job, QDate::currentDate()};
        // The figures are shared with the document that draws the sheet and kept afterwards, so a
        // table written with the PDF uses the same numbers.
        auto figures = std::make_shared<const job_figures>(*job_figures_of(request));
        if (const auto failure =
                write_document_pdf(*options.pdf_path, job_document(request, figures))) {
            say_cannot_write(*options.pdf_path, said(*failure));
            return 1;
        }
        sheet = *figures;
    }
    // Only --save-job or --pdf was asked for, and both are done.
    if (!options.table && !options.cut_plan_json) {
        return 0;
    }
    // The sheet's rooms are quoted in full already; else only the JSON needs
    // every room's saving layout.
    const bool json = options.table && *options.table == table_format::json;
    const std::vector<pattern_table> tables =
        sheet ? std::vector<pattern_table>{} : room_tables(job, json);
    std::vector<const pattern_table*> rooms;
    // rooms[i] is room i of the job; each pointer points into sheet or tables, both of which
    // outlive every use below.
    for (std::size_t i = 0; i < job.rooms.size(); ++i) {
        rooms.push_back(sheet ? &sheet->rooms[i]->table : &tables[i]);
    }
    // --cut-plan and --table are never both set here, so the cutting plan is the whole output on
    // this path.
    if (options.cut_plan_json) {
        return write_standard_output(
            QByteArray::fromStdString(home_cut_plan_json(home_cut_plan(job, rooms))));
    }
    const home_totals totals = sheet ? sheet->totals : totals_of(job, rooms);
    // The note goes to standard error and the table is still written, with the cost left out.
    if (totals.cost_beyond_limit) {
        std::fputs(beyond_limit_line, stderr);
    }
    switch (*options.table) {
    case table_format::text:
        return write_standard_output(aligned_text(job_summary_table(job, totals)).toUtf8());
    case table_format::csv:
        return write_standard_output(csv(job_summary_table(job, totals)).toUtf8());
    case table_format::json:
        // JSON takes the rooms' own tables as well as the totals, so it is written after the
        // switch.
        break;
    }
    return write_standard_output(job_json(job, rooms, totals));
}

} // namespace

terms_read command_line::terms() const {
    // Board sizes are read the same way read_command_line reads them for the rule limits, so the
    // terms accepted there are read here against the same board.
    job_state read{};
    readdata(read, typed_over(inputs, opening_inputs()));
    return read_terms(quote.terms, {read.board_width_mm, read.board_length_mm, {}, {}});
}

int write_outputs(const command_line& options) {
    if (options.job) {
        // A job goes its own way entirely; the single-room inputs, outline and layout are refused
        // with --job.
        return write_job_outputs(options);
    }
    const terms_read terms = options.terms();
    // Fields that were not given fall back to an empty job name and the drawn layout.
    const quote_request request{.inputs = typed_over(options.inputs, opening_inputs()),
                                .terms = terms.terms,
                                .job_name = options.quote.job_name.value_or(QString()),
                                .date = QDate::currentDate(),
                                .rules = terms.rules,
                                .layout = options.quote.layout.value_or(layout_kind::drawn),
                                .shape = options.shape};
    // The figures once, for the sheet and the table alike.
    std::optional<quote_figures> figures;
    if (options.pdf_path || options.table) {
        // The cutting plan does not need these figures; it builds its own detailed plan below.
        figures = figures_of(request);
    }
    // The PDF comes before standard output, and a failure ends the run with status 1 before
    // anything is printed.
    if (options.pdf_path) {
        const auto shared = std::make_shared<const quote_figures>(*figures);
        if (const auto failure =
                write_document_pdf(*options.pdf_path, quote_document(request, shared))) {
            say_cannot_write(*options.pdf_path, said(*failure));
            return 1;
        }
    }
    QByteArray bytes;
    // --table and --cut-plan were refused together, so at most one of them fills bytes.
    if (options.cut_plan_json) {
        bytes = QByteArray::fromStdString(
            cut_plan_json(detailed_plan(request.inputs, request.rules, request.layout,
                                        request.shape ? &*request.shape : nullptr)));
    }
    if (options.table) {
        const pattern_table& table = figures->table;
        if (bought(table).cost_beyond_limit) {
            std::fputs(beyond_limit_line, stderr);
        }
        switch (*options.table) {
        case table_format::text:
            bytes = aligned_text(result_table_of(table, request.terms)).toUtf8();
            break;
        case table_format::csv:
            // CSV asks for number cells, while the text table keeps the cells as result_table_of
            // gives them by default.
            bytes = csv(result_table_of(table, request.terms, table_cells::numbers)).toUtf8();
            break;
        case table_format::json:
            bytes = json(table);
            break;
        }
    }
    // With only --pdf asked for, bytes stays empty and nothing is written to standard output.
    if (!bytes.isEmpty()) {
        return write_standard_output(bytes);
    }
    return 0;
}

int print_answer(const command_line_answer& answer) {
    const QByteArray bytes = answer.text.toLocal8Bit();
    // Help and version go to standard output and can fail with status 1 on a write error; a
    // refusal goes to standard error and keeps its own status.
    if (answer.status == 0) {
        return write_standard_output(bytes);
    }
    std::fputs(bytes.constData(), stderr);
    return answer.status;
}
