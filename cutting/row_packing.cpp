// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/row_packing.h"

#include <algorithm>
#include <cmath>

#include "cutting/precondition.h"

namespace {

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

pool_setup pool_setup_for(std::span<const search_floor> floors, const board_stock& stock) {
    expects(stock.width_mm > 0 && stock.length_mm > 0 && stock.kerf_mm >= 0, "a board to cut");
    pool_setup setup;
    setup.board_length_mm = stock.length_mm;
    setup.board_width_mm = stock.width_mm;
    setup.kerf_mm = stock.kerf_mm;
    setup.tol = tolerance(floors, stock);
    setup.widths.push_back({stock.width_mm, 1});
    double keep_from = stock.length_mm;
    for (const search_floor& floor : floors) {
        const double min_piece = floor.rules.min_piece_mm;
        keep_from = std::min(keep_from, min_piece);
        for (const search_row& row : floor.rows) {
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
                const auto lanes = static_cast<std::int64_t>(std::floor(
                    (stock.width_mm + stock.kerf_mm) / (row.width_mm + stock.kerf_mm) + 1e-9));
                setup.widths.push_back({row.width_mm, std::max<std::int64_t>(1, lanes)});
            }
        }
    }
    setup.keep_from_mm = std::max(keep_from, setup.tol);
    return setup;
}

int width_class_of(const pool_setup& setup, double width_mm) {
    for (std::size_t i = 0; i < setup.widths.size(); ++i) {
        if (std::abs(setup.widths[i].width_mm - width_mm) <= setup.tol) {
            return static_cast<int>(i);
        }
    }
    expects(false, "a row width the pool knows");
    return 0;
}

void cutting_order(std::span<const laid_piece> pieces, std::vector<std::uint32_t>& order) {
    order.clear();
    for (std::uint32_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].count > 1) {
            order.push_back(i);
        }
    }
    const std::size_t stretches = order.size();
    for (std::uint32_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].count == 1) {
            order.push_back(i);
        }
    }
    // Longest first, the earlier along the row first among equals.
    std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(stretches), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) {
                         return pieces[a].length_mm > pieces[b].length_mm;
                     });
}

void cut_pieces(std::span<const laid_piece> pieces, int width, offcut_pool& pool,
                std::vector<board_place>* places) {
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

std::vector<std::vector<cut_row>> pack_rows(std::span<const search_floor> floors,
                                            const searched_rows& searched,
                                            const board_stock& stock) {
    expects(searched.found && searched.floors.size() == floors.size(), "rows were found");
    const pool_setup setup = pool_setup_for(floors, stock);
    offcut_pool pool(setup, true);
    std::vector<std::vector<cut_row>> packed(floors.size());
    std::vector<laid_piece> flat;
    std::vector<board_place> places;
    for (std::size_t f = 0; f < floors.size(); ++f) {
        const search_floor& floor = floors[f];
        expects(searched.floors[f].size() == floor.rows.size(), "a laid row for every row");
        for (std::size_t r = 0; r < floor.rows.size(); ++r) {
            const search_row& row = floor.rows[r];
            const laid_row& laid = searched.floors[f][r];
            flat.clear();
            for (const auto& run : laid) {
                flat.insert(flat.end(), run.begin(), run.end());
            }
            cut_pieces(flat, width_class_of(setup, row.width_mm), pool, &places);
            cut_row out{row.width_mm, {}, row.across_mm};
            std::size_t at = 0;
            for (std::size_t j = 0; j < laid.size(); ++j) {
                double along = row.runs[j].start;
                for (const laid_piece& piece : laid[j]) {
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
                        along += piece.length_mm;
                    }
                }
            }
            packed[f].push_back(std::move(out));
        }
    }
    expects(pool.boards() == searched.boards, "the packing buys what the search counted");
    return packed;
}
