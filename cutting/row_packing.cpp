// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/row_packing.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "cutting/precondition.h"

namespace {

// Scales the tolerance with the largest coordinate: with a 1200 mm board and runs reaching 10000
// mm it is 10000·1e-12 + 1e-6, about 1.00001e-6 mm, so lengths summed far along a row still
// compare equal.
double tolerance(std::span<const search_floor> floors, const board_stock& stock) {
    double longest = stock.length_mm;
    for (const search_floor& floor : floors) {
        for (const search_row& row : floor.rows) {
            for (const run_mm& run : row.runs) {
                longest = std::max({longest, std::abs(run.start), std::abs(run.end)});
            }
        }
    }
    return longest * 1e-12 + 1e-6;
}

} // namespace

// Sets up the board pool shared by both packings: the tolerance, the width classes with how many
// strips of each one board's width yields, and the shortest offcut worth keeping.
pool_setup pool_setup_for(std::span<const search_floor> floors, const board_stock& stock) {
    expects(stock.width_mm > 0 && stock.length_mm > 0 && stock.kerf_mm >= 0, "a board to cut");
    pool_setup setup;
    setup.board_length_mm = stock.length_mm;
    setup.board_width_mm = stock.width_mm;
    setup.kerf_mm = stock.kerf_mm;
    setup.tol = tolerance(floors, stock);
    // Class 0 is always the full board width with one lane, so full-width rows find it without a
    // class of their own.
    setup.widths.push_back({stock.width_mm, 1});
    // An offcut shorter than every floor's minimum piece can never be laid, except in a run
    // shorter than that minimum, which takes one piece of its own length; keep_from is the least
    // of these lengths.
    double keep_from = stock.length_mm;
    for (const search_floor& floor : floors) {
        const double min_piece = std::max(floor.rules.min_piece_mm, shortest_cut_mm);
        keep_from = std::min(keep_from, min_piece);
        for (const search_row& row : floor.rows) {
            // A row may be wider than the board only by the tolerance.
            expects(row.width_mm > 0 && row.width_mm <= stock.width_mm + setup.tol,
                    "rows no wider than a board");
            for (const run_mm& run : row.runs) {
                if (run.end - run.start < min_piece) {
                    keep_from = std::min(keep_from, run.end - run.start);
                }
            }
            bool known = false;
            for (const width_class& w : setup.widths) {
                known = known || std::abs(w.width_mm - row.width_mm) <= setup.tol;
            }
            if (!known) {
                // Strips side by side across the board, each but the last followed by a kerf: a
                // 200 mm board, 3 mm kerf and 97 mm rows give floor(203 / 100) = 2 lanes; the 1e-9
                // keeps an exact fit from rounding down, and at least one lane is kept.
                const auto lanes = static_cast<std::int64_t>(std::floor(
                    (stock.width_mm + stock.kerf_mm) / (row.width_mm + stock.kerf_mm) + 1e-9));
                setup.widths.push_back({row.width_mm, std::max<std::int64_t>(1, lanes)});
            }
        }
    }
    // Never below the tolerance, so a zero-length rest is not kept as an offcut.
    setup.keep_from_mm = std::max(keep_from, setup.tol);
    return setup;
}

int width_class_of(const pool_setup& setup, double width_mm) {
    for (std::size_t i = 0; i < setup.widths.size(); ++i) {
        if (std::abs(setup.widths[i].width_mm - width_mm) <= setup.tol) {
            return static_cast<int>(i);
        }
    }
    // expects throws here, so the return below is never reached.
    expects(false, "a row width the pool knows");
    return 0;
}

// Puts stretches of whole boards first in row order, then single cut pieces longest first; equal
// lengths keep their row order because the insertion moves only past strictly shorter pieces.
void cutting_order(std::span<const laid_piece> pieces, std::vector<std::uint32_t>& order) {
    order.clear();
    for (std::uint32_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].count > 1) {
            order.push_back(i);
        }
    }
    const std::size_t stretches = order.size();
    // Cut pieces longest first, the earlier along the row first among
    // equals: a row has a few, so they are inserted in place.
    for (std::uint32_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].count == 1) {
            std::size_t at = order.size();
            order.push_back(i);
            for (; at > stretches && pieces[order[at - 1]].length_mm < pieces[i].length_mm; --at) {
                order[at] = order[at - 1];
            }
            order[at] = i;
        }
    }
}

void cut_pieces(std::span<const laid_piece> pieces, int width, offcut_pool& pool,
                std::vector<board_place>* places) {
    // Reused between calls on the same thread, so cutting many rows allocates the order once.
    thread_local std::vector<std::uint32_t> order;
    cutting_order(pieces, order);
    if (places == nullptr) {
        for (const std::uint32_t i : order) {
            pool.take(width, pieces[i].length_mm, pieces[i].count, nullptr);
        }
        return;
    }
    // Each piece's places in the order of pieces.
    std::vector<std::size_t> first(pieces.size() + 1, 0);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        first[i + 1] = first[i] + static_cast<std::size_t>(pieces[i].count);
    }
    places->assign(first.back(), {});
    std::vector<board_place> taken;
    for (const std::uint32_t i : order) {
        taken.clear();
        pool.take(width, pieces[i].length_mm, pieces[i].count, &taken);
        std::copy(taken.begin(), taken.end(),
                  places->begin() + static_cast<std::ptrdiff_t>(first[i]));
    }
}

namespace {

void flatten(const laid_row& laid, std::vector<laid_piece>& flat) {
    flat.clear();
    for (const auto& run : laid) {
        flat.insert(flat.end(), run.begin(), run.end());
    }
}

// Every piece's place, floor by floor and row by row in the order of the
// row's pieces (count places for a stretch of whole boards); or only the
// boards, when not placed.
struct packing {
    std::vector<std::vector<std::vector<board_place>>> places;
    std::int64_t boards = 0;
};

// The rows cut in laying order, as the search weighed them.
packing in_laying_order(std::span<const search_floor> floors,
                        std::span<const std::vector<laid_row>> laid, const pool_setup& setup,
                        bool placed) {
    // One pool for all floors, so an offcut left by one row can serve any later row of the same
    // width class.
    offcut_pool pool(setup, placed);
    packing out;
    std::vector<laid_piece> flat;
    for (std::size_t f = 0; f < floors.size(); ++f) {
        expects(laid[f].size() == floors[f].rows.size(), "a laid row for every row");
        auto& rows = out.places.emplace_back();
        for (std::size_t r = 0; r < floors[f].rows.size(); ++r) {
            expects(laid[f][r].size() == floors[f].rows[r].runs.size(), "pieces for every run");
            flatten(laid[f][r], flat);
            cut_pieces(flat, width_class_of(setup, floors[f].rows[r].width_mm), pool,
                       placed ? &rows.emplace_back() : nullptr);
        }
    }
    out.boards = pool.boards();
    return out;
}

// The cut pieces of every row together, longest first, each into the
// board or strip it fits best: pieces of rows far apart share boards that
// cutting in laying order gives each its own. Whole boards are bought for
// full rows; a narrow row's whole strips fill strips of their own.
packing longest_first(std::span<const search_floor> floors,
                      std::span<const std::vector<laid_row>> laid, const pool_setup& setup,
                      bool placed) {
    struct item {
        double length;
        int width;
        std::size_t floor, row, at; // the piece's place in its row's places
    };
    std::vector<item> items;
    packing out;
    std::vector<std::int64_t> whole_strips(setup.widths.size(), 0);
    std::vector<std::int64_t> first_whole; // of each full row, in order
    const double board = setup.board_length_mm;
    std::vector<laid_piece> flat;
    for (std::size_t f = 0; f < floors.size(); ++f) {
        auto& rows = out.places.emplace_back();
        for (std::size_t r = 0; r < floors[f].rows.size(); ++r) {
            const int width = width_class_of(setup, floors[f].rows[r].width_mm);
            flatten(laid[f][r], flat);
            std::size_t at = 0;
            auto& places = rows.emplace_back();
            for (const laid_piece& p : flat) {
                if (p.length_mm < board - setup.tol) {
                    // Only pieces shorter than a board are packed; whole boards are handled below.
                    items.push_back({p.length_mm, width, f, r, at});
                } else if (width == 0) {
                    if (placed) {
                        for (std::int64_t n = 0; n < p.count; ++n) {
                            // Grows the places one slot per board; the resize after the row sizes
                            // them to all the row's pieces, leaving slots for the cut pieces
                            // placed later.
                            places.resize(at + static_cast<std::size_t>(n) + 1);
                            places.back() = {++out.boards, 0, 0};
                        }
                    } else {
                        out.boards += p.count;
                    }
                } else {
                    // A narrow row's whole strips are counted per class; when placed they also
                    // become items of full length so each gets a strip and a place.
                    whole_strips[static_cast<std::size_t>(width)] += p.count;
                    if (placed) {
                        for (std::int64_t n = 0; n < p.count; ++n) {
                            items.push_back({board, width, f, r, at + static_cast<std::size_t>(n)});
                        }
                    }
                }
                at += static_cast<std::size_t>(p.count);
            }
            if (placed) {
                places.resize(at);
            }
        }
    }
    // Groups items by width class, longest first within each; the stable sort keeps equal pieces
    // in laying order.
    std::stable_sort(items.begin(), items.end(), [](const item& a, const item& b) {
        return std::pair{a.width, -a.length} < std::pair{b.width, -b.length};
    });
    for (std::size_t w = 0; w < setup.widths.size(); ++w) {
        const auto width = static_cast<int>(w);
        const std::int64_t lanes = setup.widths[w].lanes;
        const double lane_step = setup.widths[w].width_mm + setup.kerf_mm;
        // Open strips by free length; a strip is a board of the full width.
        std::multimap<double, std::int64_t> open;
        std::int64_t strips = 0;
        const std::int64_t first_board = out.boards;
        const auto place_of = [&](std::int64_t strip, double at) {
            return board_place{first_board + strip / lanes + 1, at,
                               static_cast<double>(strip % lanes) * lane_step};
        };
        for (const item& i : items) {
            if (i.width != width || (i.length >= board - setup.tol && !placed)) {
                continue;
            }
            // Best fit: the smallest free length that still holds the piece. Full-length items
            // always open a new strip.
            auto it = open.lower_bound(i.length - setup.tol);
            double free = board;
            std::int64_t strip = 0;
            if (it != open.end() && i.length < board - setup.tol) {
                free = it->first;
                strip = it->second;
                open.erase(it);
            } else {
                strip = strips++;
            }
            if (placed) {
                out.places[i.floor][i.row][i.at] = place_of(strip, board - free);
            }
            // With a 1200 mm board and 3 mm kerf, a 700 mm piece on a new strip sits at 0 and
            // leaves 497 mm; a 400 mm piece then takes that strip at 1200 − 497 = 703 mm, just
            // past the kerf.
            const double rest = free - i.length - setup.kerf_mm;
            // A rest is kept only if the piece did not use the strip up and the rest is long
            // enough to be laid.
            if (free - i.length > setup.tol && rest >= setup.keep_from_mm - setup.tol) {
                open.emplace(rest, strip);
            }
        }
        if (!placed) {
            // When not placed, whole strips were never items, so they are added here as strips of
            // their own.
            strips += whole_strips[w];
        }
        // Lanes share boards: 5 strips in 2 lanes need (5 + 1) / 2 = 3 boards.
        out.boards += (strips + lanes - 1) / lanes;
    }
    return out;
}

// Boards numbered in the order the rows first use them.
void number_by_first_use(packing& p) {
    std::map<std::int64_t, std::int64_t> numbers;
    for (auto& rows : p.places) {
        for (auto& places : rows) {
            for (board_place& place : places) {
                // The new number is worked out before the insertion, so the first board met
                // becomes 1, the next new one 2, and a board met again keeps its number.
                const auto [it, fresh] =
                    numbers.try_emplace(place.board, static_cast<std::int64_t>(numbers.size()) + 1);
                place.board = it->second;
            }
        }
    }
}

} // namespace

// Both packings are run unplaced and the fewer boards are reported, matching what pack_rows would
// choose.
std::int64_t count_boards(std::span<const search_floor> floors,
                          std::span<const std::vector<laid_row>> laid, const board_stock& stock) {
    expects(laid.size() == floors.size(), "laid rows for every floor");
    const pool_setup setup = pool_setup_for(floors, stock);
    return std::min(in_laying_order(floors, laid, setup, false).boards,
                    longest_first(floors, laid, setup, false).boards);
}

packed_rows pack_rows(std::span<const search_floor> floors,
                      std::span<const std::vector<laid_row>> laid, const board_stock& stock) {
    expects(laid.size() == floors.size(), "laid rows for every floor");
    const pool_setup setup = pool_setup_for(floors, stock);
    packing in_order = in_laying_order(floors, laid, setup, true);
    packing longest = longest_first(floors, laid, setup, true);
    // Longest-first wins only with strictly fewer boards; a tie keeps laying order.
    packing& best = longest.boards < in_order.boards ? longest : in_order;
    number_by_first_use(best);
    packed_rows packed{std::vector<std::vector<cut_row>>(floors.size()), best.boards};
    for (std::size_t f = 0; f < floors.size(); ++f) {
        const search_floor& floor = floors[f];
        for (std::size_t r = 0; r < floor.rows.size(); ++r) {
            const search_row& row = floor.rows[r];
            const laid_row& pieces = laid[f][r];
            const std::vector<board_place>& places = best.places[f][r];
            cut_row out{row.width_mm, {}, row.across_mm};
            std::size_t at = 0;
            // Places are consumed in the same flattened order cut_pieces and longest_first filled
            // them: run by run, each stretch's boards one by one.
            for (std::size_t j = 0; j < pieces.size(); ++j) {
                double along = row.runs[j].start;
                for (const laid_piece& piece : pieces[j]) {
                    for (std::int64_t n = 0; n < piece.count; ++n) {
                        const board_place& place = places[at++];
                        cut_piece p{};
                        p.length_mm = piece.length_mm;
                        p.board = place.board;
                        p.board_at_mm = place.at_mm;
                        p.board_side_mm = place.side_mm;
                        p.along_mm = along;
                        p.across_mm = row.across_mm;
                        p.width_mm = row.width_mm;
                        out.pieces.push_back(p);
                        // Pieces abut on the floor; the kerf is spent only on the board, so along
                        // advances by the piece length alone.
                        along += piece.length_mm;
                    }
                }
            }
            packed.floors[f].push_back(std::move(out));
        }
    }
    return packed;
}
