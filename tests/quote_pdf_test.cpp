// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The quote sheet as the command line writes it, read back with poppler's
// tools as a customer's viewer would: the text of both pages against the
// core's figures, the embedded Chinese font, the plan's colours in page 1's
// picture, and a cut list whose pieces add up to every strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "named_rows.h"
#include "plan/cut_list.h"
#include "program_run.h"
#include "result_cells.h"

namespace {

// Runs a poppler tool and returns its standard output decoded as UTF-8. A nonzero exit status
// records a non-fatal failure with the tool's error text, but the output is still returned, so the
// caller's own checks then fail on empty or partial text instead of stopping the test here.
QString output_of(const QString& tool, const QStringList& arguments) {
    const program_run run = run_command(tool, arguments);
    EXPECT_EQ(run.status, 0) << tool.toStdString() << ": " << run.err.toStdString();
    return QString::fromUtf8(run.out);
}

// Each line with its runs of blanks (the ideographic space too) made one.
QString squeezed_lines(QString text) {
    // The ideographic space becomes a plain space first, so it is folded together with the other
    // blanks below.
    text.replace(QChar(0x3000), ' ');
    // Lines are squeezed one by one because simplified() would also fold newlines. Keeping the
    // line breaks keeps the layout's rows apart, so a table row can be matched as a run of text
    // within one line. For example, "  361    380  19" becomes "361 380 19".
    QStringList lines = text.split('\n');
    for (QString& line : lines) {
        line = line.simplified();
    }
    return lines.join('\n');
}

// A row's cells are joined by single spaces and normalised the same way as the page text, so a row
// computed by the core compares directly with a squeezed page line. trimmed() drops the blanks
// left at either end by empty edge cells.
QString squeezed(const QStringList& cells) {
    return squeezed_lines(cells.join(' ')).trimmed();
}

// The text of pages first to last, laid out as on the page.
QString page_text(const QString& pdf, int first, int last = 0) {
    // -layout keeps each table row on one text line, in column order. -enc UTF-8 matches the
    // decoding in output_of, and the trailing "-" sends the text to standard output.
    QStringList arguments{"-layout", "-enc", "UTF-8", "-f", QString::number(first)};
    // A last page of 0 leaves out -l, so the text runs from the first page to the end of the
    // document.
    if (last > 0) {
        arguments << "-l" << QString::number(last);
    }
    return output_of("pdftotext", arguments << pdf << "-");
}

int page_count(const QString& pdf) {
    // Reads the "Pages:" line of pdfinfo. If the line is missing, for example because the tool
    // failed, the result is 0, and every page-count assertion then fails instead of crashing.
    const auto match = QRegularExpression(R"(Pages:\s+(\d+))").match(output_of("pdfinfo", {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Writes the sheet for the options into a folder of its own.
class quote_pdf {
  public:
    // Each instance writes its PDF into its own temporary folder. The file lasts as long as the
    // object and is removed with the folder. "--pdf path" comes before the case's options. Both
    // checks are non-fatal, so a failed run still yields a path, and the readers' checks then fail
    // on it.
    explicit quote_pdf(const QStringList& options) {
        EXPECT_TRUE(folder_.isValid());
        path_ = folder_.filePath("quote.pdf");
        const program_run run = run_program(QStringList{"--pdf", path_} + options);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
    }
    const QString& path() const { return path_; }

  private:
    // Declared before path_, and kept alive with the object, because path_ points inside this
    // folder.
    QTemporaryDir folder_;
    QString path_;
};

// One case of page 1's text. options are what the program is given, while as_typed and terms
// describe the same inputs to the core. They must agree, or the core's rows will not be found on
// the page.
struct sheet_case {
    const char* name;
    QStringList options;
    input_snapshot as_typed;
    quote_terms terms;
    QString job_name;        // none when empty
    // Each string must appear, after squeezing, somewhere on page 1.
    QStringList inputs_said; // the inputs as read, and the terms
};

class quote_sheet_text : public testing::TestWithParam<sheet_case> {};

TEST_P(quote_sheet_text, shows_the_inputs_and_the_four_rows_of_the_core) {
    const sheet_case& c = GetParam();
    QStringList options = c.options;
    if (!c.job_name.isEmpty()) {
        options << "--job-name" << c.job_name;
    }
    // The date is read before and after the run, so a run that crosses midnight still matches one
    // of the two.
    const QDate before = QDate::currentDate();
    const quote_pdf pdf(options);
    const QDate after = QDate::currentDate();
    const QString page = squeezed_lines(page_text(pdf.path(), 1, 1));

    EXPECT_TRUE(page.contains("地板用量报价单")) << page.toStdString();
    EXPECT_TRUE(page.contains("日期：" + before.toString("yyyy-MM-dd")) ||
                page.contains("日期：" + after.toString("yyyy-MM-dd")))
        << page.toStdString();
    // With no job name the job line and its label must be absent altogether, not printed with an
    // empty value.
    if (c.job_name.isEmpty()) {
        EXPECT_FALSE(page.contains("客户/工程"));
    } else {
        EXPECT_TRUE(page.contains("客户/工程：" + c.job_name)) << page.toStdString();
    }
    for (const QString& input : c.inputs_said) {
        EXPECT_TRUE(page.contains(input))
            << page.toStdString() << "\nlacks " << input.toStdString();
    }
    // The pack line appears only with a positive pack size, and the price line only with a
    // positive unit price. Zero in either means the term is off.
    EXPECT_EQ(page.contains("每包"), c.terms.pack_size > 0);
    EXPECT_EQ(page.contains("单价"), c.terms.unit_price > 0);

    // Recomputes the table the way the program does, including the saving layout's row, so the
    // page is checked against the core's figures and not against copied numbers.
    pattern_table core = tabulate(c.as_typed, c.terms);
    add_saving_layout(core, c.terms, {});
    // Each of the table's first five rows, squeezed to one spaced line, must occur within a single
    // page line.
    for (std::size_t r = 0; r < 5; ++r) {
        const QString row = squeezed(cells_of(core, r));
        EXPECT_TRUE(page.contains(row)) << page.toStdString() << "\nlacks " << row.toStdString();
    }
    // The pack columns' headers follow the pack size, and the amount column follows the price,
    // just like the term lines above.
    for (const char* header : {"包数", "余料(块)"}) {
        EXPECT_EQ(page.contains(header), c.terms.pack_size > 0) << header;
    }
    EXPECT_EQ(page.contains("金额(元)"), c.terms.unit_price > 0);
}

// The first case gives only the shop terms, so the room and boards are the program's defaults,
// which must equal opening. Its figures follow through: 361 boards with 5 % spare is 379.05,
// rounded up to 380, which is 19 packs of 20. The 380 boards cover 380 × 0.095 m × 0.910 m =
// 32.851 m², and at 120 a square metre that is 3942.12.
INSTANTIATE_TEST_SUITE_P(
    quote_pdf, quote_sheet_text,
    testing::Values(sheet_case{"opening_inputs_with_shop_terms",
                               {"--pack-size", "20", "--spare", "5", "--price", "120"},
                               opening,
                               {20, 5, 120},
                               "张三 · 幸福里 3 号楼",
                               {"房间：长 6.7 米 × 宽 4.6 米 门：1 个", "比例 1:50", "4600", "6700",
                                "地板：宽 95 毫米 × 长 910 毫米", "拼装方向：竖拼",
                                "每包 20 块，备用 5%", "单价 120.00 元/平方米",
                                // The plan takes 361 boards: 19 packs, 19 left over.
                                "361 380 19 19 32.851 3942.12", "铺设规则（毫米）"}},
                    sheet_case{"horizontal_third_stagger_without_terms",
                               {"--direction", "horizontal", "--pattern", "1/3"},
                               typed("95", "910", "6.7", "4.6", "1", true, 3),
                               {},
                               "",
                               {"房间：长 6.7 米 × 宽 4.6 米", "拼装方向：横拼",
                                "铺设图（横拼，1/3 错缝；", "处不合铺设规则）"}},
                    sheet_case{"smallest_values_with_price_alone",
                               {"--room-length", "1", "--board-width", "50", "--doors", "2",
                                "--price", "0.01"},
                               typed("50", "910", "1", "4.6", "2"),
                               {0, 0, 0.01},
                               "",
                               {"房间：长 1 米 × 宽 4.6 米 门：2 个",
                                "地板：宽 50 毫米 × 长 910 毫米", "单价 0.01 元/平方米"}},
                    sheet_case{"single_board_packs_alone",
                               {"--pack-size", "1", "--board-width", "125", "--board-length", "750",
                                "--pattern", "1/2"},
                               typed("125", "750", "6.7", "4.6", "1", false, 2),
                               {1, 0, 0},
                               "李四",
                               {"地板：宽 125 毫米 × 长 750 毫米", "每包 1 块，备用 0%"}}),
    by_name{});

// pdffonts prints two header lines and then one line per font. A font's type can hold spaces, so
// the fields are counted from the end: the object number and its generation take two fields, then
// come uni, sub and emb. That puts emb fifth from the end.
TEST(quote_pdf, embeds_every_font_and_a_chinese_one) {
    const quote_pdf pdf({});
    const QStringList lines = output_of("pdffonts", {pdf.path()}).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2) << "no fonts listed";
    bool chinese = false;
    // After two header lines: name, type, encoding, then emb sub uni and the object.
    for (const QString& line : lines.mid(2)) {
        const QStringList fields = line.simplified().split(' ');
        ASSERT_GE(fields.size(), 6) << line.toStdString();
        EXPECT_EQ(fields[fields.size() - 5], "yes") << "not embedded: " << line.toStdString();
        // UMing is the Chinese face the sheet is expected to embed. Any font whose name contains
        // it will do.
        chinese = chinese || fields[0].contains("UMing");
    }
    EXPECT_TRUE(chinese) << lines.join('\n').toStdString();
}

// The margin of the A4 page, 210 × 297 mm, shared by the layout checks below.
constexpr double page_margin_mm = 15;

struct word {
    QString text;
    // Poppler's box, measured in points from the page's top-left corner.
    QRectF box; // in points
};

// The words of page 1 where poppler finds them.
std::vector<word> first_page_words(const QString& pdf) {
    // -bbox writes each word as an HTML element with its corner coordinates. The pattern expects
    // the attributes in this order and the word's text without nested tags.
    const QString html =
        output_of("pdftotext", {"-bbox", "-enc", "UTF-8", "-f", "1", "-l", "1", pdf, "-"});
    const QRegularExpression pattern(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<word> words;
    for (const auto& m : pattern.globalMatch(html)) {
        const QPointF top_left(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottom_right(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.push_back({m.captured(5), QRectF(top_left, bottom_right)});
    }
    return words;
}

// An address with a phone number: more than one line beside the date.
TEST(quote_pdf, long_job_name_wraps_whole_beside_the_date_and_within_the_margin) {
    const QString name = "张三 幸福里小区 3 号楼 2 单元 501 室 东侧入户 电话 13812345678 转 8001";
    const quote_pdf pdf({"--job-name", name});
    // Both the laid-out and the raw extraction are taken, and all whitespace is removed from them.
    // Wrapping may split the name across lines, or interleave it with the date's column, so the
    // name only has to occur whole in one of the two.
    QString all = page_text(pdf.path(), 1, 1) +
                  output_of("pdftotext", {"-enc", "UTF-8", "-f", "1", "-l", "1", pdf.path(), "-"});
    all.remove(QRegularExpression(R"(\s)"));
    EXPECT_TRUE(all.contains(QString(name).remove(' '))) << all.toStdString();

    const std::vector<word> words = first_page_words(pdf.path());
    const auto date =
        std::ranges::find_if(words, [](const word& w) { return w.text.startsWith("日期"); });
    ASSERT_NE(date, words.end());
    // The right margin in points: (210 − 15) / 25.4 × 72 ≈ 552.8. A point of tolerance is allowed
    // for poppler's rounding.
    const double page_right = (210 - page_margin_mm) / 25.4 * 72;
    for (const word& w : words) {
        // The date word itself is skipped by address, since it always intersects its own box.
        if (&w != &*date) {
            EXPECT_FALSE(w.box.intersects(date->box)) << w.text.toStdString() << " over the date";
        }
        EXPECT_LE(w.box.right(), page_right + 1) << w.text.toStdString() << " past the margin";
    }
}

constexpr int render_dpi = 100;
// Without a shop header the plan begins some 85 mm below the top margin, its
// measures above it, and ends above the footer; the key to the colours sits
// above them.
constexpr double plan_top_mm = page_margin_mm + 92;
// The band searched for the plan runs from 107 mm down to 270 mm. At render_dpi that is pixel rows
// 421 to 1063.
constexpr double plan_bottom_mm = 297 - page_margin_mm - 12;

int pixels_of(double mm) {
    // Rounds to the nearest pixel. For example, 107 mm / 25.4 × 100 = 421.26, which gives 421.
    return static_cast<int>(std::lround(mm / 25.4 * render_dpi));
}

QImage first_page_picture(const QString& pdf, const QString& folder) {
    const QString prefix = folder + "/page";
    // Anti-aliasing is off for text and vectors, so fills keep their exact colours and the
    // equality tests below work. -singlefile names the image prefix.png without a page number.
    output_of("pdftoppm", {"-png", "-r", QString::number(render_dpi), "-aa", "no", "-aaVector",
                           "no", "-f", "1", "-l", "1", "-singlefile", pdf, prefix});
    // Converted to RGB32 so that pixel() returns opaque values directly comparable with qRgb.
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

struct plan_case {
    const char* name;
    QStringList options;
    double room_width_m, room_length_m; // across the page and down it
};

class plan_picture : public testing::TestWithParam<plan_case> {};

TEST_P(plan_picture, holds_whole_and_cut_boards_in_the_rooms_proportions) {
    const plan_case& c = GetParam();
    const quote_pdf pdf(c.options);
    QTemporaryDir folder;
    const QImage page = first_page_picture(pdf.path(), folder.path());
    ASSERT_FALSE(page.isNull());

    // These must be the program's exact fill colours for whole boards, cut boards and the plan's
    // ground. Any other pixel, including lines and text, is ignored.
    const QRgb whole = qRgb(240, 170, 110);
    const QRgb cut = qRgb(255, 190, 130);
    const QRgb background = qRgb(224, 224, 224);
    std::map<QRgb, int> counts;
    // The smallest rectangle holding every matching pixel in the band. Stray pixels of these
    // colours elsewhere in the band would widen it.
    QRect plan; // the picture: background and boards
    for (int y = pixels_of(plan_top_mm); y < pixels_of(plan_bottom_mm); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            if (pixel == whole || pixel == cut || pixel == background) {
                ++counts[pixel];
                plan = plan.united(QRect(x, y, 1, 1));
            }
        }
    }
    const double area = static_cast<double>(plan.width()) * plan.height();
    ASSERT_GT(area, 0) << "no plan on page 1";
    // Whole boards must cover more than 5 % of the plan's box and cut boards more than 1 %, so a
    // plan drawn in one colour fails.
    EXPECT_GT(counts[whole] / area, 0.05);
    EXPECT_GT(counts[cut] / area, 0.01);
    // The room with its 200 mm margin on every side, to a pixel.
    const double ratio = (c.room_width_m + 0.4) / (c.room_length_m + 0.4);
    EXPECT_NEAR(plan.width(), plan.height() * ratio, 2.0)
        << plan.width() << " by " << plan.height();
}

INSTANTIATE_TEST_SUITE_P(
    quote_pdf, plan_picture,
    testing::Values(plan_case{"opening_room_tall", {}, 4.6, 6.7},
                    plan_case{"wide_room_horizontal",
                              {"--room-length", "3", "--room-width", "8", "--direction",
                               "horizontal", "--pattern", "1/2"},
                              8,
                              3},
                    plan_case{"saving_layout_to_scale", {"--layout", "saving"}, 4.6, 6.7},
                    plan_case{"square_room_quarter",
                              {"--room-length", "5", "--room-width", "5", "--pattern", "1/4"},
                              5,
                              5}),
    by_name{});

// One line of the cut list as printed; pieces absent where a whole board is.
struct printed_strip {
    int number;
    double width_mm;
    // Absent when the strip starts with a whole board.
    std::optional<double> start_mm;
    int whole_boards;
    std::optional<double> end_mm;
};

// The rows of the two side-by-side tables on each cut-list page: any line of
// only numbers and dashes, five fields a strip.
std::vector<printed_strip> printed_strips(const QString& text) {
    std::vector<printed_strip> strips;
    // A field is a whole number, a number with one decimal, or the em dash printed for an absent
    // piece. A line with any other field, or with a field count that is not a multiple of 5, is
    // skipped, which drops headings and page text.
    const QRegularExpression field(R"(^(\d+(\.\d)?|—)$)");
    for (const QString& line : text.split('\n')) {
        const QStringList fields = line.simplified().split(' ', Qt::SkipEmptyParts);
        if (fields.isEmpty() || fields.size() % 5 != 0 ||
            !std::ranges::all_of(fields,
                                 [&](const QString& f) { return field.match(f).hasMatch(); })) {
            continue;
        }
        const auto piece = [](const QString& f) {
            return f == "—" ? std::nullopt : std::optional<double>(f.toDouble());
        };
        // The two tables share each line, so a line of ten fields holds two strips. For example,
        // "1 95 455.0 6 — 30 95 — 7 455.0" gives strips 1 and 30.
        for (qsizetype i = 0; i < fields.size(); i += 5) {
            strips.push_back({fields[i].toInt(), fields[i + 1].toDouble(), piece(fields[i + 2]),
                              fields[i + 3].toInt(), piece(fields[i + 4])});
        }
    }
    // Sorting by number undoes the left-right interleaving of the two tables and joins the pages
    // in order.
    std::ranges::sort(strips, {}, &printed_strip::number);
    return strips;
}

double captured_number(const QString& text, const QString& pattern) {
    const auto match = QRegularExpression(pattern).match(text);
    EXPECT_TRUE(match.hasMatch()) << pattern.toStdString();
    // If nothing matches, captured(1) is empty and the result is 0, after a non-fatal failure
    // names the pattern.
    return match.captured(1).toDouble();
}

struct cut_case {
    const char* name;
    QStringList options;
    input_snapshot as_typed;
    // The count includes the first page, so a cut list over three pages gives 4.
    int pages; // the first page and the cut list's
};

class cut_list_pages : public testing::TestWithParam<cut_case> {};

TEST_P(cut_list_pages, list_every_strip_and_its_pieces_add_up) {
    const cut_case& c = GetParam();
    const quote_pdf pdf(c.options);
    ASSERT_EQ(page_count(pdf.path()), c.pages);
    // From page 2 to the end, so every page of the cut list is read together.
    const QString text = squeezed_lines(page_text(pdf.path(), 2));
    EXPECT_TRUE(text.contains("裁切表"));
    EXPECT_TRUE(text.contains(QString("共 %1 页").arg(c.pages)));

    const double strip_length = captured_number(text, R"(每条长 (\d+(\.\d)?) 毫米)");
    const double board_width = captured_number(text, R"(地板宽 (\d+(\.\d)?) 毫米)");
    const double board_length = captured_number(text, R"(、长 (\d+(\.\d)?) 毫米)");
    const int count = static_cast<int>(captured_number(text, R"(共 (\d+) 条)"));
    const std::vector<printed_strip> strips = printed_strips(text);
    // Fatal, because the loops below index the printed and computed strips in step.
    ASSERT_EQ(strips.size(), static_cast<std::size_t>(count)) << text.toStdString();

    // Reads the same inputs the case gives the program, then builds the core's own cut list to
    // compare with strip by strip.
    job_state job{};
    readdata(job, c.as_typed);
    const cut_list core = cut_list_of(job, {4000, 4000});
    ASSERT_EQ(core.strips.size(), strips.size());
    // With direction 0 the strips are laid across the room's length, otherwise across its width.
    // Their widths must add up to that span in millimetres.
    const double room_across = (job.direction == 0 ? job.room_length_m : job.room_width_m) * 1000;
    double widths = 0;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const printed_strip& s = strips[i];
        SCOPED_TRACE("strip " + std::to_string(i + 1));
        EXPECT_EQ(s.number, static_cast<int>(i) + 1);
        // Each length is printed to a tenth of a millimetre.
        const double laid =
            s.whole_boards * board_length + s.start_mm.value_or(0) + s.end_mm.value_or(0);
        EXPECT_NEAR(laid, strip_length, 0.1);
        EXPECT_GT(s.width_mm, 0);
        // A ripped last strip may be narrower than a board, but no strip may be wider.
        EXPECT_LE(s.width_mm, board_width);
        widths += s.width_mm;

        const cut_strip& expected = core.strips[i];
        // The core's values are compared within half a tenth, the rounding of one printed decimal.
        // A missing piece must be missing in both.
        EXPECT_NEAR(s.width_mm, expected.width_mm, 0.05);
        EXPECT_EQ(s.whole_boards, expected.whole_boards);
        EXPECT_EQ(s.start_mm.has_value(), expected.start_mm.has_value());
        EXPECT_NEAR(s.start_mm.value_or(0), expected.start_mm.value_or(0), 0.05);
        EXPECT_EQ(s.end_mm.has_value(), expected.end_mm.has_value());
        EXPECT_NEAR(s.end_mm.value_or(0), expected.end_mm.value_or(0), 0.05);
    }
    // Each printed width can be off by up to 0.05 mm, so the allowed error grows with the number
    // of strips.
    EXPECT_NEAR(widths, room_across, 0.05 * static_cast<double>(strips.size()));
}

INSTANTIATE_TEST_SUITE_P(
    quote_pdf, cut_list_pages,
    testing::Values(cut_case{"opening_room_on_one_page", {}, opening, 2},
                    cut_case{"horizontal_third_stagger",
                             {"--direction", "horizontal", "--pattern", "1/3"},
                             typed("95", "910", "6.7", "4.6", "1", true, 3),
                             2},
                    cut_case{"boards_longer_than_the_room",
                             {"--room-length", "3", "--room-width", "1.2", "--board-length", "1500",
                              "--direction", "horizontal"},
                             typed("95", "1500", "3", "1.2", "1", true),
                             2},
                    cut_case{"hall_over_three_cut_list_pages",
                             {"--room-length", "30", "--room-width", "24.5", "--board-width", "120",
                              "--board-length", "900", "--pattern", "1/3"},
                             typed("120", "900", "30", "24.5", "1", false, 3),
                             4}),
    by_name{});

// A room of 1000 m × 1000 m still gives exactly two pages. The second one states the problem
// instead of holding table rows or the whole-boards column header.
TEST(quote_pdf, room_too_large_for_boards_says_so_instead_of_a_list) {
    const quote_pdf pdf({"--room-length", "1000", "--room-width", "1000"});
    ASSERT_EQ(page_count(pdf.path()), 2);
    const QString text = squeezed_lines(page_text(pdf.path(), 2));
    EXPECT_TRUE(text.contains("房间过大")) << text.toStdString();
    EXPECT_TRUE(printed_strips(text).empty());
    EXPECT_FALSE(text.contains("整块数"));
}

// The saving layout's sheet details the very plan --cut-plan json writes:
// its boards, the whole ones laid as they come and the others cut first.
TEST(quote_pdf, saving_layout_lists_the_plans_cut_boards) {
    // The same options go to the JSON run and to the PDF run, so both describe one plan.
    const QStringList options{"--layout", "saving", "--room-length", "4", "--room-width", "3"};
    const program_run plan_run = run_program(QStringList{"--cut-plan", "json"} + options);
    ASSERT_EQ(plan_run.status, 0) << plan_run.err.toStdString();
    const QJsonObject plan = QJsonDocument::fromJson(plan_run.out).object();
    // Pieces are grouped by the board they are cut from, each with its row's width and its own
    // length.
    std::map<int, std::vector<std::pair<double, double>>> pieces; // board: width, length
    for (const QJsonValue& row : plan["rows"].toArray()) {
        for (const QJsonValue& piece : row["pieces"].toArray()) {
            pieces[piece["board"].toInt()].push_back(
                {row["width_mm"].toDouble(), piece["length_mm"].toDouble()});
        }
    }
    const int boards = plan["boards"].toInt();
    // A board counts as whole when it yields exactly one piece of the full default 95 × 910 mm.
    // The comparison is exact, so the JSON must carry these values unrounded.
    const auto whole = std::ranges::count_if(pieces, [](const auto& board) {
        return board.second.size() == 1 && board.second[0] == std::pair{95.0, 910.0};
    });

    const quote_pdf pdf(options);
    EXPECT_TRUE(squeezed_lines(page_text(pdf.path(), 1, 1)).contains("铺设图（省料铺法，竖拼）"));
    const QString list = squeezed_lines(page_text(pdf.path(), 2));
    EXPECT_TRUE(list.contains("逐块预裁")) << list.toStdString();
    EXPECT_TRUE(list.contains(QString("共 %1 块地板：%2 块整块直接铺设，%3 块按下表切割")
                                  .arg(boards)
                                  .arg(whole)
                                  .arg(boards - whole)))
        << list.toStdString();
}

// A job's sheet: the summary first, every room's name and the totals on it;
// then each room's own pages under its name, in the job's order; every page
// numbered through the whole document.
struct job_sheet_case {
    const char* name;
    QByteArray rooms_csv;
    QStringList options;
    QStringList summary_said; // on the summary's pages
    int summary_pages;
};

// Makes a header and count rooms, each 2 m wide with a length of 2.1 to 2.9 m. Every tenth room is
// 2.0 m. For example, room 12 is 2.2 m long.
QByteArray many_rooms(int count) {
    QByteArray csv = "name,room_length,room_width\n";
    for (int i = 1; i <= count; ++i) {
        csv += QString("房间%1号,2.%2,2\n").arg(i).arg(i % 10).toUtf8();
    }
    return csv;
}

class job_sheet : public testing::TestWithParam<job_sheet_case> {};

TEST_P(job_sheet, summary_then_each_rooms_pages_under_its_name_numbered_throughout) {
    const job_sheet_case& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString csv = folder.filePath("rooms.csv");
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.rooms_csv);
    }
    const QString pdf = folder.filePath("job.pdf");
    const program_run run = run_program(QStringList{"--job", csv, "--pdf", pdf} + c.options);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QStringList names;
    // Room names are the first field of each non-empty line after the header, in file order, which
    // is the order the rooms' pages must follow.
    for (const QString& line : QString::fromUtf8(c.rooms_csv).split('\n').mid(1)) {
        if (!line.isEmpty()) {
            names << line.section(',', 0, 0);
        }
    }

    // The bill says what the job's figures say, size by size.
    const program_run table = run_program(QStringList{"--job", csv, "--table", "json"} + c.options);
    ASSERT_EQ(table.status, 0) << table.err.toStdString();
    const QJsonObject totals = QJsonDocument::fromJson(table.out).object()["totals"].toObject();
    QStringList bought;
    for (const QJsonValue& size : totals["by_board"].toArray()) {
        QString line =
            QString("%1 %2").arg(size["boards"].toInteger()).arg(size["boards_bought"].toInteger());
        if (!size["packs"].isNull()) {
            line +=
                QString(" %1 %2").arg(size["packs"].toInteger()).arg(size["left_over"].toInteger());
        }
        bought << line;
    }
    if (!totals["cost"].isNull()) {
        bought << QString::number(totals["cost"].toDouble(), 'f', 2);
    }

    const int pages = page_count(pdf);
    const QString summary = squeezed_lines(page_text(pdf, 1, c.summary_pages));
    EXPECT_TRUE(summary.contains("全屋地板用量报价单")) << summary.toStdString();
    for (const QString& said : c.summary_said + bought + names + QStringList{"合计", "总计"}) {
        EXPECT_TRUE(summary.contains(said))
            << summary.toStdString() << "\nlacks " << said.toStdString();
    }
    // The summary must name the page where the rooms' sheets begin, one after its last page.
    EXPECT_TRUE(
        summary.contains(QString("各房间的铺设图和裁切表自第 %1 页起").arg(c.summary_pages + 1)));
    // Page after page: its number, and past the summary the room it belongs to.
    int room = 0;
    int room_pages = 0;
    // Every page, summary included, carries its number out of the whole document's total.
    for (int k = 1; k <= pages; ++k) {
        const QString text = squeezed_lines(page_text(pdf, k, k));
        EXPECT_TRUE(text.contains(QString("第 %1 页，共 %2 页").arg(k).arg(pages))) << "page " << k;
        if (k <= c.summary_pages) {
            // Summary pages must carry no room heading.
            EXPECT_FALSE(text.contains("房间 1/")) << "page " << k;
            continue;
        }
        // A room page's first text line is its heading: room number, room count and name.
        const QString heading = text.trimmed().section('\n', 0, 0);
        const auto headed = [&](int r) {
            return heading == QString("房间 %1/%2：%3").arg(r + 1).arg(names.size()).arg(names[r]);
        };
        // The walk moves to the next room only once the current room has at least one page and the
        // next room's heading appears. Each room must have had at least two pages, a plan and a
        // cut list, by the time it is left.
        if (room_pages > 0 && room + 1 < names.size() && headed(room + 1)) {
            EXPECT_GE(room_pages, 2) << names[room].toStdString() << ": plan and cut list";
            ++room;
            room_pages = 0;
        }
        ASSERT_TRUE(headed(room)) << "page " << k << " is headed " << heading.toStdString();
        // A room's sheet opens with its own first page.
        EXPECT_EQ(text.contains("地板用量报价单"), room_pages == 0) << "page " << k;
        ++room_pages;
    }
    // Reaching the last room means that every room in the CSV had pages, in order.
    EXPECT_EQ(room, names.size() - 1) << "not every room has its pages";
}

INSTANTIATE_TEST_SUITE_P(
    quote_pdf, job_sheet,
    testing::Values(
        // job_test.cpp's rooms, one of them bought by its saving layout.
        job_sheet_case{"three_rooms_in_packs",
                       "name,room_length,room_width,layout\n主卧,2.5,2.4,drawn\n"
                       "次卧,2.4,1.9,saving\n书房,2.3,1.5,drawn\n",
                       {"--pack-size", "10", "--price", "120", "--job-name", "幸福里 3 号楼"},
                       {"客户/工程：幸福里 3 号楼", "每包 10 块", "竖拼 省料铺法", "份额(元)"},
                       1},
        job_sheet_case{"summary_over_two_pages", many_rooms(45), {}, {"购买块数"}, 2}),
    by_name{});

// The row marked and priced on page 1 is the layout whose plan the sheet
// prints, and it buys what that plan needs with the spare: never the drawn
// estimate beside a saving plan, nor a plan without its spare.
struct marked_case {
    const char* name;
    QStringList options;
    // Must match the start of the marked line right after the marker and a space.
    const char* marked;  // the caption of the marked row
    const char* planned; // how the plan's caption begins
};

class marked_row : public testing::TestWithParam<marked_case> {};

TEST_P(marked_row, is_the_layout_detailed) {
    const marked_case& c = GetParam();
    const QStringList terms{"--pack-size", "20", "--spare", "5", "--price", "120"};
    const quote_pdf pdf(c.options + terms);
    const QString page = squeezed_lines(page_text(pdf.path(), 1, 1));
    QString marked;
    for (const QString& line : page.split('\n')) {
        // If several lines start with the marker, the last one on the page is kept.
        if (line.trimmed().startsWith("●")) {
            marked = line.trimmed();
        }
    }
    ASSERT_TRUE(marked.startsWith(QString("● ") + c.marked)) << page.toStdString();
    EXPECT_TRUE(page.contains(QString("铺设图（") + c.planned)) << page.toStdString();
    // Its boards bought are the plan's need with 5 % spare, in packs of 20.
    const program_run table = run_program(QStringList{"--table", "json"} + c.options + terms);
    ASSERT_EQ(table.status, 0) << table.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(table.out).object();
    // Checks the row the JSON names as chosen. Its need is the larger of the plan's need and the
    // board count, and the purchase adds 5 % and rounds up to whole packs of 20. For example, 361
    // gives ceil(379.05) = 380, which is 19 packs, or 380 boards.
    for (const QJsonValue& row : json["patterns"].toArray()) {
        if (row["pattern"] == json["chosen"]) {
            const double need = std::max(row["plan_need"].toDouble(), row["board_count"].toDouble());
            EXPECT_EQ(row["boards_bought"].toDouble(), std::ceil(std::ceil(need * 1.05) / 20) * 20);
            // The marked line on page 1 must show that same purchase.
            EXPECT_TRUE(marked.contains(QString::number(row["boards_bought"].toInteger())))
                << marked.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    quote_pdf, marked_row,
    testing::Values(
        marked_case{"saving_layout_marks_its_own_row",
                    {"--room-length", "5.2", "--room-width", "3.8", "--board-length", "600",
                     "--direction", "horizontal", "--layout", "saving"},
                    "省料铺法",
                    "省料铺法，横拼"},
        marked_case{"a_small_bathroom_keeps_its_spare",
                    {"--room-length", "2.4", "--room-width", "1.9", "--layout", "saving"},
                    "省料铺法",
                    "省料铺法，竖拼"},
        marked_case{"drawn_layout_marks_its_pattern",
                    {"--room-length", "5.2", "--room-width", "3.8", "--pattern", "1/3"},
                    "1/3 错缝",
                    "竖拼，1/3 错缝"}),
    by_name{});

// Every word on the summary's pages lies inside the page's margins, and the
// table's words are set at 9 points or more, whatever the rooms are called.
class summary_inside_the_page : public testing::TestWithParam<int> {};

TEST_P(summary_inside_the_page, for_names_of_any_length) {
    const int characters = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The characters per name go from 1 to 100, long enough to force wrapping in the summary's
    // table.
    const QString name = QString("客").repeated(characters);
    const QString csv = folder.filePath("rooms.csv");
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The third name has the same length as the first but starts with another character, so
        // both are found by their first character.
        file.write(("name,room_length,room_width,layout\n" + name +
                    ",5.2,4.1,drawn\n卫生间,2.4,1.9,saving\n二" + name.mid(1) + ",3.3,1.4,drawn\n")
                       .toUtf8());
    }
    const QString pdf = folder.filePath("job.pdf");
    const program_run run = run_program(
        {"--job", csv, "--pack-size", "20", "--spare", "5", "--price", "120", "--pdf", pdf});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString boxes = output_of("pdftotext", {"-f", "1", "-l", "1", "-bbox", pdf, "-"});
    const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    // 15 mm is 42.52 points. One point is taken off so rounding does not fail a word set right on
    // the margin. The page is A4, 595 × 842 points.
    const double margin = 15 / 25.4 * 72 - 1; // points, a point to spare for rounding
    int words = 0;
    int name_parts = 0;
    for (const auto& match : word.globalMatch(boxes)) {
        ++words;
        const double x0 = match.captured(1).toDouble();
        const double y0 = match.captured(2).toDouble();
        const double x1 = match.captured(3).toDouble();
        const double y1 = match.captured(4).toDouble();
        const QString text = match.captured(5);
        EXPECT_GE(x0, margin) << text.toStdString();
        EXPECT_LE(x1, 595 - margin) << text.toStdString();
        EXPECT_GE(y0, margin) << text.toStdString();
        EXPECT_LE(y1, 842 - margin) << text.toStdString();
        if (text.startsWith("客") || text.startsWith("二")) {
            ++name_parts;
            // pdftotext's box is the font's height: 1.047 times its size in the Song face.
            EXPECT_GE(y1 - y0, 9 * 1.04) << text.toStdString() << " is set smaller than 9 points";
        }
    }
    // More than 40 words shows the page was read at all, and at least two name parts show both
    // long names were found.
    EXPECT_GT(words, 40);
    EXPECT_GE(name_parts, 2);
}

INSTANTIATE_TEST_SUITE_P(quote_pdf, summary_inside_the_page, testing::Values(1, 10, 18, 100));

// A rule no layout of the room can keep is named on the sheet, not dropped
// in silence: joints 500 mm apart cannot hold with boards of 910 mm.
TEST(quote_pdf, saving_layout_names_the_rule_it_could_not_keep) {
    // The program must still write the sheet when the rule cannot be kept, and the sheet must name
    // the joint distance.
    const quote_pdf pdf({"--layout", "saving", "--min-offset", "500"});
    const QString page = squeezed_lines(page_text(pdf.path(), 1, 1));
    EXPECT_TRUE(page.contains("此房间无法满足：错缝距离")) << page.toStdString();
}

} // namespace

int main(int argc, char** argv) {
    // The application object exists before any test runs and lasts through all of them, for the Qt
    // classes the helpers use.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
