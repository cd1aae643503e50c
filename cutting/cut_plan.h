// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A fitter's cutting plan: rows in laying order, each row's pieces from its
// start, and the bought board every piece is cut from; its lower bound, its
// waste and the board-by-board cut list for printing. The layouts that make
// plans are in drawn_layout.h and saving_layout.h; printing is left to others.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/job_state.h"
#include "cutting/fitter_rules.h"

enum class layout_kind { drawn, saving };

// Where a piece comes from: board numbers run 1..boards. On its board the
// piece lies from board_at_mm along the board's length and from board_side_mm
// across its width (0 unless ripped from beside another piece).
//
// Kerf: pieces of one board lie at least the plan's kerf apart, along the
// board where their strips of width overlap and across it where their
// lengths overlap. So a board gives pieces whose lengths plus one kerf per
// neighbouring pair add up to no more than the board; a board's own ends and
// sides need no cut, and the cut that frees the last piece falls in the waste.
//
// Where a piece lies on the floor is given in the plan's own frame: along the
// boards' length and across the rows, from the corner of the floor's bounding
// box before the gap is left. A notched piece covers its rectangle less the
// notch, which is waste of the board it comes from; the notch's place is in
// the same frame.
struct notch_mm {
    double along;
    double across;
    double length;
    double width;
    friend bool operator==(const notch_mm&, const notch_mm&) = default;
};

struct cut_piece {
    double length_mm;
    std::int64_t board;
    double board_at_mm;
    double board_side_mm;
    double along_mm = 0;  // where it starts along its row
    double across_mm = 0; // where its strip starts across
    double width_mm = 0;  // its strip's width: the row's, or less where ripped beside a wall
    std::optional<notch_mm> notch;
};

struct cut_row {
    double width_mm;
    std::vector<cut_piece> pieces; // in order from the row's start
    double across_mm = 0;          // where the row's band starts
};

// A corner of the floor in the plan's frame.
struct point_mm {
    double along;
    double across;
    friend bool operator==(const point_mm&, const point_mm&) = default;
};

// Rows of equal width, for plans too large to list.
struct row_band {
    double width_mm;
    std::int64_t rows;
};

// Why a rule could not be kept, one line in each language, naming the
// measure of the room that makes it impossible.
struct rule_reason {
    std::string english;
    std::string chinese; // UTF-8
    friend bool operator==(const rule_reason&, const rule_reason&) = default;
};

// Plans with more pieces than this are counted but not listed.
inline constexpr std::int64_t max_listed_pieces = 100'000;

struct cut_plan {
    layout_kind layout = layout_kind::drawn;
    int pattern = 0;   // drawn: 1 random stagger, 2..4 shift by 1/pattern; saving: 0
    int direction = 1; // 1 boards along the room's length, 0 along its width
    double room_length_mm = 0;
    double room_width_mm = 0;
    double board_width_mm = 0;
    double board_length_mm = 0;
    fitter_rules rules;
    // The kerf between pieces of one board: none for the drawn layout, whose
    // lengths are nominal, the rules' kerf for the saving layout.
    double kerf_mm = 0;
    double along_mm = 0;  // every row's length; an outline's: its bounding box's
    double across_mm = 0; // the rows' widths added up
    // An outline's floor as laid, less the gap where one is left; a
    // rectangle's is along_mm × across_mm.
    std::optional<double> laid_area_mm2;
    // The floor's corners in order round it, before the gap: a rectangle's
    // four from (0, 0).
    std::vector<point_mm> outline_mm;
    // False when the plan has more than max_listed_pieces pieces: rows is
    // then empty and the counts below still hold.
    bool listed = true;
    std::vector<cut_row> rows;
    std::vector<row_band> bands; // the row widths in laying order, runs of equal width merged
    std::int64_t pieces = 0;
    std::int64_t boards = 0;
    std::int64_t lower_bound = 0;
    // Drawn layout: the pieces and joints that break a rule (see
    // drawn_layout.h); always counted. Saving layout: 0.
    std::int64_t rule_breaks = 0;
    // Saving layout: keys of rules (fitter_rule_table) that no plan of this
    // room could keep, so the plan keeps all but these. Empty for the drawn.
    std::vector<std::string> unkept_rules;
    // Parallel to unkept_rules: why each could not be kept.
    std::vector<rule_reason> unkept_reasons;
    // Saving layout: the safety clock stopped the search before its work was
    // done, so the plan is the best found until then.
    bool stopped_by_clock = false;
};

// A plan of the job's room and boards by that layout, its outline the room's
// rectangle and its rows yet to be laid: the drawn layout keeps the job's pattern and cuts without
// a kerf, the saving layout has no pattern and cuts with the rules' kerf.
cut_plan room_plan(const job_state& job, const fitter_rules& rules, layout_kind layout);

// A rectangular floor's rows, laid from gap_mm off its first corner: sets
// every row's across_mm and every piece's place and width from the lengths
// and widths before it.
void place_rows(cut_plan& plan, double gap_mm);

// The fewest boards any layout of these rows could use: the rows' lengths
// laid end to end in board lengths, where a row narrower than a board
// counts only its share of a board's width (as many strips of its width as
// one rip after another gets out of a board).
std::int64_t board_lower_bound(double along_mm, std::span<const row_band> bands,
                               double board_width_mm, double board_length_mm, double kerf_mm);

// The share of the bought boards' area not laid, in %:
// (boards × board area − laid area) / (boards × board area) × 100.
double waste_percent(const cut_plan& plan);

// How far above its lower bound a plan is, in % of the bound.
double percent_above_bound(const cut_plan& plan);

// A length in millimetres to a tenth, "910" or "455.5", with a point
// whatever the locale and no "-0".
std::string millimetre_text(double mm);

// One piece in the board-by-board list: where it goes in the room.
struct board_piece {
    double length_mm;
    double width_mm;
    double board_at_mm;
    double board_side_mm;
    std::int64_t row;              // 1-based, laying order
    double row_at_mm;              // from where the row's first piece starts
    std::optional<notch_mm> notch; // where notched, in the plan's frame
};

struct board_cuts {
    std::int64_t board;
    std::vector<board_piece> pieces; // by place on the board
};

// For each board the plan's pieces come from, by board number, the pieces
// cut from it, derived from a listed plan; empty for a plan that is not
// listed. A room's plan in a home lists only its own pieces of a board.
std::vector<board_cuts> board_by_board(const cut_plan& plan);
