// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/drawn_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "cutting/row_shape.h"

namespace {

// Kept offcuts by width class (0 full width, 1 the narrow strip's) and length,
// in that order; near-equal lengths share an entry so the pool stays small.
// Where the plan is listed each offcut also remembers its place on its board.
class offcut_pool {
  public:
    struct place {
        std::int64_t board;
        double at;
        double side;
    };

    struct entry {
        int width_class;
        double length;
        std::int64_t count;
        std::vector<place> places;
    };

    // Offcuts shorter than dead_below are never cut from again and are left
    // out; every entry from dead_below up stays as it would be with them.
    offcut_pool(bool listed, double tol, double dead_below)
        : listed_(listed), tol_(tol), dead_below_(dead_below) {}

    // False when the offcut lies so near dead_below that the left-out ones
    // could have changed the entry it joins.
    bool keep(int width_class, double length, place where) {
        if (length + tol_ < dead_below_) {
            return true;
        }
        if (length - tol_ < dead_below_) {
            return false;
        }
        auto it = first_from(width_class, length - tol_);
        if (it == entries_.end() || it->width_class != width_class || it->length > length + tol_) {
            it = entries_.insert(it, entry{width_class, length, 0, {}});
        }
        ++it->count;
        if (listed_) {
            it->places.push_back(where);
        }
        return true;
    }

    // Takes the shortest offcut of the class at least length long (within tol).
    std::optional<std::pair<double, place>> take(int width_class, double length) {
        const auto it = first_from(width_class, length - tol_);
        if (it == entries_.end() || it->width_class != width_class) {
            return std::nullopt;
        }
        const double found = it->length;
        place where{};
        if (listed_) {
            where = it->places.back();
            it->places.pop_back();
        }
        if (--it->count == 0) {
            if (emptied_ != nullptr) {
                emptied_->push_back({it->width_class, it->length});
            }
            entries_.erase(it);
        }
        return std::pair{found, where};
    }

    const std::vector<entry>& entries() const { return entries_; }

    // Adds times × (count now - count then) to every entry; the entries are
    // those of then.
    void repeat(const std::vector<entry>& then, std::int64_t times) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            entries_[i].count += times * (entries_[i].count - then[i].count);
        }
    }

    // Entries that run empty are noted here while it is set.
    void note_emptied(std::vector<std::pair<int, double>>* into) { emptied_ = into; }

  private:
    std::vector<entry>::iterator first_from(int width_class, double length) {
        return std::lower_bound(entries_.begin(), entries_.end(), std::pair{width_class, length},
                                [](const entry& e, const std::pair<int, double>& k) {
                                    return std::pair{e.width_class, e.length} < k;
                                });
    }

    bool listed_;
    double tol_;
    double dead_below_;
    std::vector<entry> entries_;
    std::vector<std::pair<int, double>>* emptied_ = nullptr;
};

struct drawn_frame {
    double S; // across the strips, mm
    double T; // along the boards, mm
    double bw;
    double bl;
    double tol;
    friend bool operator==(const drawn_frame&, const drawn_frame&) = default;
};

// Lengths as whole numbers of a decimal unit, where the room's length and
// the board's are: then the random stagger's first-board ends are worked
// out exactly, and come back to a value already met within a board's
// length in units, so that a repeat of the laying is found however long
// the rows (1000 km of 91.3 mm boards). Otherwise none, and the ends are
// worked out in floating point.
struct exact_units {
    double per_mm = 0; // 10^decimals, 0 for none
    std::int64_t along = 0;
    std::int64_t board = 0;
    friend bool operator==(const exact_units&, const exact_units&) = default;
};

// Up to micrometres, and lengths short of 2^52 units.
constexpr int most_exact_decimals = 3;

exact_units exact_units_of(double along_mm, double board_mm) {
    double per_mm = 1;
    for (int decimals = 0; decimals <= most_exact_decimals; ++decimals, per_mm *= 10) {
        const double a = along_mm * per_mm;
        const double b = board_mm * per_mm;
        if (a > 0x1p52 || b < 1) {
            continue;
        }
        if (std::abs(a - std::round(a)) <= 1e-9 * a && std::abs(b - std::round(b)) <= 1e-9 * b) {
            return {per_mm, static_cast<std::int64_t>(std::round(a)),
                    static_cast<std::int64_t>(std::round(b))};
        }
    }
    return {};
}

// Where strip k's first board ends, from the drawing's laying rules.
class first_board_ends {
  public:
    first_board_ends(const drawn_frame& f, int pattern)
        : f_(f), pattern_(pattern), units_(exact_units_of(f.T, f.bl)), next_(f.bl),
          next_units_(units_.board) {}

    double next() {
        const double end = next_;
        if (pattern_ == 1 && units_.per_mm > 0) {
            next_units_ = next_in_units(next_units_);
            next_ = static_cast<double>(next_units_) / units_.per_mm;
        } else if (pattern_ == 1) {
            // The next strip starts with this one's offcut: the first board
            // start reaching past the room's end, shifted back by the room.
            double reach = end;
            if (end <= f_.T + f_.tol) {
                reach = end + (std::floor((f_.T - end) / f_.bl) + 1) * f_.bl;
                if (reach - f_.bl > f_.T + f_.tol) {
                    reach -= f_.bl;
                } else if (reach <= f_.T + f_.tol) {
                    reach += f_.bl;
                }
            }
            next_ = reach - f_.T;
        } else {
            odd_ = !odd_;
            next_ = odd_ ? f_.bl - f_.bl / pattern_ : f_.bl;
        }
        return end;
    }

    friend bool operator==(const first_board_ends&, const first_board_ends&) = default;

  private:
    // The same in whole units, the tolerance as in millimetres.
    std::int64_t next_in_units(std::int64_t end) const {
        const std::int64_t along = units_.along;
        const std::int64_t board = units_.board;
        const double tol = f_.tol * units_.per_mm;
        std::int64_t reach = end;
        if (static_cast<double>(end - along) <= tol) {
            const std::int64_t boards = (along - end) / board - ((along - end) % board < 0 ? 1 : 0);
            reach = end + (boards + 1) * board;
            if (static_cast<double>(reach - board - along) > tol) {
                reach -= board;
            } else if (static_cast<double>(reach - along) <= tol) {
                reach += board;
            }
        }
        return reach - along;
    }

    drawn_frame f_;
    int pattern_;
    exact_units units_;
    double next_;
    std::int64_t next_units_;
    bool odd_ = false;
};

// The strips of full width and where the last strip starts, as the drawing
// adds up s += board width while s <= S: a strip is full where the next sum
// stays within S. Fast jumps over runs of sums whose rounding is the same,
// which is exact: within one binade the sum rounds to s plus the board width
// rounded to that binade's unit, unless that rounding is a tie.
struct strip_starts {
    std::int64_t full;
    double last;
};

strip_starts count_strips(double S, double bw, drawn_count how) {
    double s = 0;
    std::int64_t full = 0;
    while (true) {
        if (how == drawn_count::fast && s > 0) {
            int e = 0;
            std::frexp(s, &e);
            const double unit = std::ldexp(1.0, e - 53);
            const double units = bw / unit;
            if (units - std::floor(units) != 0.5) {
                const double step = std::nearbyint(units) * unit;
                // Two steps short of the binade's top or S, as the division rounds.
                const double jumps = std::floor((std::min(std::ldexp(1.0, e), S) - s) / step) - 2;
                if (jumps > 0) {
                    full += static_cast<std::int64_t>(jumps);
                    s += jumps * step;
                }
            }
        }
        if (!(s + bw <= S)) {
            return {full, s};
        }
        s += bw;
        ++full;
    }
}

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
    offcut_pool pool;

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
    std::vector<offcut_pool::entry> pool;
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
    const std::vector<offcut_pool::entry>& now = run.pool.entries();
    if (!(then.ends == ends) || then.known != run.known ||
        !same_joints(then.before[0], run.before[0]) ||
        !same_joints(then.before[1], run.before[1]) || then.pool.size() != now.size()) {
        return false;
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
        const offcut_pool::entry& a = then.pool[i];
        const offcut_pool::entry& b = now[i];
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
