// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/outline_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <vector>

#include "cutting/drawn_offcuts.h"
#include "cutting/drawn_strips.h"
#include "cutting/outline_rows.h"
#include "cutting/row_shape.h"

namespace {

// A piece where it lies, before a board is found for it.
struct shaped_piece {
    double along;
    double length;
    double across;
    double width;
    std::optional<notch_mm> notch;
};

// The notch a piece over these parts needs, when one is enough: the parts
// lie end to end along, and the part of their bounding rectangle they leave
// is one rectangle beside one side (or nothing).
struct grouping {
    bool one_piece;
    shaped_piece piece;
};

grouping group_of(std::span<const run_part> parts, double tol) {
    double low = INFINITY;
    double high = -INFINITY;
    for (const run_part& p : parts) {
        low = std::min(low, p.across_mm);
        high = std::max(high, p.across_mm + p.width_mm);
    }
    shaped_piece piece{parts.front().start_mm, parts.back().end_mm - parts.front().start_mm, low,
                       high - low, std::nullopt};
    // The parts short of the bounding rectangle, below or above, each the
    // same and one after another.
    std::optional<std::size_t> first;
    std::size_t last = 0;
    std::optional<interval> missing;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const run_part& p = parts[k];
        const bool below = p.across_mm - low > tol;
        const bool above = high - (p.across_mm + p.width_mm) > tol;
        if (!below && !above) {
            continue;
        }
        const interval gone =
            below ? interval{low, p.across_mm} : interval{p.across_mm + p.width_mm, high};
        if ((below && above) ||
            (first && (last + 1 != k || std::abs(missing->from - gone.from) > tol ||
                       std::abs(missing->to - gone.to) > tol))) {
            return {false, piece};
        }
        if (!first) {
            first = k;
            missing = gone;
        }
        last = k;
    }
    if (first) {
        piece.notch =
            notch_mm{parts[*first].start_mm, missing->from,
                     parts[last].end_mm - parts[*first].start_mm, missing->to - missing->from};
    }
    return {true, piece};
}

// The pieces of the board [a, b] over one run: its parts clipped to the
// board, as few pieces as one notch each allows. first_part moves on with
// the boards.
void pieces_over_run(const floor_run& run, std::size_t& first_part, double a, double b, double tol,
                     std::vector<shaped_piece>& out) {
    while (first_part < run.parts.size() && run.parts[first_part].end_mm <= a + tol) {
        ++first_part;
    }
    // Most boards lie within one part: a plain piece of its width.
    if (first_part < run.parts.size()) {
        const run_part& p = run.parts[first_part];
        if (p.start_mm <= a + tol && p.end_mm >= b - tol) {
            out.push_back({a, b - a, p.across_mm, p.width_mm, std::nullopt});
            return;
        }
    }
    std::vector<run_part> clipped;
    for (std::size_t k = first_part; k < run.parts.size() && run.parts[k].start_mm < b - tol; ++k) {
        run_part p = run.parts[k];
        p.start_mm = std::max(p.start_mm, a);
        p.end_mm = std::min(p.end_mm, b);
        if (p.end_mm - p.start_mm > tol) {
            clipped.push_back(p);
        }
    }
    std::size_t from = 0;
    while (from < clipped.size()) {
        std::size_t to = from + 1;
        grouping g = group_of(std::span(clipped).subspan(from, 1), tol);
        while (to < clipped.size()) {
            const grouping wider = group_of(std::span(clipped).subspan(from, to + 1 - from), tol);
            if (!wider.one_piece) {
                break;
            }
            g = wider;
            ++to;
        }
        out.push_back(g.piece);
        from = to;
    }
}

// The boards of one strip as drawn: [start, end] along, in laying order.
void boards_of(const row_shape& row, double board, std::vector<interval>& boards) {
    boards.assign(1, {0, row.first});
    double t = row.first;
    for (std::int64_t i = 0; i < row.whole; ++i) {
        boards.push_back({t, t + board});
        t += board;
    }
    if (row.last > 0) {
        boards.push_back({t, t + row.last});
    }
}

// Every piece of a strip in laying order: board by board, over each run the
// board reaches, by where they start along (a board cut at a change of
// width may give a piece after another run's).
void pieces_of_strip(const floor_row& row, const std::vector<interval>& boards, double tol,
                     std::vector<shaped_piece>& pieces) {
    pieces.clear();
    std::vector<std::size_t> first_part(row.runs.size(), 0);
    for (const interval& board : boards) {
        for (std::size_t r = 0; r < row.runs.size(); ++r) {
            const floor_run& run = row.runs[r];
            if (run.parts.front().start_mm < board.to - tol &&
                run.parts.back().end_mm > board.from + tol) {
                pieces_over_run(run, first_part[r], board.from, board.to, tol, pieces);
            }
        }
    }
    const auto by_start = [](const shaped_piece& a, const shaped_piece& b) {
        return a.along < b.along;
    };
    if (!std::is_sorted(pieces.begin(), pieces.end(), by_start)) {
        std::stable_sort(pieces.begin(), pieces.end(), by_start);
    }
}

// Boards for pieces as a fitter takes them, keeping offcuts by width.
class board_store {
  public:
    board_store(const drawn_frame& f, bool listed)
        : f_(f), pool_(listed, f.tol, -std::numeric_limits<double>::infinity()) {}

    cut_piece take(const shaped_piece& p) {
        cut_piece piece{};
        piece.length_mm = p.length;
        piece.along_mm = p.along;
        piece.across_mm = p.across;
        piece.width_mm = p.width;
        piece.notch = p.notch;
        if (!p.notch && p.length >= f_.bl - f_.tol) {
            piece.board = ++boards;
            return piece;
        }
        const int cls = class_of(p.width);
        auto from = pool_.take(cls, p.length);
        if (!from && cls != 0) {
            from = pool_.take(0, p.length);
        }
        double have = f_.bl;
        if (from) {
            have = from->first;
            piece.board = from->second.board;
            piece.board_at_mm = from->second.at;
        } else {
            piece.board = ++boards;
        }
        if (have - p.length > f_.tol) {
            pool_.keep(cls, have - p.length, {piece.board, piece.board_at_mm + p.length, 0});
        }
        return piece;
    }

    std::int64_t boards = 0;

  private:
    // 0 for the full width, else each width in the order first met from 1.
    int class_of(double width) {
        if (width >= f_.bw - f_.tol) {
            return 0;
        }
        for (std::size_t i = 0; i < widths_.size(); ++i) {
            if (std::abs(widths_[i] - width) <= f_.tol) {
                return static_cast<int>(i) + 1;
            }
        }
        widths_.push_back(width);
        return static_cast<int>(widths_.size());
    }

    drawn_frame f_;
    drawn_offcuts pool_;
    std::vector<double> widths_;
};

// What of a piece's end (or start) edge is floor: its width less the notch
// where the notch reaches that edge, one or two spans.
struct edge_spans {
    std::array<interval, 2> spans;
    std::size_t count = 0;
};

edge_spans edge_cover(const cut_piece& p, bool at_end, double tol) {
    const interval whole{p.across_mm, p.across_mm + p.width_mm};
    const bool reaches =
        p.notch && (at_end ? p.notch->along + p.notch->length >= p.along_mm + p.length_mm - tol
                           : p.notch->along <= p.along_mm + tol);
    if (!reaches) {
        return {{whole}, 1};
    }
    const notch_mm& n = *p.notch;
    edge_spans cover;
    if (n.across - whole.from > tol) {
        cover.spans[cover.count++] = {whole.from, n.across};
    }
    if (whole.to - (n.across + n.width) > tol) {
        cover.spans[cover.count++] = {n.across + n.width, whole.to};
    }
    return cover;
}

bool edges_meet(const edge_spans& a, const edge_spans& b, double tol) {
    for (std::size_t i = 0; i < a.count; ++i) {
        for (std::size_t j = 0; j < b.count; ++j) {
            const interval& x = a.spans[i];
            const interval& y = b.spans[j];
            if (std::min(x.to, y.to) - std::max(x.from, y.from) > tol) {
                return true;
            }
        }
    }
    return false;
}

// Joints where two pieces of the row meet, and its short pieces whose floor
// along the strip (the pieces joined to them) is not itself short.
struct row_rules {
    std::vector<double> joints;
    std::int64_t short_pieces = 0;
};

row_rules rules_of_row(const std::vector<cut_piece>& pieces, const fitter_rules& rules,
                       double board_length, double tol) {
    // Pieces come by where they start along the strip.
    const auto starts_before = [](const cut_piece& p, double x) { return p.along_mm < x; };
    std::vector<std::size_t> joined(pieces.size());
    std::iota(joined.begin(), joined.end(), 0);
    const auto root = [&](std::size_t i) {
        while (joined[i] != i) {
            i = joined[i] = joined[joined[i]];
        }
        return i;
    };
    row_rules out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const double end = pieces[i].along_mm + pieces[i].length_mm;
        const edge_spans ending = edge_cover(pieces[i], true, tol);
        for (auto it = std::lower_bound(pieces.begin(), pieces.end(), end - tol, starts_before);
             it != pieces.end() && it->along_mm <= end + tol; ++it) {
            const auto k = static_cast<std::size_t>(it - pieces.begin());
            if (k != i && edges_meet(ending, edge_cover(*it, false, tol), tol)) {
                out.joints.push_back(end);
                joined[root(i)] = root(k);
            }
        }
    }
    std::sort(out.joints.begin(), out.joints.end());
    std::vector<interval> extent(pieces.size(), {INFINITY, -INFINITY});
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        interval& e = extent[root(i)];
        e = {std::min(e.from, pieces[i].along_mm),
             std::max(e.to, pieces[i].along_mm + pieces[i].length_mm)};
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const interval& floor = extent[root(i)];
        const double shortest = std::min(rules.min_piece_mm, board_length);
        if (pieces[i].length_mm < shortest - tol && floor.to - floor.from >= shortest - tol) {
            ++out.short_pieces;
        }
    }
    return out;
}

// How many joints lie closer than limit - tol to a joint of the row before;
// both lists sorted, walked side by side.
std::int64_t joints_closer(const std::vector<double>& joints, const std::vector<double>& before,
                           double limit, double tol) {
    if (limit <= 0 || before.empty()) {
        return 0;
    }
    std::int64_t close = 0;
    std::size_t k = 0;
    for (const double x : joints) {
        while (k < before.size() && before[k] < x) {
            ++k;
        }
        const double after = k < before.size() ? before[k] - x : INFINITY;
        const double behind = k > 0 ? x - before[k - 1] : INFINITY;
        close += std::min(after, behind) < limit - tol;
    }
    return close;
}

} // namespace

cut_plan outline_plan(const job_state& job, const outline& shape, const fitter_rules& rules,
                      layout_kind layout) {
    const box_m box = bounding_box(shape);
    job_state boxed = job;
    boxed.room_length_m = box.x1 - box.x0;
    boxed.room_width_m = box.y1 - box.y0;
    cut_plan plan = room_plan(boxed, rules, layout);
    plan.outline_mm = plan_outline(shape, job.direction);
    return plan;
}

cut_plan drawn_outline_layout(const job_state& job, const outline& shape,
                              const fitter_rules& rules) {
    cut_plan plan = outline_plan(job, shape, rules, layout_kind::drawn);
    const bool along_width = job.direction == 0;
    drawn_frame f{along_width ? plan.room_length_mm : plan.room_width_mm,
                  along_width ? plan.room_width_mm : plan.room_length_mm, job.board_width_mm,
                  job.board_length_mm, 0};
    f.tol = (f.T + f.bl) * 1e-12 + 1e-6;
    const int pattern = job.pattern >= 1 && job.pattern <= 4 ? job.pattern : 1;
    plan.along_mm = f.T;
    plan.across_mm = f.S;
    const floor_region floor = plan_floor(plan.outline_mm);
    const double tol = plan_tolerance(plan.outline_mm);
    plan.laid_area_mm2 = area(floor);

    // The strips of the bounding box, as the drawing stacks them.
    const strip_starts starts = count_strips(f.S, f.bw, drawn_count::plain);
    std::vector<band> strips;
    double s = 0;
    for (std::int64_t k = 0; k < starts.full; ++k, s += f.bw) {
        strips.push_back({s, f.bw});
    }
    if (f.S - starts.last > f.S * 1e-12 + 1e-6) {
        strips.push_back({starts.last, f.S - starts.last});
    }
    for (const band& b : strips) {
        if (plan.bands.empty() || plan.bands.back().width_mm != b.width_mm) {
            plan.bands.push_back({b.width_mm, 0});
        }
        ++plan.bands.back().rows;
    }

    // Each strip's boards clipped to the floor, given boards, and the rules
    // they break, row after row; one strip's lists serve the next.
    first_board_ends ends(f, pattern);
    board_store store(f, true);
    std::vector<double> before[2]; // joints of the rows two before and one before
    double lengths = 0;
    std::vector<interval> boards;
    std::vector<shaped_piece> shaped;
    cut_row row{};
    for (std::size_t k = 0; k < strips.size(); ++k) {
        const floor_row floor_row = row_in_band(floor, strips[k], tol);
        lengths += board_lengths(floor_row, f.bw, f.bl, 0);
        boards_of(shape_of(ends.next(), f.T, f.bl, f.tol), f.bl, boards);
        pieces_of_strip(floor_row, boards, f.tol, shaped);
        row.width_mm = strips[k].width_mm;
        row.across_mm = strips[k].across_mm;
        row.pieces.clear();
        for (const shaped_piece& p : shaped) {
            row.pieces.push_back(store.take(p));
        }
        plan.pieces += static_cast<std::int64_t>(row.pieces.size());

        const row_rules r = rules_of_row(row.pieces, rules, f.bl, f.tol);
        plan.rule_breaks += r.short_pieces;
        plan.rule_breaks += joints_closer(r.joints, before[1], rules.min_offset_mm, f.tol);
        plan.rule_breaks += joints_closer(r.joints, before[0], rules.h_joint_mm, f.tol);
        before[0] = std::move(before[1]);
        before[1] = r.joints;
        if ((k == 0 || k + 1 == strips.size()) && row.width_mm < rules.min_rip_mm - f.tol) {
            ++plan.rule_breaks;
        }

        plan.listed = plan.listed && plan.pieces <= max_listed_pieces;
        if (plan.listed) {
            plan.rows.push_back(row);
        } else {
            plan.rows.clear();
        }
    }
    plan.boards = store.boards;
    plan.lower_bound = static_cast<std::int64_t>(std::ceil(lengths - 1e-9));
    return plan;
}
