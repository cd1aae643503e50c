// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/rule_proofs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Lengths equal within this share of the floor count as equal.
double tolerance(double along_mm, double board_mm) {
    // A share of the lengths plus a millionth of a millimetre, so short floors still get some
    // tolerance: along 5000 and board 1200 give 6200·1e-9 + 1e-6 = 7.2e-6 mm.
    return (along_mm + board_mm) * 1e-9 + 1e-6;
}

std::string mm(double x) {
    return millimetre_text(x);
}

// Rows made of m pieces of min_piece..board: where joint k lies.
struct stretch {
    // Nearest to the wall that the joint can lie.
    double lo;
    // Farthest from the wall that it can lie.
    double hi;
};

// The numbers of pieces a row can have, when they are few enough to list.
std::vector<std::int64_t> piece_counts(double along, double board, double min_piece) {
    // Every count from the fewest boards that reach the row's length to the most minimum pieces
    // that fit in it: along 3000, board 1200, minimum 400 give 3 to 7. Empty without a minimum
    // piece, the counts then being unbounded, and when the minimum is longer than the row.
    const double tol = tolerance(along, board);
    if (min_piece <= tol) {
        return {};
    }
    const auto fewest = static_cast<std::int64_t>(std::ceil(along / board - tol));
    const auto most = static_cast<std::int64_t>(std::floor(along / min_piece + tol));
    std::vector<std::int64_t> counts;
    for (std::int64_t m = std::max<std::int64_t>(1, fewest); m <= most; ++m) {
        counts.push_back(m);
    }
    return counts;
}

// Past these, rows have too many ways of being cut for a stretch shared by
// all to be likely, and the proof is not looked for.
constexpr std::size_t most_piece_counts = 4;
// The most pieces a row may have for the proof to be looked for, the joints being listed for every
// count.
constexpr std::int64_t most_joints_listed = 16;

} // namespace

std::optional<rule_reason> gap_leaves_no_floor(double room_along_mm, double room_across_mm,
                                               double gap_mm) {
    const double tol = tolerance(room_along_mm + room_across_mm, 0);
    // Floor is left only when both sides are longer than two gaps by more than the tolerance: a
    // room 3000 by 800 with a 400 gap has nothing left across and gets the reason.
    if (room_along_mm - 2 * gap_mm > tol && room_across_mm - 2 * gap_mm > tol) {
        return std::nullopt;
    }
    return rule_reason{"The room is " + mm(room_along_mm) + " by " + mm(room_across_mm) +
                           " mm: a gap of " + mm(gap_mm) +
                           " mm at every wall leaves no floor to lay.",
                       "房间 " + mm(room_along_mm) + " × " + mm(room_across_mm) +
                           " 毫米，四周各留 " + mm(gap_mm) + " 毫米伸缩缝后无处铺设。"};
}

rule_reason gap_leaves_no_outline_floor(double gap_mm) {
    return {"Every part of the room is narrower than two gaps of " + mm(gap_mm) +
                " mm: a gap at every wall leaves no floor to lay.",
            "房间各处均窄于两道 " + mm(gap_mm) + " 毫米伸缩缝，四周留缝后无处铺设。"};
}

rule_reason fork_cuts_a_strip(double min_piece_mm) {
    return {"Where the floor forks round a wall inside a row, the branches are laid alike and "
            "one going on past the other's end is cut there: a piece there may be shorter than " +
                mm(min_piece_mm) + " mm.",
            "地面在一行内绕墙分叉处，各分支按同样方式铺设，较长分支在另一分支端部处断开，该处料可能"
            "短于 " +
                mm(min_piece_mm) + " 毫米。"};
}

rule_reason rip_too_narrow(double across_mm, double board_width_mm, double widest_edge_mm,
                           double min_rip_mm) {
    // The widest edge reaching the whole width within tolerance means one row is all the floor, so
    // only the width is cited.
    if (widest_edge_mm >= across_mm - tolerance(across_mm, 0)) {
        return {"The floor is " + mm(across_mm) + " mm across the boards, narrower than the " +
                    mm(min_rip_mm) + " mm minimum rip.",
                "垂直于地板方向仅宽 " + mm(across_mm) + " 毫米，窄于最窄条 " + mm(min_rip_mm) +
                    " 毫米。"};
    }
    return {"The floor is " + mm(across_mm) + " mm across the boards: beside rows of " +
                mm(board_width_mm) + " mm the two edge rows are at most " + mm(widest_edge_mm) +
                " mm wide, under the " + mm(min_rip_mm) + " mm minimum rip.",
            "垂直于地板方向宽 " + mm(across_mm) + " 毫米：除满宽 " + mm(board_width_mm) +
                " 毫米的各行外，两侧边行至多各宽 " + mm(widest_edge_mm) + " 毫米，窄于最窄条 " +
                mm(min_rip_mm) + " 毫米。"};
}

std::optional<rule_reason> pieces_cannot_fill(double along_mm, double board_mm,
                                              double min_piece_mm) {
    const double tol = tolerance(along_mm, board_mm);
    // Dividing tol by the board puts the tolerance in boards, as the ratio is.
    const double fewest = std::max(1.0, std::ceil(along_mm / board_mm - tol / board_mm));
    // The fewest pieces are the best chance: m pieces of min..board fill a row just when m·min <=
    // along <= m·board, and more pieces only raise m·min. Along 2500, board 1200, minimum 900:
    // fewest 3, and 2700 > 2500, while 2 pieces reach at most 2400; the third wording follows.
    if (fewest * min_piece_mm <= along_mm + tol) {
        return std::nullopt;
    }
    if (min_piece_mm > board_mm + tol) {
        return rule_reason{"The " + mm(min_piece_mm) + " mm minimum piece is longer than the " +
                               mm(board_mm) + " mm boards.",
                           "最短料 " + mm(min_piece_mm) + " 毫米长于地板的 " + mm(board_mm) +
                               " 毫米。"};
    }
    if (along_mm < min_piece_mm) {
        return rule_reason{"Rows are " + mm(along_mm) + " mm long, shorter than the " +
                               mm(min_piece_mm) + " mm minimum piece.",
                           "每行长 " + mm(along_mm) + " 毫米，短于最短料 " + mm(min_piece_mm) +
                               " 毫米。"};
    }
    return rule_reason{"Rows are " + mm(along_mm) + " mm long: no number of pieces from " +
                           mm(min_piece_mm) + " to " + mm(board_mm) + " mm adds up to that.",
                       "每行长 " + mm(along_mm) + " 毫米，无法由 " + mm(min_piece_mm) + " 至 " +
                           mm(board_mm) + " 毫米的料拼成。"};
}

std::optional<rule_reason> joints_in_one_stretch(double along_mm, double board_mm,
                                                 double min_piece_mm, double apart_mm,
                                                 std::int64_t rows, bool two_apart) {
    const double tol = tolerance(along_mm, board_mm);
    // A rule of no distance always holds, and fewer rows than the rule compares leave nothing to
    // prove.
    if (apart_mm <= tol || rows < (two_apart ? 3 : 2)) {
        return std::nullopt;
    }
    const std::vector<std::int64_t> counts = piece_counts(along_mm, board_mm, min_piece_mm);
    // The proof is looked for only when every row has a joint, having two pieces or more, and when
    // the counts and their joints are few.
    if (counts.empty() || counts.size() > most_piece_counts || counts.front() < 2 ||
        counts.back() > most_joints_listed) {
        return std::nullopt;
    }
    // For each count of pieces, where each of its joints may lie.
    std::vector<std::vector<stretch>> joints;
    for (const std::int64_t m : counts) {
        auto& at = joints.emplace_back();
        for (std::int64_t k = 1; k < m; ++k) {
            const auto before = static_cast<double>(k);
            const auto after = static_cast<double>(m - k);
            // The k pieces before joint k each lie between the minimum and a board, as do the m −
            // k after it, so the joint lies from k·min to k·board from the wall and from along −
            // (m − k)·board to along − (m − k)·min; the stretch is where both hold. Along 2000,
            // board 1200, minimum 700 give the one count 2 and its joint from 800 to 1200.
            at.push_back({std::max(before * min_piece_mm, along_mm - after * board_mm),
                          std::min(before * board_mm, along_mm - after * min_piece_mm)});
        }
    }
    // One joint of each count within a stretch narrower than apart_mm:
    // every choice, the counts being few.
    std::vector<std::size_t> pick(joints.size(), 0);
    while (true) {
        // Starts empty, so the first pick sets both ends.
        stretch band{INFINITY, -INFINITY};
        for (std::size_t i = 0; i < joints.size(); ++i) {
            band.lo = std::min(band.lo, joints[i][pick[i]].lo);
            band.hi = std::max(band.hi, joints[i][pick[i]].hi);
        }
        // The band holds one joint's whole stretch for every count, so every row, whatever its
        // count, has a joint there; in the example above the band is 400 mm wide and an offset of
        // 500 cannot be kept.
        if (band.hi - band.lo < apart_mm - tol) {
            const char* rows_en = two_apart ? "rows two apart" : "neighbouring rows";
            const char* rows_zh = two_apart ? "隔行" : "相邻行";
            return rule_reason{"Rows " + mm(along_mm) + " mm long of pieces from " +
                                   mm(min_piece_mm) + " to " + mm(board_mm) +
                                   " mm all have a joint between " + mm(band.lo) + " and " +
                                   mm(band.hi) + " mm from the wall, so " + rows_en +
                                   " cannot keep joints " + mm(apart_mm) + " mm apart.",
                               "每行长 " + mm(along_mm) + " 毫米、料长 " + mm(min_piece_mm) +
                                   " 至 " + mm(board_mm) + " 毫米，每行都有接缝落在距墙 " +
                                   mm(band.lo) + " 至 " + mm(band.hi) + " 毫米之间，" + rows_zh +
                                   "接缝无法错开 " + mm(apart_mm) + " 毫米。"};
        }
        std::size_t i = 0;
        // Steps the picks like an odometer: the first moves on, and each that wraps to 0 carries
        // into the next.
        while (i < pick.size() && ++pick[i] == joints[i].size()) {
            pick[i++] = 0;
        }
        // Every pick wrapped: all choices were tried and none fits in a narrow enough stretch.
        if (i == pick.size()) {
            return std::nullopt;
        }
    }
}

std::optional<rule_reason> apart_longer_than_half_a_board(double along_mm, double board_mm,
                                                          double apart_mm, std::int64_t rows,
                                                          bool two_apart) {
    // Board 1200, apart 700, along 3000: 1400 exceeds the board, and 3000 − 1400 = 1600 holds the
    // board-long stretch, so the reason is given.
    const double tol = tolerance(along_mm, board_mm);
    // Joints lie at most a board apart, so a stretch of a board's length
    // between the walls, apart_mm in from each, holds one of every row's.
    if (rows < (two_apart ? 3 : 2) || 2 * apart_mm <= board_mm + tol ||
        along_mm - 2 * apart_mm < board_mm - tol) {
        return std::nullopt;
    }
    const char* rows_en = two_apart ? "two rows apart" : "from row to row";
    const char* rows_zh = two_apart ? "隔行" : "相邻行";
    return rule_reason{
        "Joints " + mm(apart_mm) + " mm apart " + rows_en + " need a piece of " + mm(2 * apart_mm) +
            " mm over every joint, longer than the " + mm(board_mm) + " mm boards.",
        std::string(rows_zh) + "接缝错开 " + mm(apart_mm) + " 毫米，需在每处接缝上铺 " +
            mm(2 * apart_mm) + " 毫米长的料，长于地板的 " + mm(board_mm) + " 毫米。"};
}

std::optional<rule_reason> two_apart_share_joints(double along_mm, double board_mm,
                                                  double offset_mm, double h_joint_mm,
                                                  std::int64_t rows) {
    // Board 1200, offset 600, H-joint 200, along 4000: twice the offset reaches the board and 4000
    // − 2400 = 1600 holds the stretch, so rows two apart are shown to meet.
    const double tol = tolerance(along_mm, board_mm);
    // A stretch a board long, twice the offset in from each wall, holds a
    // joint x of every row; the neighbour's pieces over x - offset and x +
    // offset are a board long at most, so its joints lie exactly there, and
    // the row after it needs one exactly at x.
    if (rows < 3 || h_joint_mm <= tol || 2 * offset_mm < board_mm - tol ||
        along_mm - 4 * offset_mm < board_mm - tol) {
        return std::nullopt;
    }
    return rule_reason{"With " + mm(board_mm) + " mm boards, joints " + mm(offset_mm) +
                           " mm apart from row to row leave the next row its joints exactly " +
                           mm(offset_mm) +
                           " mm either side of each joint, so rows two apart share joints "
                           "and cannot keep them " +
                           mm(h_joint_mm) + " mm apart.",
                       "地板长 " + mm(board_mm) + " 毫米、相邻行接缝错开 " + mm(offset_mm) +
                           " 毫米时，相邻行接缝只能恰好落在本行接缝两侧各 " + mm(offset_mm) +
                           " 毫米处，隔行接缝因而重合，无法错开 " + mm(h_joint_mm) + " 毫米。"};
}

// The Chinese sentence sets the measures round the rule, the board first and the row length last.
// Any key other than min_piece or h_joint gets the offset's wording.
rule_reason no_rows_found(const char* key, double along_mm, double board_mm, double value_mm) {
    const std::string rows_en =
        "No rows " + mm(along_mm) + " mm long cut from " + mm(board_mm) + " mm boards were found ";
    const std::string rows_zh = "未找到由 " + mm(board_mm) + " 毫米地板铺成、";
    const std::string length_zh = "的 " + mm(along_mm) + " 毫米长的行。";
    if (std::strcmp(key, "min_piece") == 0) {
        return {rows_en + "with every piece at least " + mm(value_mm) +
                    " mm that keep the other rules.",
                rows_zh + "每块料不短于 " + mm(value_mm) + " 毫米且满足其他规则" + length_zh};
    }
    if (std::strcmp(key, "h_joint") == 0) {
        return {rows_en + "with joints " + mm(value_mm) + " mm apart two rows apart.",
                rows_zh + "隔行接缝错开 " + mm(value_mm) + " 毫米" + length_zh};
    }
    return {rows_en + "with joints " + mm(value_mm) + " mm apart from row to row.",
            rows_zh + "相邻行接缝错开 " + mm(value_mm) + " 毫米" + length_zh};
}
