// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/row_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "cutting/offcut_pool.h"
#include "cutting/precondition.h"
#include "cutting/row_candidates.h"
#include "cutting/row_packing.h"

namespace {

// Rows weighed for each partial plan: the rows the maker finds first (kept
// offcuts used up, window edges) hold the good ones; more cost time.
constexpr std::size_t most_rows_per_plan = 48;

// Rows weighed for each partial plan when no row fits otherwise.
constexpr std::size_t most_rows_when_stuck = 1024;

// A kept row must leave rows to lay after it: the next when rows are made
// cheaply, this many when thoroughly, where the neighbours' joints leave
// so little room that plans walk into rows that cannot be laid two rows on.
constexpr std::size_t lookahead_rows = 2;
// Rows tried for each row looked ahead at but the last.
constexpr std::size_t rows_tried_ahead = 8;

// Partial plans that share the row this many rows back are one line of
// descent; each line keeps at most this share of the beam before the rest
// are filled by score, so that the beam does not narrow to one history that
// a few rows on cannot go on (rooms whose neighbouring joints leave little
// room).
constexpr std::size_t diversity_rows = 3;
constexpr std::size_t diversity_share = 4;

// Where every partial plan comes to a row that cannot be laid, the search
// goes back this many rows, once, and lays them thoroughly: cheaper than
// laying the whole floor again, and enough where a few rows ran into a
// corner of the neighbours' joints.
constexpr std::size_t rows_gone_back = 3;

// A floor whose rows no plan of the first variant lays is searched once
// more with a beam this many times wider before the rules are eased: floors
// whose rows change length (the rows beside a notch) need the room.
constexpr std::size_t beam_widened_when_stuck = 4;

// Rows a partial plan is expected to weigh, to size the beam from the work.
constexpr double rows_weighed_per_plan = 24;

// The beam never grows past this: wider beams find no fewer boards on the
// rooms measured and only cost time.
constexpr std::size_t widest_beam = 256;

// Variants of the search kept side by side: how much of its share of a
// board a kept offcut counts for (it may never be used), and the share of
// the work. No one weight wins on every room, so three run and the plan of
// fewest boards is kept.
struct variant {
    double offcut_worth;
    double work_share;
};
constexpr std::array<variant, 3> variants{{{0.8, 0.5}, {0.5, 0.25}, {0.95, 0.25}}};

constexpr std::uint32_t no_row = std::numeric_limits<std::uint32_t>::max();

std::uint64_t mix(std::uint64_t h, std::uint64_t x) {
    return (h ^ x) * 0x100000001B3u + (h >> 29);
}

// One row of one floor, in the order the search lays them.
struct row_slot {
    const search_row* row;
    const rules_in_force* rules;
    std::size_t index; // in its floor
    std::size_t rows;  // of its floor
    bool repeated;
    int width; // class
};

// A row kept in some partial plan: its pieces and joints, and the row
// before it in that plan.
struct kept_row {
    laid_row pieces;
    joint_set joints;
    std::uint64_t hash; // of the pieces
    std::uint32_t before;
};

struct plan_state {
    offcut_pool pool;
    std::uint32_t last = no_row;                        // the plan's last row
    std::uint32_t before_last = no_row;                 // and the one before
    std::array<std::uint32_t, 2> first{no_row, no_row}; // of the floor: rows 0 and 1
};

// A candidate row of a partial plan, weighed.
struct child {
    double score;
    std::size_t plan;
    std::size_t row; // in the candidates
    std::uint64_t hash;
};

// The joints around a row: of the last two rows laid and of its floor's
// first two.
struct nearby {
    const joint_set* last;
    const joint_set* before_last;
    const joint_set* first0;
    const joint_set* first1;
};

// The neighbours whose joints a row keeps clear of, with their distances.
std::span<const joint_neighbour> neighbours_of(const row_slot& slot, const nearby& n,
                                               std::array<joint_neighbour, 4>& out) {
    std::size_t count = 0;
    const rules_in_force& r = *slot.rules;
    if (slot.index >= 1) {
        out[count++] = {n.last, r.min_offset_mm};
    }
    if (slot.index >= 2) {
        out[count++] = {n.before_last, r.h_joint_mm};
    }
    // A repeated block: its last rows lie before its first.
    if (slot.repeated && slot.rows >= 4) {
        if (slot.index == slot.rows - 1) {
            out[count++] = {n.first0, r.min_offset_mm};
            out[count++] = {n.first1, r.h_joint_mm};
        } else if (slot.index == slot.rows - 2) {
            out[count++] = {n.first0, r.h_joint_mm};
        }
    }
    return std::span(out).first(count);
}

// The joints of a row laid in its runs.
void joints_of(const search_row& row, std::span<const std::span<const laid_piece>> runs,
               double board, double tol, joint_set& out) {
    out.clear();
    for (std::size_t j = 0; j < runs.size(); ++j) {
        double x = row.runs[j].start;
        const double end = row.runs[j].end;
        for (const laid_piece& p : runs[j]) {
            const double to = x + p.length_mm * static_cast<double>(p.count);
            // Joints after every piece but the run's last.
            const std::int64_t count = to < end - tol ? p.count : p.count - 1;
            add_joints(out, x + p.length_mm, count, board, tol);
            x = to;
        }
        if (j + 1 < runs.size() && row.runs[j + 1].start <= end + tol) {
            add_joints(out, end, 1, board, tol);
        }
    }
}

class beam_search {
  public:
    beam_search(std::span<const search_floor> floors, const board_stock& stock,
                const search_limits& limits);
    searched_rows run();

  private:
    searched_rows run_variant(const variant& v, std::size_t width, making how);
    void weigh_children(std::size_t g, const variant& v, making how);
    bool lay_row(std::size_t g, const variant& v, std::size_t keep, making how);
    bool leads_on(std::size_t g, const plan_state& s, std::size_t c);
    bool can_follow(std::size_t g, const nearby& n, std::size_t rows);
    void keep_child(std::size_t g, const child& ch);
    double score_of(const offcut_pool& pool, const variant& v, std::size_t g);
    void find_needs();
    std::uint64_t hash_of(const offcut_pool& pool, std::uint64_t row_hash,
                          std::uint32_t last) const;
    nearby around(const plan_state& s) const;
    void candidate_runs(std::size_t c, std::size_t runs);
    searched_rows result(const plan_state& best, bool stopped) const;

    std::span<const search_floor> floors_;
    board_stock stock_;
    search_limits limits_;
    pool_setup setup_;
    double tol_;
    std::vector<row_slot> slots_;
    row_maker maker_;

    // The search's working state, reused from row to row.
    std::vector<kept_row> kept_;
    std::vector<plan_state> beam_, next_;
    candidate_rows candidates_;
    std::vector<child> children_;
    std::vector<std::uint64_t> seen_;
    std::vector<std::uint32_t> roots_;     // of each partial plan in the beam
    std::vector<std::uint32_t> kept_from_; // the root of each plan kept
    std::vector<bool> taken_;              // children already tried
    offcut_pool scratch_;
    std::vector<double> offcuts_;
    std::vector<std::span<const laid_piece>> runs_;
    joint_set joints_;
    std::array<joint_neighbour, 4> neighbours_{};
    // For looking ahead, one of each a row further on.
    struct ahead {
        row_maker maker;
        candidate_rows rows;
        std::vector<std::span<const laid_piece>> runs;
        joint_set joints;
        std::array<joint_neighbour, 4> neighbours{};
    };
    std::vector<ahead> ahead_;
    making how_ = making::cheapest;                  // of the row being laid
    std::unordered_map<std::uint64_t, bool> led_on_; // leads_on of this row
    std::vector<std::vector<double>> need_after_;    // by row, then width class
    std::vector<double> worth_by_width_;             // scratch for score_of
};

beam_search::beam_search(std::span<const search_floor> floors, const board_stock& stock,
                         const search_limits& limits)
    : floors_(floors), stock_(stock), limits_(limits), setup_(pool_setup_for(floors, stock)),
      tol_(setup_.tol), maker_(stock.length_mm, setup_.tol), scratch_(setup_, false) {
    for (std::size_t i = 0; i < lookahead_rows; ++i) {
        ahead_.push_back({row_maker(stock.length_mm, setup_.tol), {}, {}, {}, {}});
    }
    for (const search_floor& floor : floors) {
        expects(floor.rules.min_piece_mm >= 0 && floor.rules.min_offset_mm >= 0 &&
                    floor.rules.h_joint_mm >= 0,
                "rules of no negative length");
        for (std::size_t i = 0; i < floor.rows.size(); ++i) {
            const search_row& row = floor.rows[i];
            expects(!row.runs.empty(), "a row has a run");
            for (std::size_t j = 0; j < row.runs.size(); ++j) {
                expects(row.runs[j].end > row.runs[j].start &&
                            (j == 0 || row.runs[j].start >= row.runs[j - 1].end),
                        "runs in order along the row, apart");
            }
            slots_.push_back({&row, &floor.rules, i, floor.rows.size(), floor.repeated,
                              width_class_of(setup_, row.width_mm)});
        }
    }
}

// Boards bought less what the kept offcuts are worth: a share of a board
// for each, counted at most up to what the rows still to lay need cut.
double beam_search::score_of(const offcut_pool& pool, const variant& v, std::size_t g) {
    std::vector<double>& kept = worth_by_width_;
    kept.assign(setup_.widths.size(), 0);
    for (const offcut_pool::offcut& o : pool.offcuts()) {
        const double share =
            std::min(1.0, (o.length + stock_.kerf_mm) / (stock_.length_mm + stock_.kerf_mm));
        kept[static_cast<std::size_t>(o.width)] +=
            static_cast<double>(o.count) * share /
            static_cast<double>(setup_.widths[static_cast<std::size_t>(o.width)].lanes);
    }
    double worth = 0;
    for (std::size_t w = 0; w < kept.size(); ++w) {
        worth += std::min(kept[w], need_after_[g][w]);
    }
    return static_cast<double>(pool.boards()) - v.offcut_worth * worth;
}

// For each row, what the rows after it need cut at least, by width class,
// in shares of a board: a full row its length past whole boards (with a
// second piece where that is under the minimum piece), a narrow row all of
// it, in strips.
void beam_search::find_needs() {
    const double board = stock_.length_mm;
    const double unit = board + stock_.kerf_mm;
    need_after_.assign(slots_.size(), std::vector<double>(setup_.widths.size(), 0));
    std::vector<double> need(setup_.widths.size(), 0);
    for (std::size_t g = slots_.size(); g-- > 0;) {
        need_after_[g] = need;
        const row_slot& slot = slots_[g];
        const auto w = static_cast<std::size_t>(slot.width);
        for (const run_mm& run : slot.row->runs) {
            const double length = run.end - run.start;
            if (slot.width != 0) {
                need[w] += length / board / static_cast<double>(setup_.widths[w].lanes);
                continue;
            }
            const double rest = length - std::floor(length / board + tol_ / board) * board;
            if (rest <= tol_) {
                continue;
            }
            need[w] += rest >= slot.rules->min_piece_mm - tol_ || length < board
                           ? (rest + stock_.kerf_mm) / unit
                           : (rest + board + 2 * stock_.kerf_mm) / unit;
        }
    }
}

std::uint64_t beam_search::hash_of(const offcut_pool& pool, std::uint64_t row_hash,
                                   std::uint32_t last) const {
    std::uint64_t h = mix(row_hash, last == no_row ? 0 : kept_[last].hash);
    for (const offcut_pool::offcut& o : pool.offcuts()) {
        h = mix(h, static_cast<std::uint64_t>(o.width));
        h = mix(h, std::bit_cast<std::uint64_t>(o.length));
        h = mix(h, static_cast<std::uint64_t>(o.count));
    }
    return h;
}

nearby beam_search::around(const plan_state& s) const {
    const auto joints = [&](std::uint32_t r) { return r == no_row ? nullptr : &kept_[r].joints; };
    return {joints(s.last), joints(s.before_last), joints(s.first[0]), joints(s.first[1])};
}

void beam_search::candidate_runs(std::size_t c, std::size_t runs) {
    runs_.clear();
    for (std::size_t j = 0; j < runs; ++j) {
        runs_.push_back(candidates_.run(c, j));
    }
}

// Every partial plan's candidate rows for row g, weighed.
void beam_search::weigh_children(std::size_t g, const variant& v, making how) {
    const row_slot& slot = slots_[g];
    for (std::size_t si = 0; si < beam_.size(); ++si) {
        // Looking exhaustively may take long on rows of many runs: past the
        // safety stop it ends, and where it found no row the search finds
        // none (whoever asked then eases the rules).
        if (how == making::exhaustive && std::chrono::steady_clock::now() > limits_.stop) {
            break;
        }
        const plan_state& s = beam_[si];
        joint_windows windows(neighbours_of(slot, around(s), neighbours_), stock_.length_mm, tol_);
        // The kept offcuts this row could use up: its own width's and the full width's.
        offcuts_.clear();
        for (const offcut_pool::offcut& o : s.pool.offcuts()) {
            if ((o.width == slot.width || o.width == 0) && o.length < stock_.length_mm - tol_) {
                offcuts_.push_back(o.length);
            }
        }
        std::sort(offcuts_.begin(), offcuts_.end());
        offcuts_.erase(std::unique(offcuts_.begin(), offcuts_.end()), offcuts_.end());
        const row_terms terms{slot.row->runs, slot.rules->min_piece_mm, offcuts_,
                              slot.row->whole_boards_only};
        const std::size_t first = candidates_.size();
        maker_.make(terms, windows,
                    how == making::exhaustive ? most_rows_when_stuck : most_rows_per_plan, how,
                    candidates_);
        for (std::size_t c = first; c < candidates_.size(); ++c) {
            scratch_.assign(s.pool);
            cut_pieces(candidates_.pieces(c, slot.row->runs.size()), slot.width, scratch_, nullptr);
            children_.push_back({score_of(scratch_, v, g), si, c,
                                 hash_of(scratch_, candidates_.at(c).hash, s.last)});
        }
    }
}

// Whether the row after g can still be laid once candidate c follows plan s.
bool beam_search::leads_on(std::size_t g, const plan_state& s, std::size_t c) {
    const row_slot& slot = slots_[g];
    // The same row after the same last row leads on the same way, whatever
    // the offcuts; a repeated block's last rows look at its first ones too.
    std::uint64_t key = mix(candidates_.at(c).hash, s.last == no_row ? 0 : kept_[s.last].hash);
    if (slot.repeated && slot.index + 3 >= slot.rows) {
        for (const std::uint32_t first : s.first) {
            key = mix(key, first == no_row ? 0 : kept_[first].hash);
        }
    }
    if (const auto known = led_on_.find(key); known != led_on_.end()) {
        return known->second;
    }
    candidate_runs(c, slot.row->runs.size());
    joints_of(*slot.row, runs_, stock_.length_mm, tol_, joints_);
    const nearby was = around(s);
    const nearby then{&joints_, was.last, slot.index == 0 ? &joints_ : was.first0,
                      slot.index == 1 ? &joints_ : was.first1};
    const bool leads = can_follow(g + 1, then, how_ == making::cheapest ? 1 : lookahead_rows);
    led_on_.emplace(key, leads);
    return leads;
}

// Whether rows g onwards, rows more of them, can be laid after rows with
// these joints.
bool beam_search::can_follow(std::size_t g, const nearby& n, std::size_t rows) {
    if (rows == 0 || g >= slots_.size() || slots_[g].index == 0) {
        return true;
    }
    ahead& a = ahead_[rows - 1];
    const row_slot& slot = slots_[g];
    joint_windows windows(neighbours_of(slot, n, a.neighbours), stock_.length_mm, tol_);
    if (rows == 1) {
        // Any pieces at all: the joints reachable along each run.
        return touching_joints_allowed(slot.row->runs, windows, tol_) &&
               std::all_of(slot.row->runs.begin(), slot.row->runs.end(), [&](const run_mm& run) {
                   return windows.fillable(run.start, run.end,
                                           std::max(slot.rules->min_piece_mm, shortest_cut_mm));
               });
    }
    a.rows.clear();
    const row_terms terms{
        slot.row->runs, slot.rules->min_piece_mm, {}, slot.row->whole_boards_only};
    a.maker.make(terms, windows, rows_tried_ahead, making::cheapest, a.rows);
    for (std::size_t c = 0; c < a.rows.size(); ++c) {
        a.runs.clear();
        for (std::size_t j = 0; j < slot.row->runs.size(); ++j) {
            a.runs.push_back(a.rows.run(c, j));
        }
        joints_of(*slot.row, a.runs, stock_.length_mm, tol_, a.joints);
        const nearby then{&a.joints, n.last, slot.index == 0 ? &a.joints : n.first0,
                          slot.index == 1 ? &a.joints : n.first1};
        if (can_follow(g + 1, then, rows - 1)) {
            return true;
        }
    }
    return false;
}

void beam_search::keep_child(std::size_t g, const child& ch) {
    const row_slot& slot = slots_[g];
    const plan_state& s = beam_[ch.plan];
    candidate_runs(ch.row, slot.row->runs.size());
    kept_row row{
        candidates_.laid(ch.row, slot.row->runs.size()), {}, candidates_.at(ch.row).hash, s.last};
    joints_of(*slot.row, runs_, stock_.length_mm, tol_, row.joints);
    const auto id = static_cast<std::uint32_t>(kept_.size());
    kept_.push_back(std::move(row));

    plan_state& n = next_.emplace_back(plan_state{offcut_pool(setup_, false)});
    n.pool.assign(s.pool);
    cut_pieces(candidates_.pieces(ch.row, slot.row->runs.size()), slot.width, n.pool, nullptr);
    n.last = id;
    n.before_last = s.last;
    n.first = s.first;
    if (slot.index < 2) {
        n.first[slot.index] = id;
    }
}

searched_rows beam_search::result(const plan_state& best, bool stopped) const {
    searched_rows out;
    out.found = true;
    out.stopped_by_clock = stopped;
    std::vector<std::uint32_t> path(slots_.size());
    std::uint32_t at = best.last;
    for (std::size_t g = slots_.size(); g-- > 0;) {
        path[g] = at;
        at = kept_[at].before;
    }
    std::size_t g = 0;
    for (const search_floor& floor : floors_) {
        auto& rows = out.floors.emplace_back();
        for (std::size_t i = 0; i < floor.rows.size(); ++i) {
            rows.push_back(kept_[path[g++]].pieces);
        }
    }
    return out;
}

// Lays row g after every partial plan in the beam into next_, the best keep
// of them that differ and lead on; false when none does.
bool beam_search::lay_row(std::size_t g, const variant& v, std::size_t keep, making how) {
    how_ = how;
    led_on_.clear();
    candidates_.clear();
    children_.clear();
    next_.clear();
    weigh_children(g, v, how);
    std::stable_sort(children_.begin(), children_.end(),
                     [](const child& a, const child& b) { return a.score < b.score; });
    // The row some rows back that each partial plan descends from.
    roots_.clear();
    for (const plan_state& s : beam_) {
        std::uint32_t root = s.last;
        for (std::size_t d = 1; d < diversity_rows && root != no_row; ++d) {
            root = kept_[root].before;
        }
        roots_.push_back(root);
    }
    const std::size_t quota = std::max<std::size_t>(1, keep / diversity_share);
    seen_.clear();
    kept_from_.clear();
    taken_.assign(children_.size(), false);
    // First the best of each line of descent, then the best of the rest.
    for (const bool diverse : {true, false}) {
        for (std::size_t i = 0; i < children_.size() && next_.size() < keep; ++i) {
            const child& ch = children_[i];
            if (taken_[i] || std::find(seen_.begin(), seen_.end(), ch.hash) != seen_.end()) {
                continue;
            }
            const std::uint32_t root = roots_[ch.plan];
            const auto same =
                static_cast<std::size_t>(std::count(kept_from_.begin(), kept_from_.end(), root));
            if (diverse && same >= quota) {
                continue;
            }
            taken_[i] = true;
            if (!leads_on(g, beam_[ch.plan], ch.row)) {
                continue;
            }
            seen_.push_back(ch.hash);
            kept_from_.push_back(root);
            keep_child(g, ch);
        }
    }
    return !next_.empty();
}

searched_rows beam_search::run_variant(const variant& v, std::size_t width, making how) {
    kept_.clear();
    beam_.clear();
    beam_.push_back(plan_state{offcut_pool(setup_, false)});
    // The beams before the last rows laid, to go back to once; the rows
    // gone back over are laid thoroughly.
    std::vector<std::vector<plan_state>> before;
    std::size_t thorough_until = 0;
    bool gone_back = false;
    bool stopped = false;
    for (std::size_t g = 0; g < slots_.size(); ++g) {
        if (!stopped && std::chrono::steady_clock::now() > limits_.stop) {
            stopped = true;
        }
        const std::size_t keep = stopped ? 1 : width;
        const making here = g < thorough_until ? making::thorough : how;
        // A row nothing else fits is looked for exhaustively, when the
        // rows are already made thoroughly.
        if (!lay_row(g, v, keep, here) &&
            (here == making::cheapest || !lay_row(g, v, keep, making::exhaustive))) {
            if (here != making::cheapest || gone_back || before.empty() ||
                slots_[g].index < before.size()) {
                return {};
            }
            gone_back = true;
            thorough_until = g + 1;
            g -= before.size() + 1;
            beam_ = std::move(before.front());
            before.clear();
            continue;
        }
        before.push_back(beam_);
        if (before.size() > rows_gone_back) {
            before.erase(before.begin());
        }
        std::swap(beam_, next_);
    }
    // The plan that the packing lays with the fewest boards: cutting the
    // rows longest first may pair pieces that laying order did not.
    searched_rows best;
    for (const plan_state& s : beam_) {
        searched_rows found = result(s, stopped);
        found.boards = count_boards(floors_, found.floors, stock_);
        if (!best.found || found.boards < best.boards) {
            best = std::move(found);
        }
    }
    return best;
}

searched_rows beam_search::run() {
    find_needs();
    if (slots_.empty()) {
        searched_rows none;
        none.found = true;
        for (std::size_t f = 0; f < floors_.size(); ++f) {
            none.floors.emplace_back();
        }
        return none;
    }
    searched_rows best;
    making how = making::cheapest;
    for (const variant& v : variants) {
        const double share = static_cast<double>(limits_.work) * v.work_share /
                             (static_cast<double>(slots_.size()) * rows_weighed_per_plan);
        const auto width = static_cast<std::size_t>(
            std::clamp(std::floor(share), 1.0, static_cast<double>(widest_beam)));
        // Rows made cheaply walk into rows that cannot be laid where the
        // neighbours' joints leave little room; then the room is searched
        // with rows made thoroughly, in this variant and the ones after,
        // and if the first variant still finds none, with a wider beam.
        searched_rows found = run_variant(v, width, how);
        if (!found.found && how == making::cheapest) {
            how = making::thorough;
            found = run_variant(v, width, how);
        }
        if (!found.found && !best.found) {
            const std::size_t wider = std::min(widest_beam, width * beam_widened_when_stuck);
            found = wider > width ? run_variant(v, wider, how) : searched_rows{};
            if (!found.found) {
                return found; // no rows keep the rules, as far as the search can tell
            }
        }
        if (found.found && (!best.found || found.boards < best.boards)) {
            best = std::move(found);
        }
        if (best.stopped_by_clock) {
            break;
        }
    }
    return best;
}

} // namespace

searched_rows search_rows(std::span<const search_floor> floors, const board_stock& stock,
                          const search_limits& limits) {
    beam_search search(floors, stock, limits);
    return search.run();
}
