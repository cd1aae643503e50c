// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Room outlines: reading the text, a table of refused outlines each naming
// what is wrong and where, the L preset and the table of walls giving the
// outline typed as corners, and the figures of an outline room, exact also
// where the gap closes a narrow part.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "core/outline.h"
#include "named_rows.h"

namespace {

// The L of a 6.7 × 4.6 m flat, a 3 × 2 m notch cut from its corner at x 0, y 4.6.
constexpr const char* flat_l = "0,0 6.7,0 6.7,4.6 3,4.6 3,2.6 0,2.6";

outline read_good(std::string_view text) {
    const auto read = read_outline(text);
    if (const auto* refusal = std::get_if<outline_refusal>(&read)) {
        ADD_FAILURE() << text << ": " << refusal->english;
        return {};
    }
    return std::get<outline>(read);
}

TEST(outline_text, reads_corners_and_writes_them_back_without_the_locale) {
    const outline l = read_good(flat_l);
    ASSERT_EQ(l.corners.size(), 6u);
    EXPECT_EQ(l.corners[4], (corner{3, 2.6}));
    EXPECT_EQ(outline_text(l), flat_l);
    // Full-width digits, points, commas and blanks from a Chinese input method,
    // a plus sign, extra blanks and the first corner repeated at the end.
    EXPECT_EQ(read_good("０，０　６．７,0  +6.7,4.6 3,4.6\t3,2.6 0,2.6 0,0"), l);
    // The writer keeps micrometres and drops what sums of metres leave over.
    const outline summed{{{0, 0}, {6.7 - 3.7, 0}, {3, 0.1 + 0.2}, {0, 0.3}}};
    EXPECT_EQ(outline_text(summed), "0,0 3,0 3,0.3 0,0.3");
}

TEST(outline_text, measures_area_perimeter_and_box) {
    const outline l = read_good(flat_l);
    EXPECT_NEAR(outline_area_m2(l), 6.7 * 4.6 - 3 * 2, 1e-12);
    EXPECT_NEAR(outline_perimeter_m(l), 2 * (6.7 + 4.6), 1e-12);
    const box_m box = bounding_box(l);
    EXPECT_EQ((std::array{box.x0, box.y0, box.x1, box.y1}), (std::array{0.0, 0.0, 6.7, 4.6}));
    // Either way round, anywhere on the plane.
    EXPECT_NEAR(outline_area_m2(read_good("-1,-1 -1,3 2,3 2,-1")), 12, 1e-12);
}

struct refused_case {
    const char* name;
    std::string text;
    outline_fault fault;
    const char* english; // part of the English reason
    const char* chinese; // part of the Chinese reason
};

// A staircase of n corners (n even): m = n/2 - 1 steps of 2 by 1 m.
std::string corners_round(int n) {
    const int m = n / 2 - 1;
    std::string text = "0,0";
    const auto point = [&text](int along, int across) {
        text += ' ';
        text += std::to_string(along);
        text += ',';
        text += std::to_string(across);
    };
    point(2 * m, 0);
    for (int j = 1; j <= m; ++j) {
        point(2 * (m - j + 1), j);
        point(2 * (m - j), j);
    }
    return text;
}

class refused_outline : public testing::TestWithParam<refused_case> {};

TEST_P(refused_outline, names_what_is_wrong_and_where) {
    const refused_case& c = GetParam();
    const auto read = read_outline(c.text);
    const auto* refusal = std::get_if<outline_refusal>(&read);
    ASSERT_NE(refusal, nullptr) << c.text;
    EXPECT_EQ(refusal->fault, c.fault) << refusal->english;
    EXPECT_NE(refusal->english.find(c.english), std::string::npos) << refusal->english;
    EXPECT_NE(refusal->chinese.find(c.chinese), std::string::npos) << refusal->chinese;
}

INSTANTIATE_TEST_SUITE_P(
    outline, refused_outline,
    testing::Values(
        refused_case{"not_a_number", "0,0 6,0 x,4 0,4", outline_fault::not_numbers,
                     "corner 3 \"x,4\"", "第 3 个角“x,4”"},
        refused_case{"one_number", "0,0 6 6,4 0,4", outline_fault::not_numbers, "corner 2",
                     "第 2 个角"},
        refused_case{"a_number_with_words", "0,0 6m,0 6,4 0,4", outline_fault::not_numbers,
                     "corner 2", "第 2 个角"},
        refused_case{"empty", "", outline_fault::corner_count, "this one 0", "现有 0 个"},
        refused_case{"three_corners", "0,0 1,0 1,1", outline_fault::corner_count, "this one 3",
                     "现有 3 个"},
        refused_case{"a_hundred_and_two_corners", corners_round(102), outline_fault::corner_count,
                     "this one 102", "现有 102 个"},
        refused_case{"larger_than_a_hall", "0,0 300,0 300,4 0,4", outline_fault::too_large,
                     "300 m long", "长（x） 300 米"},
        refused_case{"not_closed", "0,0 6,0 6,4 1,4 1,3 0.5,3", outline_fault::not_closed,
                     "last corner (0.5,3) does not meet the first (0,0)", "轮廓未闭合"},
        refused_case{"aslant", "0,0 6,0 5,4 0,4", outline_fault::not_along_an_axis,
                     "wall 2 (corner 2 to 3)", "第 2 面墙"},
        refused_case{"two_walls_in_one_line", "0,0 3,0 6,0 6,4 0,4",
                     outline_fault::not_right_angled, "walls 1 and 2", "第 1 面墙与第 2 面墙"},
        refused_case{"turning_back", "0,0 6,0 6,4 0,4 0,5", outline_fault::not_right_angled,
                     "walls 4 and 5", "第 4 面墙与第 5 面墙"},
        refused_case{"odd_count_closes_in_line", "0,0 6,0 6,4 3,4 3,2", outline_fault::not_closed,
                     "last corner (3,2)", "最后一个角"},
        refused_case{"a_wall_of_30_mm", "0,0 6,0 6,0.03 0,0.03", outline_fault::wall_too_short,
                     "wall 2 is 30 mm long, shorter than 50 mm", "第 2 面墙长 30 毫米"},
        refused_case{"a_corner_twice", "0,0 6,0 6,0 6,4 0,4", outline_fault::wall_too_short,
                     "wall 2 is 0 mm", "第 2 面墙长 0 毫米"},
        refused_case{"walls_crossing", "0,0 4,0 4,2 2,2 2,-1 1,-1 1,3 0,3",
                     outline_fault::walls_cross, "walls 1 and 4 cross", "第 1 面墙与第 4 面墙"},
        refused_case{"corners_touching", "0,0 2,0 2,2 4,2 4,4 2,4 2,2 0,2",
                     outline_fault::walls_cross, "walls 2 and 6", "第 2 面墙与第 6 面墙"},
        refused_case{"a_wall_along_another", "0,0 4,0 4,1 2,1 2,0 1,0 1,2 0,2",
                     outline_fault::walls_cross, "walls 1 and 4", "相交或相碰"}),
    by_name{});

TEST(outline_text, takes_a_hundred_corners_and_walls_of_exactly_50_mm) {
    EXPECT_EQ(read_good(corners_round(100)).corners.size(), 100u);
    // 3.05 - 3 is a little under 0.05 in binary.
    EXPECT_EQ(read_good("0,0 3.05,0 3.05,1 3,1 3,2 0,2").corners.size(), 6u);
}

TEST(l_preset, gives_the_outline_typed_as_corners_from_each_corner) {
    const std::pair<box_corner, const char*> cases[] = {
        {box_corner::low_x_high_y, flat_l},
        {box_corner::low_x_low_y, "0,2 3,2 3,0 6.7,0 6.7,4.6 0,4.6"},
        {box_corner::high_x_low_y, "0,0 3.7,0 3.7,2 6.7,2 6.7,4.6 0,4.6"},
        {box_corner::high_x_high_y, "0,0 6.7,0 6.7,2.6 3.7,2.6 3.7,4.6 0,4.6"},
    };
    for (const auto& [notched, text] : cases) {
        const auto made = l_outline({6.7, 4.6, 3, 2, notched});
        ASSERT_TRUE(std::holds_alternative<outline>(made)) << text;
        const outline l = std::get<outline>(made);
        EXPECT_EQ(l, read_good(text));
        const outline_figures preset = figures_of(l, 0.01, 2, 1);
        const outline_figures typed = figures_of(read_good(text), 0.01, 2, 1);
        EXPECT_EQ(preset.floor_area_m2, typed.floor_area_m2) << text;
        EXPECT_EQ(preset.trim_m, typed.trim_m) << text;
        EXPECT_EQ(preset.sheets, typed.sheets) << text;
    }
}

TEST(l_preset, refuses_a_notch_that_leaves_no_l) {
    for (const l_preset& p : {l_preset{6.7, 4.6, 6.7, 2, box_corner::low_x_low_y},
                              l_preset{6.7, 4.6, 3, 4.57, box_corner::high_x_low_y},
                              l_preset{6.7, 4.6, 0.04, 2, box_corner::low_x_high_y},
                              l_preset{6.7, 4.6, 3, 0, box_corner::high_x_high_y}}) {
        const auto made = l_outline(p);
        const auto* refusal = std::get_if<outline_refusal>(&made);
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->fault, outline_fault::bad_notch);
        EXPECT_NE(refusal->chinese.find("缺角"), std::string::npos);
    }
}

TEST(outline_walls, table_and_back_closing_by_the_last_wall) {
    const outline l = read_good(flat_l);
    const std::vector<wall> walls = walls_of(l);
    const std::vector<wall> expected{
        {wall_direction::plus_x, 6.7},  {wall_direction::plus_y, 4.6},
        {wall_direction::minus_x, 3.7}, {wall_direction::minus_y, 2},
        {wall_direction::minus_x, 3},   {wall_direction::minus_y, 2.6}};
    ASSERT_EQ(walls.size(), expected.size());
    for (std::size_t k = 0; k < walls.size(); ++k) {
        EXPECT_EQ(walls[k].direction, expected[k].direction) << "wall " << k + 1;
        EXPECT_NEAR(walls[k].length_m, expected[k].length_m, 1e-12) << "wall " << k + 1;
    }
    // Lengths as typed into the table meet the typed corners exactly.
    EXPECT_EQ(outline_of_walls({0, 0}, std::span(expected).first(5)), l);
    EXPECT_EQ(outline_of_walls(l.corners[0], std::span(walls).first(5)), l);
}

// Moving a wall moves the corners it joins; a wall's length typed moves the
// wall after it, the last wall's the first.
TEST(outline_walls, moved_and_lengthened_in_place) {
    const outline l = read_good(flat_l);
    EXPECT_EQ(moved_wall(l, 1, 7.2), read_good("0,0 7.2,0 7.2,4.6 3,4.6 3,2.6 0,2.6"));
    EXPECT_EQ(moved_wall(l, 3, 2.5), read_good("0,0 6.7,0 6.7,4.6 2.5,4.6 2.5,2.6 0,2.6"));
    EXPECT_EQ(with_wall_length(l, 0, 7), read_good("0,0 7,0 7,4.6 3,4.6 3,2.6 0,2.6"));
    EXPECT_EQ(with_wall_length(l, 2, 3.2), read_good("0,0 6.7,0 6.7,4.6 3.5,4.6 3.5,2.6 0,2.6"));
    EXPECT_EQ(with_wall_length(l, 5, 2.9), read_good("0,-0.3 6.7,-0.3 6.7,4.6 3,4.6 3,2.6 0,2.6"));
}

struct figures_case {
    const char* name;
    std::string text;
    double gap_m;
    double floor_area_m2;
};

class outline_figures_of : public testing::TestWithParam<figures_case> {};

TEST_P(outline_figures_of, floor_less_the_gap_at_every_wall) {
    const figures_case& c = GetParam();
    const outline shape = read_good(c.text);
    EXPECT_NEAR(figures_of(shape, c.gap_m, 0, 1).floor_area_m2, c.floor_area_m2, 1e-9);
}

// A - gap·P + 4·gap² for the flat's L, and where the formula no longer holds:
// an alcove 60 mm wide vanishes in a 50 mm gap, a 15 mm neck closes in 10 mm.
INSTANTIATE_TEST_SUITE_P(
    outline, outline_figures_of,
    testing::Values(
        figures_case{"l_without_gap", flat_l, 0, 24.82},
        figures_case{"l_gap_10_mm", flat_l, 0.01, 24.82 - 0.01 * 22.6 + 4 * 0.01 * 0.01},
        figures_case{"l_gap_50_mm", flat_l, 0.05, 24.82 - 0.05 * 22.6 + 4 * 0.05 * 0.05},
        figures_case{"u_gap_10_mm", "0,0 6,0 6,5 4.5,5 4.5,2 1.5,2 1.5,5 0,5", 0.01,
                     21 - 0.01 * 28 + 4 * 0.01 * 0.01},
        figures_case{"alcove_vanishes", "0,0 4,0 4,1 4.5,1 4.5,1.06 4,1.06 4,3 0,3", 0.05,
                     3.9 * 2.9},
        figures_case{"neck_closes", "0,0 2,0 2,0.99 3,0.99 3,0 5,0 5,2 3,2 3,1.005 2,1.005 2,2 0,2",
                     0.01, 2 * 1.98 * 1.98}),
    by_name{});

TEST(outline_figures, trim_and_sheets_as_the_window_counts_them) {
    const outline l = read_good(flat_l);
    const outline_figures random = figures_of(l, 0.005, 2, 1);
    EXPECT_NEAR(random.trim_m, 22.6 - 1.5, 1e-12);
    const double net = 24.82 - 0.005 * 22.6 + 4 * 0.005 * 0.005;
    EXPECT_NEAR(random.floor_area_m2, net, 1e-12);
    EXPECT_EQ(random.sheets, std::nearbyint(net / 1.22 / 2.44 + 0.49)); // 8.29 + 0.49: 9
    EXPECT_EQ(figures_of(l, 0.005, 2, 3).sheets, 8);                    // 8.29 + 0.2
    EXPECT_EQ(figures_of(l, 0.005, 100, 1).trim_m, 0);                  // more doors than walls
}

} // namespace
