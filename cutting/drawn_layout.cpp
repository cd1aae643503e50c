// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/drawn_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "cutting/drawn_offcuts.h"
#include "cutting/drawn_strips.h"
#include "cutting/row_shape.h"

namespace {

struct tally {
    std::int64_t boards = 0;
    std::int64_t rule_breaks = 0;
    std::int64_t pieces = 0;
};

// Lays the strips one after another, counting boards, pieces and what breaks
// the rules; lists the rows into plan when given one.
class strip_laying {
  public:
    strip_laying(const drawn_frame& f, const fitter_rules& rules, std::int64_t strips,
                 double dead_below, cut_plan* plan)
        : pool(plan != nullptr, f.tol, dead_below), f_(f), rules_(rules), strips_(strips),
          plan_(plan) {}

    // False when the pool could not leave out a dead offcut safely.
    bool lay(double width, double end) {
        const row_shape row = shape_of(end, f_.T, f_.bl, f_.tol);
        const bool narrow = width < f_.bw - f_.tol;
        const int cls = narrow ? 1 : 0;
        const bool listed = plan_ != nullptr;
        cut_row listed_row{width, {}};
        bool kept = true;
        const auto lay_piece = [&](double length, bool whole) {
            cut_piece piece{};
            piece.length_mm = length;
            if (whole) {
                piece.board = ++counts.boards;
            } else {
                auto from = pool.take(cls, length);
                if (!from && narrow) {
                    from = pool.take(0, length);
                }
                double have = f_.bl;
                if (from) {
                    have = from->first;
                    piece.board = from->second.board;
                    piece.board_at_mm = from->second.at;
                } else {
                    piece.board = ++counts.boards;
                }
                if (have - length > f_.tol) {
                    kept = pool.keep(cls, have - length,
                                     {piece.board, piece.board_at_mm + length, 0}) &&
                           kept;
                }
            }
            if (listed) {
                listed_row.pieces.push_back(piece);
            }
        };
        lay_piece(row.first, row.first_whole);
        if (listed) {
            for (std::int64_t i = 0; i < row.whole; ++i) {
                lay_piece(f_.bl, true);
            }
        } else {
            counts.boards += row.whole;
        }
        if (row.last > 0) {
            lay_piece(row.last, false);
        }
        counts.pieces += row.pieces();

        // What breaks the rules.
        for (const double piece : {row.first_whole ? 0.0 : row.first, row.last}) {
            if (piece > 0 && piece < rules_.min_piece_mm - f_.tol) {
                ++counts.rule_breaks;
            }
        }
        const joint_run joints = joints_of(row, f_.bl);
        if (known >= 1) {
            counts.rule_breaks += joints_closer(joints, before[1], rules_.min_offset_mm, f_.tol);
        }
        if (known == 2) {
            counts.rule_breaks += joints_closer(joints, before[0], rules_.h_joint_mm, f_.tol);
        }
        before[0] = before[1];
        before[1] = joints;
        known = std::min(known + 1, 2);
        if ((k == 0 || k == strips_ - 1) && width < rules_.min_rip_mm - f_.tol) {
            ++counts.rule_breaks;
        }
        ++k;
        if (listed) {
            plan_->rows.push_back(std::move(listed_row));
        }
        return kept;
    }

    tally counts;
    std::int64_t k = 0;
    joint_run before[2]{}; // joints of the strip two before and of the one before
    int known = 0;         // how many of those there are
    drawn_offcuts pool;

  private:
    drawn_frame f_;
    fitter_rules rules_;
    std::int64_t strips_;
    cut_plan* plan_;
};

// What the laying goes on from: the next strips' first board ends, the last
// two strips' joints and the kept offcuts.
struct laying_state {
    std::int64_t k;
    tally counts;
    first_board_ends ends;
    joint_run before[2];
    int known;
    std::vector<drawn_offcuts::entry> pool;
};

laying_state state_of(const strip_laying& run, const first_board_ends& ends) {
    return {run.k, run.counts, ends, {run.before[0], run.before[1]}, run.known, run.pool.entries()};
}

bool same_joints(const joint_run& a, const joint_run& b) {
    return a.start == b.start && a.count == b.count && a.step == b.step;
}

// The laying goes on as it did from then: the same strips follow, the same
// offcut lengths are kept, none fewer of them. Those kept in greater number
// must not have run out in between (emptied), or a cut could have gone
// elsewhere; then every later round lays alike, each adding the same.
bool lays_alike(const laying_state& then, const strip_laying& run, const first_board_ends& ends,
                const std::vector<std::pair<int, double>>* emptied) {
    const std::vector<drawn_offcuts::entry>& now = run.pool.entries();
    if (!(then.ends == ends) || then.known != run.known ||
        !same_joints(then.before[0], run.before[0]) ||
        !same_joints(then.before[1], run.before[1]) || then.pool.size() != now.size()) {
        return false;
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
        const drawn_offcuts::entry& a = then.pool[i];
        const drawn_offcuts::entry& b = now[i];
        if (a.width_class != b.width_class || a.length != b.length || b.count < a.count) {
            return false;
        }
        if (emptied != nullptr && b.count > a.count &&
            std::find(emptied->begin(), emptied->end(), std::pair{b.width_class, b.length}) !=
                emptied->end()) {
            return false;
        }
    }
    return true;
}

// Offcuts shorter than this are never cut from: below the shortest piece
// cut, with a margin off the lengths offcuts come in. The fixed staggers'
// strips alternate between two shapes (the narrow strip has its neighbours'
// shape too); the random stagger's pieces are not known ahead.
double dead_below(const drawn_frame& f, int pattern) {
    if (pattern == 1) {
        return -std::numeric_limits<double>::infinity();
    }
    first_board_ends ends(f, pattern);
    double shortest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 2; ++i) {
        const row_shape row = shape_of(ends.next(), f.T, f.bl, f.tol);
        if (!row.first_whole) {
            shortest = std::min(shortest, row.first);
        }
        if (row.last > 0) {
            shortest = std::min(shortest, row.last);
        }
    }
    return std::isinf(shortest) ? shortest : shortest - shortest / 1024 - 2 * f.tol;
}

// Lays the plan's strips; nullopt when the fast count could not leave a dead
// offcut out safely.
std::optional<tally> lay_strips(const drawn_frame& f, int pattern, const fitter_rules& rules,
                                const strip_starts& starts, double last_width, std::int64_t strips,
                                drawn_count how, cut_plan* plan) {
    const bool fast = how == drawn_count::fast && plan == nullptr;
    first_board_ends ends(f, pattern);
    strip_laying run(f, rules, strips,
                     fast ? dead_below(f, pattern) : -std::numeric_limits<double>::infinity(),
                     plan);

    // Brent's search for a repeat: each strip's state against one saved at
    // steps doubling in length.
    bool looking = fast;
    std::optional<laying_state> saved;
    std::int64_t power = 1;
    std::vector<std::pair<int, double>> emptied;
    while (run.k < starts.full) {
        if (looking && run.k >= 2) {
            if (saved && lays_alike(*saved, run, ends, nullptr)) {
                const std::int64_t period = run.k - saved->k;
                if (run.k + 2 * period >= starts.full) {
                    looking = false;
                } else {
                    // One more round, watching what runs out, proves the repeat.
                    const laying_state from = state_of(run, ends);
                    emptied.clear();
                    run.pool.note_emptied(&emptied);
                    for (std::int64_t i = 0; i < period; ++i) {
                        if (!run.lay(f.bw, ends.next())) {
                            return std::nullopt;
                        }
                    }
                    run.pool.note_emptied(nullptr);
                    if (lays_alike(from, run, ends, &emptied)) {
                        // Whole rounds up to the last full strip, which is laid.
                        const std::int64_t times = (starts.full - 1 - run.k) / period;
                        run.counts.boards += times * (run.counts.boards - from.counts.boards);
                        run.counts.rule_breaks +=
                            times * (run.counts.rule_breaks - from.counts.rule_breaks);
                        run.counts.pieces += times * (run.counts.pieces - from.counts.pieces);
                        run.pool.repeat(from.pool, times);
                        run.k += times * period;
                        looking = false;
                    }
                    saved.reset();
                    power = 1;
                    continue;
                }
            }
            if (!saved || run.k - saved->k == power) {
                saved = state_of(run, ends);
                power *= 2;
            }
        }
        if (!run.lay(f.bw, ends.next())) {
            return std::nullopt;
        }
    }
    if (strips > starts.full && !run.lay(last_width, ends.next())) {
        return std::nullopt;
    }
    return run.counts;
}

} // namespace

cut_plan drawn_layout(const job_state& job, const fitter_rules& rules, drawn_count how) {
    cut_plan plan = room_plan(job, rules, layout_kind::drawn);

    const bool along_width = job.direction == 0;
    drawn_frame f{along_width ? plan.room_length_mm : plan.room_width_mm,
                  along_width ? plan.room_width_mm : plan.room_length_mm, job.board_width_mm,
                  job.board_length_mm, 0};
    f.tol = (f.T + f.bl) * 1e-12 + 1e-6;
    const int pattern = job.pattern >= 1 && job.pattern <= 4 ? job.pattern : 1;
    plan.along_mm = f.T;
    plan.across_mm = f.S;

    // First the shape of the plan: its rows.
    const strip_starts starts = count_strips(f.S, f.bw, how);
    const double last_width = f.S - starts.last;
    // A room a whole number of boards wide ends in no strip.
    const bool last_strip = last_width > f.S * 1e-12 + 1e-6;
    if (starts.full > 0) {
        plan.bands.push_back({f.bw, starts.full});
    }
    if (last_strip) {
        if (plan.bands.empty() || plan.bands.back().width_mm != last_width) {
            plan.bands.push_back({last_width, 0});
        }
        ++plan.bands.back().rows;
    }
    const std::int64_t strips = starts.full + (last_strip ? 1 : 0);

    // Then the counts, and the rows where the plan is short enough to list.
    std::optional<tally> counts =
        lay_strips(f, pattern, rules, starts, last_width, strips, how, nullptr);
    if (!counts) {
        counts =
            lay_strips(f, pattern, rules, starts, last_width, strips, drawn_count::plain, nullptr);
    }
    plan.pieces = counts->pieces;
    plan.listed = plan.pieces <= max_listed_pieces;
    if (plan.listed) {
        counts =
            lay_strips(f, pattern, rules, starts, last_width, strips, drawn_count::plain, &plan);
        place_rows(plan, 0); // as drawn: from the walls themselves
    }
    plan.boards = counts->boards;
    plan.rule_breaks = counts->rule_breaks;
    plan.lower_bound = board_lower_bound(f.T, plan.bands, f.bw, f.bl, 0);
    return plan;
}
