// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/row_candidates.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "cutting/precondition.h"

namespace {

// Rows are made with two cut pieces a run first, then three and more up to
// this: most rows need two, rows squeezed between neighbours' joints a few
// in a row (a room of 10 m with 910 mm boards keeps its rules with five).
constexpr int most_cuts_per_run = 6;

// Rows made with the fewest cuts that give at least this share of the rows
// asked for end the making: rows with more cuts cost more boards.
constexpr std::size_t enough_rows_divisor = 2;

// Steps of the making of one row, at most: a bound on the work where the
// neighbours leave many ways of cutting and few that end the run. Looking
// exhaustively, for a row that nothing else fits, may take more.
constexpr std::int64_t most_steps_per_row = 4000;
constexpr std::int64_t most_steps_exhaustive = 64000;
// Looking for any row at all: past this many steps without one, a row is
// taken to exist. Most dead ends show within a few hundred steps, and
// proving the rest costs more than the plans they would save.
constexpr std::int64_t most_steps_for_any = 600;

// Where one cut piece may end: a few window edges, the kept offcuts' lengths
// and the ends that line the run's last joint up; past this many the rows
// multiply without finding better ones.
constexpr std::size_t most_ends_per_cut = 12;
// Stretches of whole boards this long or shorter are also tried shorter,
// board by board, so that a cut piece may sit between any two boards of a
// short row; a longer stretch is tried whole or one board short.
constexpr std::int64_t stretches_tried = 4;

// Inside a row, after its first cut, a piece needs only get past a
// neighbour's joint: the first few ends do.
constexpr std::size_t most_ends_inside = 8;

// The fine grid tried when nothing else fits: half a millimetre, coarser
// only for boards so long that the grid would pass this many points.
constexpr double fine_step_mm = 0.5;
constexpr double most_fine_points = 4096;

std::uint64_t mix(std::uint64_t h, std::uint64_t x) {
    return (h ^ x) * 0x100000001B3u + (h >> 29);
}

} // namespace

void candidate_rows::clear() {
    pieces_.clear();
    run_sizes_.clear();
    run_firsts_.clear();
    rows_.clear();
}

std::span<const laid_piece> candidate_rows::run(std::size_t r, std::size_t j) const {
    const std::size_t at = rows_[r].first_run + j;
    return std::span(pieces_).subspan(run_firsts_[at], run_sizes_[at]);
}

std::span<const laid_piece> candidate_rows::pieces(std::size_t r, std::size_t runs) const {
    const std::size_t last = rows_[r].first_run + runs - 1;
    const std::size_t first = run_firsts_[rows_[r].first_run];
    return std::span(pieces_).subspan(first, run_firsts_[last] + run_sizes_[last] - first);
}

laid_row candidate_rows::laid(std::size_t r, std::size_t runs) const {
    laid_row row(runs);
    for (std::size_t j = 0; j < runs; ++j) {
        const auto pieces = run(r, j);
        row[j].assign(pieces.begin(), pieces.end());
    }
    return row;
}

bool candidate_rows::add(std::span<const laid_piece> pieces,
                         std::span<const std::uint32_t> run_sizes) {
    std::uint64_t h = 0xCBF29CE484222325u;
    for (const laid_piece& p : pieces) {
        h = mix(h, std::bit_cast<std::uint64_t>(p.length_mm));
        h = mix(h, static_cast<std::uint64_t>(p.count));
    }
    for (const std::uint32_t n : run_sizes) {
        h = mix(h, n);
    }
    row added{static_cast<std::uint32_t>(pieces_.size()),
              static_cast<std::uint32_t>(run_sizes_.size()), h};
    for (std::size_t r = rows_.size(); r-- > 0 && rows_[r].first_piece >= batch_first_;) {
        if (rows_[r].hash == h) {
            return false;
        }
    }
    std::uint32_t first = added.first_piece;
    for (const std::uint32_t n : run_sizes) {
        run_firsts_.push_back(first);
        run_sizes_.push_back(n);
        first += n;
    }
    pieces_.insert(pieces_.end(), pieces.begin(), pieces.end());
    rows_.push_back(added);
    return true;
}

void candidate_rows::begin_batch() {
    batch_first_ = static_cast<std::uint32_t>(pieces_.size());
}

row_maker::row_maker(double board_mm, double tol) : board_(board_mm), tol_(tol) {
    expects(board_mm > 0 && tol > 0, "a board and a tolerance");
}

// Whether a cut piece from x to y reaches into the stretch for whole boards.
bool row_maker::in_whole_only(double x, double y) const {
    const std::optional<run_mm>& only = terms_->whole_boards_only;
    return only && y > only->start + tol_ && x < only->end - tol_;
}

bool row_maker::full() const {
    return made_ >= std::min(cap_, limit_) || steps_ >= step_cap_;
}

void row_maker::push(double length, std::int64_t count) {
    pieces_.push_back({length, count});
}

bool touching_joints_allowed(std::span<const run_mm> runs, const joint_windows& windows,
                             double tol) {
    for (std::size_t j = 1; j < runs.size(); ++j) {
        if (runs[j].start <= runs[j - 1].end + tol && !windows.allowed(runs[j - 1].end)) {
            return false;
        }
    }
    return true;
}

void row_maker::make(const row_terms& terms, joint_windows& windows, std::size_t cap, making how,
                     candidate_rows& out) {
    expects(!terms.runs.empty(), "a row has a run");
    if (!touching_joints_allowed(terms.runs, windows, tol_)) {
        cut_short_ = false;
        step_cap_ = 0;
        return;
    }
    terms_ = &terms;
    windows_ = &windows;
    out_ = &out;
    cap_ = cap;
    made_ = 0;
    limit_ = cap;
    how_ = how;
    pieces_.clear();
    run_sizes_.clear();
    run_begins_.clear();
    tails_.resize(terms.runs.size());
    for (std::size_t j = 0; j < terms.runs.size(); ++j) {
        find_tail_joints(terms.runs[j], tails_[j]);
    }
    out.begin_batch();
    run_ = 0;
    steps_ = 0;
    if (step_cap_ == 0) {
        step_cap_ = how == making::exhaustive ? most_steps_exhaustive : most_steps_per_row;
    }
    least_ = std::max(terms.min_piece_mm, shortest_cut_mm);
    const double spread = board_ - least_;
    covering_cuts_ =
        spread > tol_ ? static_cast<int>(std::ceil(board_ / spread)) : most_cuts_per_run + 1;
    const std::size_t enough =
        how == making::cheapest ? std::max<std::size_t>(1, cap / enough_rows_divisor) : cap;
    // Cheaply: rows of two cuts a run, then more while they are too few;
    // thoroughly: rows of any number of cuts side by side.
    for (most_cuts_ = how == making::cheapest ? 2 : most_cuts_per_run;
         most_cuts_ <= most_cuts_per_run && made_ < enough; ++most_cuts_) {
        limit_ = cap;
        start_run();
    }
    cut_short_ = steps_ >= step_cap_;
    step_cap_ = 0;
}

bool row_maker::any(std::span<const run_mm> runs, double min_piece_mm, joint_windows& windows) {
    const row_terms terms{runs, min_piece_mm, {}};
    scratch_.clear();
    step_cap_ = most_steps_for_any;
    make(terms, windows, 1, making::cheapest, scratch_);
    return scratch_.size() > 0 || cut_short_;
}

void row_maker::start_run() {
    const run_mm& r = terms_->runs[run_];
    run_begins_.push_back(pieces_.size());
    const double length = r.end - r.start;
    if (length < terms_->min_piece_mm - tol_ || length <= board_ + tol_) {
        // A run shorter than the minimum piece takes one piece; one no
        // longer than a board may too.
        if (length > 0) {
            push(std::min(length, board_), 1);
            run_done();
            pieces_.pop_back();
        }
        if (length < terms_->min_piece_mm - tol_) {
            run_begins_.pop_back();
            return;
        }
    }
    grow(r.start, 0, false);
    run_begins_.pop_back();
}

void row_maker::run_done() {
    run_sizes_.push_back(static_cast<std::uint32_t>(pieces_.size() - run_begins_.back()));
    if (run_ + 1 == terms_->runs.size()) {
        if (out_->add(pieces_, run_sizes_)) {
            ++made_;
        }
    } else {
        ++run_;
        start_run();
        --run_;
    }
    run_sizes_.pop_back();
}

// Where the run's last joint may go: the edges of the windows within the
// last piece's reach of the run's end, and where a last piece uses up a kept
// offcut.
void row_maker::find_tail_joints(const run_mm& r, std::vector<double>& tails) {
    tails.clear();
    const double lo = std::max(r.start, r.end - board_);
    const double hi = r.end - least_;
    if (lo > hi) {
        return;
    }
    found_.clear();
    windows_->windows(lo, hi, found_);
    for (const window_mm& w : found_) {
        tails.push_back(w.lo);
        if (w.hi - w.lo > tol_) {
            tails.push_back(w.hi);
        }
    }
    for (const double o : terms_->offcuts) {
        const double z = r.end - o;
        if (z >= lo && z <= hi && windows_->allowed(z)) {
            tails.push_back(z);
        }
    }
}

// Whether rest can still be filled by whole boards and at most cuts cut
// pieces, joints aside.
bool row_maker::finishable(double rest, int cuts) const {
    const double min_piece = least_;
    // With this many cuts or more, any rest of their minimum pieces fills:
    // the lengths they span overlap from board to board.
    if (cuts >= covering_cuts_ && rest >= cuts * min_piece - tol_) {
        return true;
    }
    const double boards = std::floor(rest / board_ + 0.5);
    if (std::abs(rest - boards * board_) <= tol_) {
        return true;
    }
    for (int c = 1; c <= cuts; ++c) {
        // Some n >= 0 with c·min_piece <= rest - n·board < c·board.
        const double lo = rest - c * board_;
        const double hi = rest - c * min_piece;
        if (hi >= -tol_ && std::floor((hi + tol_) / board_) * board_ > lo + tol_) {
            return true;
        }
    }
    return false;
}

void row_maker::grow(double x, int cuts, bool after_whole) {
    ++steps_;
    if (full()) {
        return;
    }
    const run_mm& r = terms_->runs[run_];
    const double min_piece = least_;
    const double rest = r.end - x;

    // The run ends with one piece from here.
    if (rest <= board_ + tol_ && x > r.start) {
        if (rest >= board_ - tol_) {
            push(board_, 1);
            run_done();
            pieces_.pop_back();
        } else if (rest >= min_piece - tol_ && cuts < most_cuts_ && !in_whole_only(x, r.end)) {
            push(rest, 1);
            run_done();
            pieces_.pop_back();
        }
    }

    // Whole boards, as many as the neighbours' joints let through; one fewer
    // too where the rest after them needs two pieces or a cut to go on.
    if (!after_whole && rest >= board_ - tol_) {
        const auto fit = static_cast<std::int64_t>(std::floor((rest + tol_) / board_));
        const bool to_the_end = rest - static_cast<double>(fit) * board_ <= tol_;
        std::int64_t most = windows_->whole_boards_from(x, to_the_end ? fit - 1 : fit);
        if (to_the_end && most == fit - 1) {
            most = fit;
        }
        const double after = rest - static_cast<double>(most) * board_;
        const bool also_fewer = after > tol_ && (after < min_piece - tol_ || after > board_);
        // In a row of a few boards a cut may come after any of them.
        const std::int64_t fewest = most <= stretches_tried ? 1 : (also_fewer ? most - 1 : most);
        for (std::int64_t k = most; k >= fewest && k >= 1; --k) {
            if (full()) {
                break;
            }
            const double left = rest - static_cast<double>(k) * board_;
            if (!finishable(left, most_cuts_ - cuts)) {
                continue;
            }
            push(board_, k);
            if (to_the_end && k == fit) {
                run_done();
            } else {
                grow(x + static_cast<double>(k) * board_, cuts, true);
            }
            pieces_.pop_back();
        }
    }

    // A cut piece, with room for another piece after it.
    if (cuts < most_cuts_ && rest >= 2 * min_piece - tol_ && rest > 2 * tol_) {
        if (static_cast<std::size_t>(depth_) >= ends_by_depth_.size()) {
            ends_by_depth_.resize(static_cast<std::size_t>(depth_) + 1);
        }
        std::vector<double>& ends = ends_by_depth_[static_cast<std::size_t>(depth_)];
        cut_ends(x, cuts, ends);
        const bool head = x == r.start && run_ == 0;
        // Each first piece gets its share of the rows, so that they differ
        // in more than their ends.
        const std::size_t share =
            head ? std::max<std::size_t>(1, (cap_ - made_) / (ends.size() + 1)) : 0;
        ++depth_;
        for (std::size_t i = 0; i < ends.size() && !full(); ++i) {
            if (!finishable(r.end - ends[i], most_cuts_ - cuts - 1)) {
                continue;
            }
            const std::size_t outer_limit = limit_;
            if (head) {
                limit_ = std::min(cap_, made_ + share);
            }
            push(ends[i] - x, 1);
            grow(ends[i], cuts + 1, false);
            pieces_.pop_back();
            limit_ = outer_limit;
        }
        --depth_;
    }
}

void row_maker::cut_ends(double x, int cuts, std::vector<double>& ends) {
    ends.clear();
    const run_mm& r = terms_->runs[run_];
    const double min_piece = least_;
    const double lo = x + min_piece;
    const double hi = std::min(x + board_, r.end - min_piece);
    if (lo > hi) {
        return;
    }
    const std::size_t most =
        cuts == 0 || how_ != making::cheapest ? most_ends_per_cut : most_ends_inside;
    const auto full = [&] { return ends.size() >= most && how_ != making::exhaustive; };
    const auto add = [&](double y) {
        // A piece within tol of a board is a whole board, laid as one.
        if (y < lo - tol_ || y > hi + tol_ || y >= x + board_ - tol_ || in_whole_only(x, y)) {
            return;
        }
        for (const double e : ends) {
            if (std::abs(e - y) <= tol_) {
                return;
            }
        }
        ends.push_back(std::clamp(y, lo, hi));
    };
    const bool near_end = r.end - x <= 2 * board_;
    // Using up a kept offcut; near the run's end only where one piece
    // then ends the run.
    for (const double o : terms_->offcuts) {
        const double y = x + o;
        if (full()) {
            return;
        }
        if (y >= lo && y <= hi && (!near_end || r.end - y <= board_ + tol_) &&
            windows_->allowed(y)) {
            add(y);
        }
    }
    if (near_end) {
        // The last joint itself: one more piece ends the run.
        for (const double z : tails_[run_]) {
            if (full()) {
                return;
            }
            add(z);
        }
        return;
    }
    // Lining up the last joint: the rest whole boards then the last piece;
    // and the edges of the windows for this joint.
    for (const double z : tails_[run_]) {
        if (full()) {
            return;
        }
        const double y = z - std::floor((z - lo) / board_) * board_;
        if (y >= lo && y <= hi && windows_->allowed(y)) {
            add(y);
        }
    }
    found_.clear();
    windows_->windows(lo, hi, found_);
    for (const window_mm& w : found_) {
        if (full()) {
            return;
        }
        add(w.lo);
        add(w.hi);
    }
    if (how_ == making::exhaustive && x == r.start) {
        const double step = std::max(fine_step_mm, board_ / most_fine_points);
        for (double y = lo; y <= hi; y += step) {
            if (windows_->allowed(y)) {
                add(y);
            }
        }
    }
}
