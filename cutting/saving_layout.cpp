// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/saving_layout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "cutting/row_shape.h"

namespace {

struct geometry {
    double A;  // along
    double bl; // board length
    double bw; // board width
    double k;  // kerf
    double tol;
    double P;        // minimum piece in force, 0 when unkept
    double J;        // minimum joint offset in force
    double H;        // H-joint distance in force
    double keep_min; // shorter offcuts are waste
    double narrow_width = 0;
    double lanes = 1; // strips of the narrow width one board gives
};

// Width class of a row: 0 full width, 1 ripped.
struct row_type {
    double width;
    int cls;
};

row_shape shape(const geometry& g, double f) {
    return shape_of(f, g.A, g.bl, g.tol);
}

bool pieces_long_enough(const geometry& g, const row_shape& s) {
    if (g.P <= 0) {
        return true;
    }
    if (!s.first_whole && s.first < g.P - g.tol) {
        return false;
    }
    return s.last == 0 || s.last >= g.P - g.tol;
}

// Into (0, bl].
double wrap(const geometry& g, double f) {
    if (f < 0 || f >= g.bl) { // within, fmod would give f back exactly
        f = std::fmod(f, g.bl);
        if (f < 0) {
            f += g.bl;
        }
    }
    return f <= g.tol ? g.bl : f;
}

// Best fit of a piece among kept offcuts, the sorted lengths in pools from
// index from on; true when a new board (or strip of one) was needed.
bool take(std::vector<double>& pools, std::size_t from, double p, const geometry& g) {
    const auto pool = [&] { return pools.begin() + static_cast<std::ptrdiff_t>(from); };
    auto it = std::lower_bound(pool(), pools.end(), p - g.tol);
    double have = g.bl;
    bool bought = true;
    if (it != pools.end()) {
        have = *it;
        pools.erase(it);
        bought = false;
    }
    const double rest = have - p - g.k;
    if (have - p > g.tol && rest >= g.keep_min - g.tol) {
        pools.insert(std::upper_bound(pool(), pools.end(), rest), rest);
    }
    return bought;
}

// A hash table by 64-bit keys, open addressing: the search's memos are read
// hundreds of thousands of times, and std::unordered_map would allocate for
// every entry.
template <class T> class flat_map {
  public:
    // The value of key, nullptr when it has none.
    const T* find(std::uint64_t key) const {
        const slot& s = slots_[index_of(key)];
        return s.used ? &s.value : nullptr;
    }

    // Key must have no value yet.
    void insert(std::uint64_t key, T value) {
        if (2 * (count_ + 1) > slots_.size()) {
            grow();
        }
        slots_[index_of(key)] = {key, value, true};
        ++count_;
    }

    std::size_t size() const { return count_; }

    void clear() {
        std::fill(slots_.begin(), slots_.end(), slot{});
        count_ = 0;
    }

  private:
    struct slot {
        std::uint64_t key = 0;
        T value{};
        bool used = false;
    };

    // The key's slot, or the free one where it goes.
    std::size_t index_of(std::uint64_t key) const {
        auto at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> shift_);
        while (slots_[at].used && slots_[at].key != key) {
            at = (at + 1) & mask_;
        }
        return at;
    }

    void grow() {
        std::vector<slot> old(slots_.size() * 2);
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        --shift_;
        for (const slot& s : old) {
            if (s.used) {
                slots_[index_of(s.key)] = s;
            }
        }
    }

    std::vector<slot> slots_ = std::vector<slot>(16);
    std::size_t mask_ = 15;
    int shift_ = 60; // 64 less the bits of an index
    std::size_t count_ = 0;
};

// What a first-board end gives a row.
struct row_end {
    double f;
    row_shape sh;
    joint_run j;
    bool long_enough;
    std::size_t start_hash; // of j.start, for hash_of
};

// A first-board end to try for the next row; open when its pieces are long
// enough and its joints keep the joint offset from the last row's.
struct candidate {
    double f;
    int end;
    bool open;
};

// The row ends a search has met, each worked out once, and the distances
// between their joints: the same few ends come up for many partial plans
// and rows. Id 0 is no row yet.
class row_ends {
  public:
    explicit row_ends(const geometry& g) : g_(g) {
        ends_.push_back({0, {}, {}, true, std::hash<double>{}(0)});
    }

    int id(double f) {
        const auto key = std::bit_cast<std::uint64_t>(f);
        if (const int* id = ids_.find(key)) {
            return *id;
        }
        return add(key, f);
    }

    const row_end& operator[](int id) const { return ends_[static_cast<std::size_t>(id)]; }

    // joint_distance of a row with this end from a row with that.
    double distance(int end, int from) {
        const auto key = static_cast<std::uint64_t>(end) << 32 | static_cast<std::uint32_t>(from);
        if (const double* distance = distances_.find(key)) {
            return *distance;
        }
        const double distance = joint_distance((*this)[end].j, (*this)[from].j);
        // Past this many, pairs are worked out each time: the scan of every
        // half millimetre when stuck brings many that never come up again.
        if (distances_.size() < 1 << 16) {
            distances_.insert(key, distance);
        }
        return distance;
    }

    candidate candidate_of(int end, int last) {
        const bool near_last = last != 0 && distance(end, last) < g_.J - g_.tol;
        return {(*this)[end].f, end, (*this)[end].long_enough && !near_last};
    }

    candidate candidate_of(double f, int last) { return candidate_of(id(f), last); }

    // The ends that use up a kept offcut of length x, as the first piece or
    // as the last.
    std::array<int, 2> using_up(double x) {
        const auto key = std::bit_cast<std::uint64_t>(x);
        if (const auto* ends = using_up_.find(key)) {
            return *ends;
        }
        const std::array<int, 2> ends{id(wrap(g_, x)), id(wrap(g_, g_.A - x))};
        using_up_.insert(key, ends);
        return ends;
    }

    // The candidates after a row with end last whatever the offcuts: a whole
    // first board, the grid and, after a row, steps from its joints; in
    // order of f.
    const std::vector<candidate>& candidates_after(int last) {
        const auto at = static_cast<std::size_t>(last);
        if (at >= after_.size()) {
            after_.resize(at + 1);
        }
        if (after_[at].empty()) {
            std::vector<candidate> list{candidate_of(g_.bl, last)};
            if (last != 0) {
                const double p = (*this)[last].j.start;
                for (const double d : {g_.J, -g_.J, g_.bl / 2, g_.J + g_.H, -g_.J - g_.H}) {
                    list.push_back(candidate_of(wrap(g_, std::round((p + d) * 2) / 2), last));
                }
            }
            for (int i = 0; i <= 8; ++i) {
                const double f = wrap(g_, std::round((g_.P + (g_.bl - g_.P) * i / 8) * 2) / 2);
                list.push_back(candidate_of(f, last));
            }
            std::sort(list.begin(), list.end(),
                      [](const candidate& a, const candidate& b) { return a.f < b.f; });
            after_[at] = std::move(list);
        }
        return after_[at];
    }

  private:
    int add(std::uint64_t key, double f) {
        const auto id = static_cast<int>(ends_.size());
        const row_shape sh = shape(g_, f);
        const joint_run j = joints_of(sh, g_.bl);
        ends_.push_back({f, sh, j, pieces_long_enough(g_, sh), std::hash<double>{}(j.start)});
        ids_.insert(key, id);
        return id;
    }

    const geometry& g_;
    std::vector<row_end> ends_;
    flat_map<int> ids_; // by the bits of f
    flat_map<double> distances_;
    flat_map<std::array<int, 2>> using_up_;     // by the bits of x
    std::vector<std::vector<candidate>> after_; // by last, empty until asked for
};

struct state {
    std::vector<double> pool[2];
    double bought[2] = {0, 0}; // boards of full width, strips of the narrow width
    int prev1 = 0, prev2 = 0;  // the last row's end and the one before's
    int row0 = 0, row1 = 0;    // the first two rows', for a repeating block
};

// The partial plans after a row. Slots outlive their plans, so that the
// pools keep their buffers from row to row.
struct partial_plans {
    std::vector<state> slots;
    std::size_t size = 0;

    state& add() {
        if (size == slots.size()) {
            slots.emplace_back();
        }
        return slots[size++];
    }
};

// A partial plan's next row, weighed before it gets a state of its own:
// most are dropped, so only the kept ones get one.
struct child {
    int parent;
    int end;
    double bought;       // boards (or strips) of the row's width class
    std::size_t pool_at; // its offcuts of that class, in the row's laid pools
    std::size_t pool_size;
};

// A child's place in the order of score.
struct ranked {
    double score;
    std::size_t child;
};

// The row's cut pieces taken from the offcuts of its width class: the pool
// in pools from index from on, a copy of the partial plan's, loses what
// they use and gains what they leave. Returns bought with the new boards
// (or strips) added.
double lay_row(std::vector<double>& pools, std::size_t from, double bought, const geometry& g,
               const row_shape& sh) {
    // Whole numbers, so the order of the sums does not matter.
    bought += static_cast<double>(sh.whole) + (sh.first_whole ? 1 : 0);
    for (const double piece : {sh.first_whole ? 0.0 : sh.first, sh.last}) {
        if (piece > 0) {
            bought += take(pools, from, piece, g);
        }
    }
    return bought;
}

// A partial plan with one more row laid, seen through its parent: the
// row's width class has new offcuts and boards, the other the parent's.
struct laid_plan {
    const state& parent;
    int cls; // the row's
    std::span<const double> pool;
    double bought;

    std::span<const double> pool_of(int c) const { return c == cls ? pool : parent.pool[c]; }
    double bought_of(int c) const { return c == cls ? bought : parent.bought[c]; }
};

double sum_of(std::span<const double> pool) {
    double sum = 0;
    for (const double x : pool) {
        sum += x;
    }
    return sum;
}

double score_of(const laid_plan& p, const geometry& g) {
    const double kept = sum_of(p.pool_of(0)) + sum_of(p.pool_of(1)) / g.lanes;
    // Kept offcuts count a little under their length: not all get used.
    return (p.bought_of(0) + p.bought_of(1) / g.lanes) * g.bl - 0.8 * kept;
}

// Partial plans with the same last rows and offcuts have the same future.
std::size_t hash_of(const laid_plan& p, const row_ends& ends, int end) {
    std::size_t h = ends[end].start_hash * 31 + ends[p.parent.prev1].start_hash;
    for (int cls = 0; cls < 2; ++cls) {
        for (const double x : p.pool_of(cls)) {
            h = h * 1000003 + std::hash<double>{}(x) + static_cast<std::size_t>(cls);
        }
    }
    return h;
}

// A kept child into c, the i-th row laid with that end.
void make_state(state& c, const laid_plan& p, int end, std::size_t i) {
    for (int cls = 0; cls < 2; ++cls) {
        c.pool[cls].assign(p.pool_of(cls).begin(), p.pool_of(cls).end());
        c.bought[cls] = p.bought_of(cls);
    }
    c.prev2 = p.parent.prev1;
    c.prev1 = end;
    c.row0 = i == 0 ? end : p.parent.row0;
    c.row1 = i == 1 ? end : p.parent.row1;
}

// The candidates after partial plan s for a row of width class cls, in
// order of f: those after its last row whatever the offcuts, merged with
// those that use up one of its offcuts. extra and merged are scratch.
const std::vector<candidate>& candidates_of(row_ends& ends, const state& s, int cls,
                                            std::vector<candidate>& extra,
                                            std::vector<candidate>& merged) {
    const std::vector<candidate>& base = ends.candidates_after(s.prev1);
    if (s.pool[cls].empty()) {
        return base;
    }
    extra.clear();
    for (const double x : s.pool[cls]) {
        for (const int end : ends.using_up(x)) {
            extra.push_back(ends.candidate_of(end, s.prev1));
        }
    }
    const auto by_f = [](const candidate& a, const candidate& b) { return a.f < b.f; };
    std::sort(extra.begin(), extra.end(), by_f);
    merged.resize(base.size() + extra.size());
    std::merge(base.begin(), base.end(), extra.begin(), extra.end(), merged.begin(), by_f);
    return merged;
}

struct search_result {
    std::vector<double> f; // first-board end of every row
    bool stopped = false;
};

// Beam search over rows for first-board ends; empty when no row sequence
// keeps the rules in force. With cyclic, the rows repeat as a block.
search_result search(const geometry& g, const std::vector<row_type>& rows, bool cyclic,
                     std::int64_t work, std::chrono::steady_clock::time_point deadline) {
    const std::size_t R = rows.size();
    constexpr std::size_t per_state = 24;
    const std::size_t width = static_cast<std::size_t>(
        std::clamp<std::int64_t>(work / static_cast<std::int64_t>(R * per_state + 1), 1, 256));
    search_result out;
    partial_plans beam, next;
    beam.add();
    std::vector<std::vector<std::pair<int, double>>> history(R);

    row_ends ends(g);
    // Reused from row to row.
    std::vector<child> children;
    std::vector<ranked> ranks;
    std::vector<double> laid_pools;       // the children's offcuts of the row's class
    std::vector<candidate> extra, merged; // for candidates_of
    flat_map<bool> seen;                  // hashes of the kept children, values unused
    for (std::size_t i = 0; i < R; ++i) {
        if (!out.stopped && std::chrono::steady_clock::now() > deadline) {
            out.stopped = true;
        }
        const std::size_t keep = out.stopped ? 1 : width;
        const row_type& row = rows[i];
        children.clear();
        ranks.clear();
        laid_pools.clear();
        const auto fits = [&](const state& s, const candidate& t) {
            if (i >= 2 && ends.distance(t.end, s.prev2) < g.H - g.tol) {
                return false;
            }
            if (cyclic && R >= 4) {
                if (i == R - 2 && ends.distance(t.end, s.row0) < g.H - g.tol) {
                    return false;
                }
                if (i == R - 1 && (ends.distance(t.end, s.row0) < g.J - g.tol ||
                                   ends.distance(t.end, s.row1) < g.H - g.tol)) {
                    return false;
                }
            }
            return true;
        };
        // A child of partial plan si with end t, scored.
        const auto add_child = [&](std::size_t si, const candidate& t) {
            const state& s = beam.slots[si];
            // Laid in place at the end of the row's buffer.
            const std::size_t at = laid_pools.size();
            laid_pools.insert(laid_pools.end(), s.pool[row.cls].begin(), s.pool[row.cls].end());
            const double bought = lay_row(laid_pools, at, s.bought[row.cls], g, ends[t.end].sh);
            const auto pool = std::span(laid_pools).subspan(at);
            ranks.push_back({score_of({s, row.cls, pool, bought}, g), children.size()});
            children.push_back({static_cast<int>(si), t.end, bought, at, pool.size()});
        };
        for (std::size_t si = 0; si < beam.size; ++si) {
            const state& s = beam.slots[si];
            // An end within tol of the last one tried is the same.
            double last_f = -std::numeric_limits<double>::infinity();
            for (const candidate& t : candidates_of(ends, s, row.cls, extra, merged)) {
                if (t.f - last_f <= g.tol) {
                    continue;
                }
                last_f = t.f;
                if (t.open && fits(s, t)) {
                    add_child(si, t);
                }
            }
        }
        if (children.empty()) {
            // Stuck: every half millimetre, for every partial plan.
            const double step = std::max(0.5, g.bl / 4096);
            for (std::size_t si = 0; si < beam.size; ++si) {
                for (double f = g.bl; f > g.tol; f -= step) {
                    const candidate t = ends.candidate_of(f, beam.slots[si].prev1);
                    if (t.open && fits(beam.slots[si], t)) {
                        add_child(si, t);
                    }
                }
            }
        }
        if (children.empty()) {
            return {};
        }
        std::stable_sort(ranks.begin(), ranks.end(),
                         [](const ranked& a, const ranked& b) { return a.score < b.score; });
        // The best, until keep distinct ones.
        next.size = 0;
        seen.clear();
        for (const ranked& r : ranks) {
            const child& c = children[r.child];
            const laid_plan p{beam.slots[static_cast<std::size_t>(c.parent)], row.cls,
                              std::span(laid_pools).subspan(c.pool_at, c.pool_size), c.bought};
            const std::size_t h = hash_of(p, ends, c.end);
            if (seen.find(h)) {
                continue;
            }
            seen.insert(h, true);
            make_state(next.add(), p, c.end, i);
            history[i].emplace_back(c.parent, ends[c.end].f);
            if (next.size == keep) {
                break;
            }
        }
        std::swap(beam, next);
    }
    // The fewest boards, then the most kept.
    std::size_t best = 0;
    const auto boards = [&](const state& s) {
        return std::ceil(s.bought[0]) + std::ceil(s.bought[1] / g.lanes);
    };
    for (std::size_t si = 1; si < beam.size; ++si) {
        if (boards(beam.slots[si]) < boards(beam.slots[best])) {
            best = si;
        }
    }
    out.f.resize(R);
    int at = static_cast<int>(best);
    for (std::size_t i = R; i-- > 0;) {
        const auto& [parent, f] = history[i][static_cast<std::size_t>(at)];
        out.f[i] = f;
        at = parent;
    }
    return out;
}

// One piece to pack: which row and which of its pieces.
struct item {
    double length;
    std::size_t row;
    std::size_t index;
};

struct placement {
    std::int64_t bin; // 0-based board or strip
    double at;
};

// Best fit into bins of the board's length, a kerf between neighbours; in
// the given order or, with largest_first, longest first (items are reordered
// then). Returns the bins; placed, when given, gets each item's place.
std::int64_t best_fit(std::vector<item>& items, bool largest_first, const geometry& g,
                      std::vector<placement>* placed) {
    if (largest_first) {
        std::stable_sort(items.begin(), items.end(),
                         [](const item& a, const item& b) { return a.length > b.length; });
    }
    if (placed) {
        placed->resize(items.size());
    }
    std::multimap<double, std::int64_t> open; // free length -> bin
    std::int64_t bins = 0;
    for (std::size_t n = 0; n < items.size(); ++n) {
        const double p = items[n].length;
        auto it = open.lower_bound(p - g.tol);
        double free = g.bl;
        std::int64_t bin = 0;
        if (it != open.end()) {
            free = it->first;
            bin = it->second;
            open.erase(it);
        } else {
            bin = bins++;
        }
        if (placed) {
            (*placed)[n] = {bin, g.bl - free};
        }
        const double rest = free - p - g.k;
        if (free - p > g.tol && rest >= g.keep_min - g.tol) {
            open.emplace(rest, bin);
        }
    }
    return bins;
}

// The better of the two packings: bins, with places when asked for.
std::int64_t pack(std::vector<item>& items, const geometry& g, std::vector<placement>* placed) {
    std::vector<item> sorted = items;
    const std::int64_t in_order = best_fit(items, false, g, nullptr);
    const std::int64_t largest = best_fit(sorted, true, g, nullptr);
    if (largest < in_order) {
        items = std::move(sorted);
        return best_fit(items, true, g, placed);
    }
    return placed ? best_fit(items, false, g, placed) : in_order;
}

// The cut pieces of a row to pack: of a full-width row only those cut; of a
// ripped row every piece, whole ones taking a strip each.
void items_of(const row_shape& sh, const row_type& row, const geometry& g, std::size_t r,
              std::vector<item>& out) {
    const bool ripped = row.cls == 1;
    if (!sh.first_whole || ripped) {
        out.push_back({sh.first, r, 0});
    }
    if (ripped) {
        for (std::int64_t w = 0; w < sh.whole; ++w) {
            out.push_back({g.bl, r, static_cast<std::size_t>(w) + 1});
        }
    }
    if (sh.last > 0) {
        out.push_back({sh.last, r, static_cast<std::size_t>(sh.whole) + 1});
    }
}

// The largest minimum piece any row can keep, scanning first pieces.
double largest_min_piece(const geometry& g) {
    if (g.A <= g.bl + g.tol) {
        return g.A;
    }
    double best = 0;
    for (double f = g.bl; f > g.tol; f -= std::max(0.5, g.bl / 4096)) {
        const row_shape sh = shape(g, f);
        double least = g.bl;
        if (!sh.first_whole) {
            least = std::min(least, sh.first);
        }
        if (sh.last > 0) {
            least = std::min(least, sh.last);
        }
        best = std::max(best, least);
    }
    return best;
}

constexpr std::int64_t default_work = 400'000;
constexpr std::size_t block_rows = 60;
constexpr std::size_t max_searched_rows = 2000;

} // namespace

cut_plan saving_layout(const job_state& job, const fitter_rules& rules,
                       const saving_options& options) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::microseconds(static_cast<std::int64_t>(
                                             std::clamp(options.time_limit_ms, 0.0, 1e9) * 1000));
    cut_plan plan = room_plan(job, rules, layout_kind::saving);

    const bool along_width = job.direction == 0;
    const double along_room = along_width ? plan.room_width_mm : plan.room_length_mm;
    const double across_room = along_width ? plan.room_length_mm : plan.room_width_mm;
    geometry g{};
    g.bl = job.board_length_mm;
    g.bw = job.board_width_mm;
    g.k = rules.kerf_mm;
    g.tol = (along_room + g.bl) * 1e-12 + 1e-6;
    double gap = rules.gap_mm;
    if (along_room - 2 * gap <= g.tol || across_room - 2 * gap <= g.tol) {
        plan.unkept_rules.emplace_back("gap");
        gap = 0;
    }
    g.A = along_room - 2 * gap;
    const double C = across_room - 2 * gap;
    plan.along_mm = g.A;
    plan.across_mm = C;
    if (!(g.A > 0 && C > 0 && g.bl > 0 && g.bw > 0)) {
        return plan;
    }

    // The rows across: full width, the rest ripped at the edges.
    auto full = static_cast<std::int64_t>(std::floor(C / g.bw));
    double rest = C - static_cast<double>(full) * g.bw;
    if (rest >= g.bw - g.tol) {
        ++full;
        rest = 0;
    }
    double first_width = 0; // a ripped first row, 0 for none
    double last_width = 0;  // a ripped last row
    if (rest > g.tol) {
        if (rest >= rules.min_rip_mm - g.tol) {
            last_width = rest;
        } else if (full >= 1 && (g.bw + rest) / 2 >= rules.min_rip_mm - g.tol) {
            --full;
            first_width = last_width = (g.bw + rest) / 2;
        } else {
            plan.unkept_rules.emplace_back("min_rip");
            last_width = rest;
        }
    }
    const std::int64_t R = full + (first_width > 0) + (last_width > 0);
    if (first_width > 0) {
        plan.bands.push_back({first_width, 1});
    }
    if (full > 0) {
        plan.bands.push_back({g.bw, full});
    }
    if (last_width > 0) {
        plan.bands.push_back({last_width, 1});
    }
    g.narrow_width = last_width > 0 ? last_width : g.bw;
    g.lanes = std::max(1.0, std::floor((g.bw + g.k) / (g.narrow_width + g.k) + 1e-9));
    const auto type_of = [&](std::int64_t i) {
        const bool ripped = (i == 0 && first_width > 0) || (i == R - 1 && last_width > 0);
        return row_type{ripped ? g.narrow_width : g.bw, ripped ? 1 : 0};
    };

    g.P = rules.min_piece_mm;
    const double reachable = largest_min_piece(g);
    if (reachable < g.P - g.tol) {
        plan.unkept_rules.emplace_back("min_piece");
        g.P = reachable; // as close to the rule as rows allow
    }
    g.keep_min = std::max(g.P, 1.0);

    // The search, giving up joint rules only when no rows keep them.
    const bool block = static_cast<std::size_t>(R) > max_searched_rows;
    std::vector<row_type> searched;
    for (std::int64_t i = 0; i < (block ? static_cast<std::int64_t>(block_rows) : R); ++i) {
        searched.push_back(block ? row_type{g.bw, 0} : type_of(i));
    }
    const std::int64_t work = options.work > 0 ? options.work : default_work;
    search_result found;
    const struct {
        double J, H;
        const char* dropped;
    } tries[] = {{rules.min_offset_mm, rules.h_joint_mm, nullptr},
                 {rules.min_offset_mm, 0, "h_joint"},
                 {0, rules.h_joint_mm, "min_offset"},
                 {0, 0, nullptr}};
    for (const auto& t : tries) {
        g.J = t.J;
        g.H = t.H;
        found = search(g, searched, block, work, deadline);
        if (!found.f.empty()) {
            if (t.dropped) {
                plan.unkept_rules.emplace_back(t.dropped);
            } else if (t.J == 0 && t.H == 0 && (rules.min_offset_mm > 0 || rules.h_joint_mm > 0)) {
                plan.unkept_rules.emplace_back("min_offset");
                if (rules.h_joint_mm > 0) {
                    plan.unkept_rules.emplace_back("h_joint");
                }
            }
            break;
        }
    }
    plan.stopped_by_clock = found.stopped;
    const std::size_t K = found.f.size();
    const std::size_t shift = block && first_width > 0 ? K - 1 : 0;
    const auto f_of = [&](std::int64_t i) {
        return found.f[(static_cast<std::size_t>(i) + shift) % K];
    };

    std::int64_t pieces = 0;
    std::vector<row_shape> shapes(block ? K : static_cast<std::size_t>(R));
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        shapes[i] = shape(g, found.f[i]);
    }
    if (block) {
        // Every row's shape is one of the block's.
        for (std::int64_t i = 0; i < R; ++i) {
            pieces += shapes[(static_cast<std::size_t>(i) + shift) % K].pieces();
        }
    } else {
        for (const row_shape& sh : shapes) {
            pieces += sh.pieces();
        }
    }
    plan.pieces = pieces;
    plan.listed = pieces <= max_listed_pieces;
    plan.lower_bound = board_lower_bound(g.A, plan.bands, g.bw, g.bl, g.k);

    if (block && !plan.listed) {
        // The full-width rows between the edges run through the block from
        // its start: whole blocks and a part of one, each packed on its own.
        const std::int64_t mid = full;
        const auto q = mid / static_cast<std::int64_t>(K);
        const auto part = static_cast<std::size_t>(mid % static_cast<std::int64_t>(K));
        const auto count = [&](std::size_t n) {
            std::vector<item> items;
            std::int64_t whole = 0;
            for (std::size_t i = 0; i < n; ++i) {
                items_of(shapes[i], {g.bw, 0}, g, i, items);
                whole += shapes[i].whole + (shapes[i].first_whole ? 1 : 0);
            }
            return whole + pack(items, g, nullptr);
        };
        std::int64_t boards = q * count(K) + count(part);
        std::vector<item> ripped;
        for (const std::int64_t i : {std::int64_t{0}, R - 1}) {
            if (type_of(i).cls == 1 && (i == 0 || R > 1)) {
                items_of(shape(g, f_of(i)), type_of(i), g, static_cast<std::size_t>(i), ripped);
            }
        }
        const auto strips = pack(ripped, g, nullptr);
        boards += static_cast<std::int64_t>(std::ceil(static_cast<double>(strips) / g.lanes));
        plan.boards = boards;
        return plan;
    }

    // Every row's pieces, packed by width class.
    std::vector<row_shape> all(static_cast<std::size_t>(R));
    std::vector<item> items[2];
    std::int64_t whole_full = 0;
    for (std::int64_t i = 0; i < R; ++i) {
        const auto r = static_cast<std::size_t>(i);
        all[r] = block ? shapes[(r + shift) % K] : shapes[r];
        const row_type type = type_of(i);
        items_of(all[r], type, g, r, items[type.cls]);
        if (type.cls == 0) {
            whole_full += all[r].whole + (all[r].first_whole ? 1 : 0);
        }
    }
    std::vector<placement> placed[2];
    const std::int64_t bins_full = pack(items[0], g, plan.listed ? &placed[0] : nullptr);
    const std::int64_t strips = pack(items[1], g, plan.listed ? &placed[1] : nullptr);
    plan.boards = whole_full + bins_full +
                  static_cast<std::int64_t>(std::ceil(static_cast<double>(strips) / g.lanes));
    if (!plan.listed) {
        return plan;
    }

    // Board numbers in laying order of first use.
    std::vector<std::vector<placement>> where(static_cast<std::size_t>(R));
    for (std::size_t r = 0; r < all.size(); ++r) {
        where[r].assign(static_cast<std::size_t>(all[r].pieces()), {-1, 0});
    }
    for (int cls = 0; cls < 2; ++cls) {
        for (std::size_t n = 0; n < items[cls].size(); ++n) {
            where[items[cls][n].row][items[cls][n].index] = placed[cls][n];
        }
    }
    std::map<std::pair<int, std::int64_t>, std::int64_t> numbers;
    std::int64_t next = 0;
    const auto number = [&](int cls, std::int64_t bin) {
        const auto [it, fresh] = numbers.try_emplace({cls, bin}, next + 1);
        if (fresh) {
            ++next;
        }
        return it->second;
    };
    for (std::int64_t i = 0; i < R; ++i) {
        const auto r = static_cast<std::size_t>(i);
        const row_type type = type_of(i);
        const row_shape& sh = all[r];
        cut_row row{type.width, {}};
        std::vector<double> lengths{sh.first};
        lengths.insert(lengths.end(), static_cast<std::size_t>(sh.whole), g.bl);
        if (sh.last > 0) {
            lengths.push_back(sh.last);
        }
        for (std::size_t p = 0; p < lengths.size(); ++p) {
            const placement at = where[r][p];
            cut_piece piece{};
            piece.length_mm = lengths[p];
            if (at.bin < 0) {
                piece.board = ++next; // a whole board
            } else if (type.cls == 0) {
                piece.board = number(0, at.bin);
                piece.board_at_mm = at.at;
            } else {
                const auto lanes = static_cast<std::int64_t>(g.lanes);
                piece.board = number(1, at.bin / lanes);
                piece.board_at_mm = at.at;
                piece.board_side_mm = static_cast<double>(at.bin % lanes) * (g.narrow_width + g.k);
            }
            row.pieces.push_back(piece);
        }
        plan.rows.push_back(std::move(row));
    }
    place_rows(plan, gap);
    return plan;
}
