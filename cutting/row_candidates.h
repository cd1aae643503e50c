// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The rows that may be laid next: each run filled from its start with whole
// boards and cut pieces whose joints stay clear of the neighbouring rows'. A
// cut piece ends where a window for joints opens or closes, where it uses up
// a kept offcut, or where the rest of the run then comes out in whole boards
// and one piece. Internal to row_search, which weighs the rows.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "cutting/joint_set.h"
#include "cutting/row_search.h"

// Rows back to back: each row's pieces, run after run.
class candidate_rows {
  public:
    struct row {
        std::uint32_t first_piece;
        std::uint32_t first_run; // into run_sizes
        std::uint64_t hash;      // of the pieces
    };

    void clear();
    std::size_t size() const { return rows_.size(); }
    const row& at(std::size_t r) const { return rows_[r]; }
    // The pieces of run j of row r.
    std::span<const laid_piece> run(std::size_t r, std::size_t j) const;
    // All pieces of row r, its runs back to back.
    std::span<const laid_piece> pieces(std::size_t r, std::size_t runs) const;
    laid_row laid(std::size_t r, std::size_t runs) const;

    // Adds a row of these pieces, runs ending after the given counts; false
    // when the same row is there already.
    bool add(std::span<const laid_piece> pieces, std::span<const std::uint32_t> run_sizes);
    // Rows added from here on are told apart from one another only.
    void begin_batch();

  private:
    std::vector<laid_piece> pieces_;
    std::vector<std::uint32_t> run_sizes_;
    std::vector<std::uint32_t> run_firsts_; // first piece of each run
    std::vector<row> rows_;
    std::uint32_t batch_first_ = 0; // first piece of the batch
};

// What a row's runs are filled under.
struct row_terms {
    std::span<const run_mm> runs;
    double min_piece_mm;
    std::span<const double> offcuts; // lengths a piece may use up, ascending, distinct
    std::optional<run_mm> whole_boards_only = std::nullopt; // no cut piece reaches into it
};

// Whether the joints where runs touch, fixed by the runs alone, lie where
// joints may.
bool touching_joints_allowed(std::span<const run_mm> runs, const joint_windows& windows,
                             double tol);

// How hard the maker looks for rows: with the fewest cuts that give enough
// of them; with every number of cuts and more ends to each cut; and with
// first pieces on a fine grid too, for when nothing else fits.
enum class making { cheapest, thorough, exhaustive };

class row_maker {
  public:
    row_maker(double board_mm, double tol);

    // At most cap more rows into out.
    void make(const row_terms& terms, joint_windows& windows, std::size_t cap, making how,
              candidate_rows& out);

    // Whether any row fits, offcuts aside; a row is taken to fit where
    // looking for one takes too long.
    bool any(std::span<const run_mm> runs, double min_piece_mm, joint_windows& windows);

  private:
    void start_run();
    void find_tail_joints(const run_mm& r, std::vector<double>& tails);
    void grow(double x, int cuts, bool after_whole);
    void run_done();
    void cut_ends(double x, int cuts, std::vector<double>& ends);
    bool finishable(double rest, int cuts) const;
    bool in_whole_only(double x, double y) const;
    void push(double length, std::int64_t count);
    bool full() const;

    double board_;
    double tol_;
    // The row being made.
    const row_terms* terms_ = nullptr;
    joint_windows* windows_ = nullptr;
    candidate_rows* out_ = nullptr;
    std::size_t cap_ = 0;
    std::size_t made_ = 0;
    std::size_t limit_ = 0; // the rows the current first piece may add up to
    double least_ = 0;      // the shortest cut piece made
    int most_cuts_ = 0;     // in a run, this round of the making
    int covering_cuts_ = 0; // cuts whose pieces fill any rest that long
    std::int64_t steps_ = 0;
    std::int64_t step_cap_ = 0; // 0 until make sets it by how
    bool cut_short_ = false;    // the last making ran out of steps
    making how_ = making::cheapest;
    std::size_t run_ = 0;
    std::vector<laid_piece> pieces_;
    std::vector<std::uint32_t> run_sizes_;
    std::vector<std::size_t> run_begins_;           // first piece of each run begun
    std::vector<std::vector<double>> tails_;        // by run: where its last joint may go
    std::deque<std::vector<double>> ends_by_depth_; // stays put as it grows
    std::vector<window_mm> found_;
    candidate_rows scratch_; // for any()
    int depth_ = 0;
};
