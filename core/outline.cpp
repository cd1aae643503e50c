// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "core/outline.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/estimate.h"
#include "core/job_state.h"

namespace {

// Shortest text of x rounded to 1/per of its unit, "-0" written "0".
std::string rounded(double x, double per) {
    // Rounds to the nearest multiple of 1/per, so per 1e6 keeps micrometres and per 10 keeps
    // tenths: rounded(6.7000004, 1e6) gives 6.7.
    double r = std::round(x * per) / per;
    // A negative zero compares equal to 0, so a tiny negative value that rounds to -0 is written
    // as plain 0.
    if (r == 0) {
        r = 0;
    }
    char text[64];
    // With no format given, to_chars writes the shortest text that reads back to the same double,
    // so 6.7 becomes "6.7" and 3.0 becomes "3".
    const auto end = std::to_chars(text, text + sizeof text, r).ptr;
    return {text, end};
}

std::string millimetres(double x_m) {
    // Metres become millimetres kept to the tenth: 0.0499 m gives "49.9".
    return rounded(x_m * 1000, 10);
}

// Corners worked out from typed lengths, to the micrometre the text keeps, so
// that 6.7 - 3.7 meets a typed 3 exactly.
corner snapped(corner c) {
    // A difference of typed lengths that comes out one unit off in the last place rounds back to
    // the typed value.
    return {std::round(c.x * 1e6) / 1e6, std::round(c.y * 1e6) / 1e6};
}

std::string count(std::size_t n) {
    return std::to_string(n);
}

outline_refusal refused(outline_fault fault, std::string english, std::string chinese) {
    return {fault, std::move(english), std::move(chinese)};
}

// The text with full-width commas as ASCII ones, then as val_number reads
// numbers typed by a Chinese input method.
std::string plain_text(std::string_view text) {
    // Copies the text byte by byte and swaps only that exact three-byte sequence for a comma, so
    // every other byte, including other multibyte characters, passes unchanged to
    // halfwidth_number_text.
    std::string out;
    constexpr std::string_view full_width_comma = "\xEF\xBC\x8C";
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i, full_width_comma.size()) == full_width_comma) {
            out += ',';
            i += full_width_comma.size();
        } else {
            out += text[i++];
        }
    }
    return halfwidth_number_text(out);
}

std::optional<double> number_of(std::string_view text) {
    // from_chars does not take a leading '+', so one is stripped here: "+3" reads as 3, but "++3"
    // still fails.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Refused when the text is empty, when anything follows the number ("3m", "3,4"), or when
    // from_chars read inf or nan, which it takes as text.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() ||
        !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

std::optional<corner> corner_of(std::string_view token) {
    // Splits at the first comma: "6.7,0" gives x 6.7 and y 0, while "1,2,3" leaves "2,3" for y,
    // which number_of refuses.
    const std::size_t comma = token.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<double> x = number_of(token.substr(0, comma));
    const std::optional<double> y = number_of(token.substr(comma + 1));
    if (!x || !y) {
        return std::nullopt;
    }
    return corner{*x, *y};
}

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string wall_name_en(std::size_t k) {
    // Walls are indexed from 0 but named from 1 in refusals, so wall k joins corners k+1 and k+2
    // as the texts count them.
    return "wall " + count(k + 1);
}

std::string wall_name_zh(std::size_t k) {
    return "第 " + count(k + 1) + " 面墙";
}

const corner& at(const outline& shape, std::size_t k) {
    // Wraps k round the list, so wall n-1 runs from the last corner back to the first; the corners
    // must not be empty, as k % 0 is undefined.
    return shape.corners[k % shape.corners.size()];
}

double wall_length(const corner& a, const corner& b) {
    // For a wall along an axis one term is zero, so this is its true length; every check after
    // axis_problem relies on that.
    return std::abs(b.x - a.x) + std::abs(b.y - a.y);
}

bool along_x(const corner& a, const corner& b) {
    // Equal y means the wall runs along x; a zero-length wall (a == b) also counts as along x,
    // which is why angle_problem skips such walls.
    return a.y == b.y;
}

// Two walls, as closed segments along the axes, share a point.
bool meet(const corner& a, const corner& b, const corner& c, const corner& d) {
    // Tests whether the two walls' ranges overlap on both axes; for segments along the axes this
    // means they share a point, and an end that only touches counts.
    return std::max(std::min(a.x, b.x), std::min(c.x, d.x)) <=
               std::min(std::max(a.x, b.x), std::max(c.x, d.x)) &&
           std::max(std::min(a.y, b.y), std::min(c.y, d.y)) <=
               std::min(std::max(a.y, b.y), std::max(c.y, d.y));
}

std::optional<outline_refusal> count_problem(std::size_t n) {
    if (n >= min_outline_corners && n <= max_outline_corners) {
        return std::nullopt;
    }
    return refused(outline_fault::corner_count,
                   "an outline has 4 to 100 corners, this one " + count(n),
                   "轮廓须有 4 到 100 个角，现有 " + count(n) + " 个");
}

std::optional<outline_refusal> size_problem(const outline& shape) {
    // Example: corners spanning x from 0 to 120 give an extent of 120, above 100, so the outline
    // is refused as too long before its width is looked at.
    const box_m box = bounding_box(shape);
    struct side {
        double extent;
        const char* english;
        const char* chinese;
    };
    for (const side& s : {side{box.x1 - box.x0, "long (x)", "长（x）"},
                          side{box.y1 - box.y0, "wide (y)", "宽（y）"}}) {
        if (s.extent > max_outline_side_m) {
            return refused(outline_fault::too_large,
                           "the outline is " + metres_text(s.extent) + " m " + s.english +
                               ", more than " + metres_text(max_outline_side_m) + " m",
                           std::string("轮廓") + s.chinese + " " + metres_text(s.extent) +
                               " 米，超过 " + metres_text(max_outline_side_m) + " 米");
        }
    }
    return std::nullopt;
}

std::optional<outline_refusal> axis_problem(const outline& shape) {
    const std::size_t n = shape.corners.size();
    for (std::size_t k = 0; k < n; ++k) {
        const corner& a = at(shape, k);
        const corner& b = at(shape, k + 1);
        if (a.x == b.x || a.y == b.y) {
            continue;
        }
        // Only the closing wall is reported as not_closed: in 0,0 4,0 4,3 1,3 the wall from 1,3
        // back to 0,0 is aslant, so the outline reads as open rather than as having a slanted
        // wall.
        if (k + 1 == n) {
            return refused(outline_fault::not_closed,
                           "not closed: the last corner (" + metres_text(a.x) + "," +
                               metres_text(a.y) + ") does not meet the first (" + metres_text(b.x) +
                               "," + metres_text(b.y) + ") along an axis",
                           "轮廓未闭合：最后一个角（" + metres_text(a.x) + "," + metres_text(a.y) +
                               "）与第一个角（" + metres_text(b.x) + "," + metres_text(b.y) +
                               "）不在同一条轴线上");
        }
        return refused(outline_fault::not_along_an_axis,
                       wall_name_en(k) + " (corner " + count(k + 1) + " to " + count(k + 2) +
                           ") runs aslant, not along x or y",
                       wall_name_zh(k) + "（第 " + count(k + 1) + " 到第 " + count(k + 2) +
                           " 个角）是斜的，不沿 x 或 y 方向");
    }
    return std::nullopt;
}

std::optional<outline_refusal> angle_problem(const outline& shape) {
    const std::size_t n = shape.corners.size();
    for (std::size_t k = 0; k < n; ++k) {
        const corner& a = at(shape, k);
        const corner& b = at(shape, k + 1);
        const corner& c = at(shape, k + 2);
        // Walls k and k+1 meet at the corner at index k+1. If both run along x, or both along y,
        // there is no turn there, whether they continue straight or double back. Zero-length walls
        // have no direction, so they are skipped and left to length_problem.
        if (a == b || b == c || along_x(a, b) != along_x(b, c)) {
            continue;
        }
        // For k = n-1 the pair is the last wall and wall 0, reported as walls n and 1 meeting at
        // corner 1.
        const std::size_t next = (k + 1) % n;
        return refused(outline_fault::not_right_angled,
                       "walls " + count(k + 1) + " and " + count(next + 1) +
                           " are not at right angles: they lie in one line at corner " +
                           count(next + 1),
                       "第 " + count(k + 1) + " 面墙与第 " + count(next + 1) +
                           " 面墙不成直角：在第 " + count(next + 1) + " 个角处连成一条直线");
    }
    return std::nullopt;
}

std::optional<outline_refusal> length_problem(const outline& shape) {
    for (std::size_t k = 0; k < shape.corners.size(); ++k) {
        const double length = wall_length(at(shape, k), at(shape, k + 1));
        // The tolerance lets a wall computed a hair under 0.05 m pass; a wall of 0.03 m reads "30
        // mm long, shorter than 50 mm".
        if (length < min_wall_m - outline_tolerance_m) {
            return refused(outline_fault::wall_too_short,
                           wall_name_en(k) + " is " + millimetres(length) +
                               " mm long, shorter than " + millimetres(min_wall_m) + " mm",
                           wall_name_zh(k) + "长 " + millimetres(length) + " 毫米，短于 " +
                               millimetres(min_wall_m) + " 毫米");
        }
    }
    return std::nullopt;
}

std::optional<outline_refusal> crossing_problem(const outline& shape) {
    const std::size_t n = shape.corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Walls next to each other meet at their corner only, once at right angles.
        for (std::size_t j = i + 2; j < n; ++j) {
            // Wall 0 and wall n-1 are also neighbours, sharing the first corner through the wrap,
            // so that pair is skipped too. Every other pair, 4850 of them for 100 corners, must
            // not even touch.
            if (i == 0 && j + 1 == n) {
                continue;
            }
            if (meet(at(shape, i), at(shape, i + 1), at(shape, j), at(shape, j + 1))) {
                return refused(outline_fault::walls_cross,
                               "walls " + count(i + 1) + " and " + count(j + 1) + " cross or touch",
                               "第 " + count(i + 1) + " 面墙与第 " + count(j + 1) +
                                   " 面墙相交或相碰");
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::variant<outline, outline_refusal> read_outline(std::string_view text) {
    // The text is normalised before the scan, so tokens are split on ASCII blanks alone.
    const std::string plain = plain_text(text);
    outline shape;
    std::size_t i = 0;
    while (true) {
        // Skips a run of blanks, so any spacing or line breaks between corners act as one
        // separator, and trailing blanks end the loop.
        while (i < plain.size() && blank(plain[i])) {
            ++i;
        }
        if (i == plain.size()) {
            break;
        }
        const std::size_t from = i;
        while (i < plain.size() && !blank(plain[i])) {
            ++i;
        }
        const std::string_view token(plain.data() + from, i - from);
        const std::optional<corner> c = corner_of(token);
        if (!c) {
            // The bad token is numbered as the next corner, counting from 1: in "0,0 4;0" it is
            // corner 2.
            const std::string k = count(shape.corners.size() + 1);
            return refused(outline_fault::not_numbers,
                           "corner " + k + " \"" + std::string(token) + "\" is not two numbers x,y",
                           "第 " + k + " 个角“" + std::string(token) + "”不是两个数 x,y");
        }
        shape.corners.push_back(*c);
    }
    // Only one repeated closing corner is dropped: "0,0 4,0 4,3 0,3 0,0" keeps four corners. A
    // lone corner is kept so that count_problem can report it.
    if (shape.corners.size() > 1 && shape.corners.front() == shape.corners.back()) {
        shape.corners.pop_back();
    }
    // A parsed outline can still be refused for its shape, so any outline returned here has passed
    // every check.
    if (std::optional<outline_refusal> problem = check_outline(shape)) {
        return *problem;
    }
    return shape;
}

std::optional<outline_refusal> check_outline(const outline& shape) {
    // The count is checked first and the other checks follow in outline_fault's order. The first
    // problem found is returned, so a shape with several faults is reported only for the earliest.
    if (auto problem = count_problem(shape.corners.size())) {
        return problem;
    }
    for (const auto& check :
         {size_problem, axis_problem, angle_problem, length_problem, crossing_problem}) {
        if (auto problem = check(shape)) {
            return problem;
        }
    }
    return std::nullopt;
}

std::string metres_text(double metres) {
    // Rounds to micrometres: 6.7000004 gives "6.7", and -0.0000001 gives "0".
    return rounded(metres, 1e6);
}

std::optional<double> read_number(std::string_view text) {
    const std::string plain = plain_text(text);
    std::string_view number = plain;
    // Blanks round the number are trimmed, but number_of still refuses anything inside it: " 6.7 "
    // gives 6.7, while "6 .7" gives nothing.
    while (!number.empty() && blank(number.front())) {
        number.remove_prefix(1);
    }
    while (!number.empty() && blank(number.back())) {
        number.remove_suffix(1);
    }
    return number_of(number);
}

std::string outline_text(const outline& shape) {
    std::string text;
    // Writes what read_outline reads back, each corner to the micrometre, so the text and the
    // corners round-trip.
    for (const corner& c : shape.corners) {
        if (!text.empty()) {
            text += ' ';
        }
        text += metres_text(c.x);
        text += ',';
        text += metres_text(c.y);
    }
    return text;
}

double outline_area_m2(const outline& shape) {
    double twice = 0;
    // Shoelace sum over every wall, including the closing one. For 0,0 4,0 4,3 0,3 the terms are
    // 0, 12, 12 and 0, giving 24 and an area of 12. The absolute value gives the same area
    // whichever way the corners wind.
    for (std::size_t k = 0; k < shape.corners.size(); ++k) {
        const corner& a = at(shape, k);
        const corner& b = at(shape, k + 1);
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

double outline_perimeter_m(const outline& shape) {
    double sum = 0;
    for (std::size_t k = 0; k < shape.corners.size(); ++k) {
        // The closing wall is counted through the wrap: the 4 × 3 rectangle gives 14.
        sum += wall_length(at(shape, k), at(shape, k + 1));
    }
    return sum;
}

box_m bounding_box(const outline& shape) {
    // No corners gives an all-zero box instead of reading corners[0].
    if (shape.corners.empty()) {
        return {};
    }
    box_m box{shape.corners[0].x, shape.corners[0].y, shape.corners[0].x, shape.corners[0].y};
    for (const corner& c : shape.corners) {
        box = {std::min(box.x0, c.x), std::min(box.y0, c.y), std::max(box.x1, c.x),
               std::max(box.y1, c.y)};
    }
    return box;
}

std::variant<outline, outline_refusal> l_outline(const l_preset& p) {
    // The negated test also refuses any NaN entry, since every comparison with NaN is false.
    const double least = min_wall_m - outline_tolerance_m;
    if (!(p.notch_length_m >= least && p.notch_width_m >= least &&
          p.length_m - p.notch_length_m >= least && p.width_m - p.notch_width_m >= least)) {
        return refused(
            outline_fault::bad_notch,
            "the notch (" + metres_text(p.notch_length_m) + " x " + metres_text(p.notch_width_m) +
                " m) must be at least 50 mm each way and leave at least 50 mm of the "
                "room (" +
                metres_text(p.length_m) + " x " + metres_text(p.width_m) + " m) each way",
            "缺角（" + metres_text(p.notch_length_m) + " × " + metres_text(p.notch_width_m) +
                " 米）每边须至少 50 毫米，且房间（" + metres_text(p.length_m) + " × " +
                metres_text(p.width_m) + " 米）每边至少留 50 毫米");
    }
    // The rectangle's corners are listed in box_corner's order, so the enum's value indexes them
    // and (k + 3) % 4 is the corner before the notched one.
    const corner box[] = {{0, 0}, {p.length_m, 0}, {p.length_m, p.width_m}, {0, p.width_m}};
    const auto k = static_cast<std::size_t>(p.notched);
    const corner& notched = box[k];
    const corner& before = box[(k + 3) % 4];
    // The inner corner lies notch_length in from the notched corner's x and notch_width in from
    // its y. Example: a 6 × 4 room with a 2 × 1.5 notch at high_x_high_y has its notch at (6,4)
    // and its inner corner at (4,2.5).
    const corner inner{notched.x == 0 ? p.notch_length_m : p.length_m - p.notch_length_m,
                       notched.y == 0 ? p.notch_width_m : p.width_m - p.notch_width_m};
    outline shape;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i != k) {
            shape.corners.push_back(box[i]);
            continue;
        }
        // On the wall coming in, the inner corner, on the wall going out.
        const bool in_along_x = before.y == notched.y;
        // Continuing the example, the wall coming in from (6,0) runs along y, so the three corners
        // are (6,2.5), (4,2.5) and (4,4), giving 0,0 6,0 6,2.5 4,2.5 4,4 0,4.
        shape.corners.push_back(
            snapped(in_along_x ? corner{inner.x, notched.y} : corner{notched.x, inner.y}));
        shape.corners.push_back(snapped(inner));
        shape.corners.push_back(
            snapped(in_along_x ? corner{notched.x, inner.y} : corner{inner.x, notched.y}));
    }
    // The built shape is still checked, so a room wider than max_outline_side_m is refused here.
    if (std::optional<outline_refusal> problem = check_outline(shape)) {
        return *problem;
    }
    return shape;
}

std::vector<wall> walls_of(const outline& shape) {
    std::vector<wall> walls;
    for (std::size_t k = 0; k < shape.corners.size(); ++k) {
        const corner& a = at(shape, k);
        const corner& b = at(shape, k + 1);
        // The direction comes from the sign of the change along the wall's axis, so each length
        // stays positive and the sign is carried by the direction.
        const wall_direction d =
            along_x(a, b) ? (b.x > a.x ? wall_direction::plus_x : wall_direction::minus_x)
                          : (b.y > a.y ? wall_direction::plus_y : wall_direction::minus_y);
        walls.push_back({d, wall_length(a, b)});
    }
    return walls;
}

outline outline_of_walls(corner start, std::span<const wall> all_but_closing) {
    // Gives one more corner than there are walls, the closing wall being implied. Nothing is
    // checked here, so closing or crossing faults appear only when the result is checked.
    outline shape{{start}};
    for (const wall& w : all_but_closing) {
        corner next = shape.corners.back();
        switch (w.direction) {
        case wall_direction::plus_x:
            next.x += w.length_m;
            break;
        case wall_direction::minus_x:
            next.x -= w.length_m;
            break;
        case wall_direction::plus_y:
            next.y += w.length_m;
            break;
        case wall_direction::minus_y:
            next.y -= w.length_m;
            break;
        }
        // Each corner is snapped as it is walked, so rounding errors do not build up over a long
        // table of walls.
        shape.corners.push_back(snapped(next));
    }
    return shape;
}

outline moved_wall(const outline& shape, std::size_t wall, double position) {
    outline moved = shape;
    const std::size_t n = shape.corners.size();
    // The wall index wraps as at() does, so wall n is wall 0.
    corner& a = moved.corners[wall % n];
    corner& b = moved.corners[(wall + 1) % n];
    const bool runs_along_x = a.y == b.y;
    // Only the coordinate across the wall is set. Example: in 0,0 4,0 4,3 0,3, wall 1 runs along
    // y, and moving it to 5 gives 0,0 5,0 5,3 0,3, so walls 0 and 2 grow to 5. The result is not
    // checked.
    for (corner* c : {&a, &b}) {
        (runs_along_x ? c->y : c->x) = position;
        *c = snapped(*c);
    }
    return moved;
}

outline with_wall_length(const outline& shape, std::size_t wall, double length_m) {
    const corner& a = at(shape, wall);
    const corner& b = at(shape, wall + 1);
    // The wall after wall k is perpendicular to it, so moving that wall sets wall k's length and
    // keeps its direction. Example: wall 0 from (0,0) to (4,0), made 5 long, moves wall 1 to x 5.
    if (a.y == b.y) {
        return moved_wall(shape, wall + 1, a.x + (b.x > a.x ? length_m : -length_m));
    }
    return moved_wall(shape, wall + 1, a.y + (b.y > a.y ? length_m : -length_m));
}

outline_figures figures_of(const outline& shape, double gap_m, int doors, int pattern) {
    const floor_region floor = region_of(shape.corners);
    // The floor area after every wall is inset by gap_m, using a tolerance worked out from the
    // corners.
    const double net = area(inset(floor, gap_m, region_tolerance(shape.corners)));
    // Sheets round up only past three tenths for the fixed shifts, as for a rectangle.
    const double rounding = pattern == 1 ? 0.49 : 0.2;
    // Trim is the perimeter less 0.75 m per door, held at zero: 14 m with 3 doors gives 11.75, and
    // with 20 doors 0. Sheets are the net area divided by 1.22 and by 2.44, plus that rounding,
    // passed to to_whole.
    return {net, std::max(0.0, outline_perimeter_m(shape) - 0.75 * doors),
            to_whole(net / 1.22 / 2.44 + rounding)};
}
