// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/offcut_pool.h"

#include <algorithm>

#include "cutting/precondition.h"

offcut_pool::offcut_pool(const pool_setup& setup, bool placed) : setup_(&setup), placed_(placed) {
    // take buys width-0 pieces as plain boards, and rip does nothing for one lane, so class 0 must
    // be the unripped board.
    expects(!setup.widths.empty() && setup.widths[0].lanes == 1,
            "width class 0 is the board's own width");
}

void offcut_pool::assign(const offcut_pool& other) {
    // Only the counts and places are copied, so both pools must share one setup and one placed
    // flag for places_ to stay parallel to offcuts_.
    expects(setup_ == other.setup_ && placed_ == other.placed_, "pools of one setup");
    boards_ = other.boards_;
    offcuts_ = other.offcuts_;
    places_ = other.places_;
}

// offcuts_ is ordered by width, then length. The lower bound is therefore the shortest offcut of
// this width at least length long, or the first entry of a later width, or the end. Callers check
// .width to tell which.
std::size_t offcut_pool::first_from(int width, double length) const {
    const auto it = std::lower_bound(offcuts_.begin(), offcuts_.end(), std::pair{width, length},
                                     [](const offcut& o, const std::pair<int, double>& key) {
                                         return std::pair{o.width, o.length} < key;
                                     });
    return static_cast<std::size_t>(it - offcuts_.begin());
}

void offcut_pool::keep(int width, double length, std::int64_t count, const board_place* where) {
    const double tol = setup_->tol;
    // Searching from length - tol finds an entry within tol of length, which is merged. Otherwise
    // the new entry is inserted at that same index, so the order holds and places_ gets a matching
    // slot.
    const std::size_t at = first_from(width, length - tol);
    const auto index = static_cast<std::ptrdiff_t>(at);
    if (at < offcuts_.size() && offcuts_[at].width == width &&
        offcuts_[at].length <= length + tol) {
        offcuts_[at].count += count;
    } else {
        offcuts_.insert(offcuts_.begin() + index, {width, length, count});
        if (placed_) {
            places_.insert(places_.begin() + index, std::vector<board_place>{});
        }
    }
    if (placed_) {
        // When placed, where must point to count places.
        places_[at].insert(places_[at].end(), where, where + count);
    }
}

board_place offcut_pool::use(std::size_t at) {
    board_place place{};
    if (placed_) {
        // Places are taken from the back, so the offcut kept last is the one used first.
        place = places_[at].back();
        places_[at].pop_back();
    }
    if (--offcuts_[at].count == 0) {
        offcuts_.erase(offcuts_.begin() + static_cast<std::ptrdiff_t>(at));
        if (placed_) {
            places_.erase(places_.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    return place;
}

board_place offcut_pool::new_board() {
    ++boards_;
    return {boards_, 0, 0};
}

void offcut_pool::take(int width, double length, std::int64_t count,
                       std::vector<board_place>* places) {
    const pool_setup& s = *setup_;
    expects(width >= 0 && static_cast<std::size_t>(width) < s.widths.size(), "a known width");
    expects(count >= 1 && length > 0, "a piece to take");
    expects(placed_ == (places != nullptr), "places asked for exactly when the pool is placed");
    const double board = s.board_length_mm;
    const std::int64_t lanes = s.widths[static_cast<std::size_t>(width)].lanes;
    const double lane_step = s.widths[static_cast<std::size_t>(width)].width_mm + s.kerf_mm;
    // The other strips of a board or offcut ripped for a narrow row.
    const auto rip = [&](double have, const board_place& from) {
        if (lanes <= 1) {
            return;
        }
        std::vector<board_place> strips;
        if (placed_) {
            for (std::int64_t lane = 1; lane < lanes; ++lane) {
                strips.push_back(
                    {from.board, from.at_mm, from.side_mm + static_cast<double>(lane) * lane_step});
            }
        }
        keep(width, have, lanes - 1, placed_ ? strips.data() : nullptr);
    };

    if (length >= board - s.tol) {
        if (width == 0) {
            if (placed_) {
                for (std::int64_t n = 0; n < count; ++n) {
                    places->push_back(new_board());
                }
            } else {
                boards_ += count;
            }
            return;
        }
        // Whole strips kept from boards ripped before, then new boards
        // ripped into strips.
        std::int64_t left = count;
        if (placed_) {
            // Each whole-length piece reuses a kept strip at least board - tol long if one exists;
            // otherwise a new board is ripped, the first lane is used and the rest are kept.
            for (; left > 0; --left) {
                const std::size_t at = first_from(width, board - s.tol);
                if (at < offcuts_.size() && offcuts_[at].width == width) {
                    places->push_back(use(at));
                } else {
                    const board_place from = new_board();
                    places->push_back(from);
                    rip(board, from);
                }
            }
            return;
        }
        // After an entry is erased, at is left unchanged because the next entry shifts into its
        // index.
        for (std::size_t at = first_from(width, board - s.tol);
             left > 0 && at < offcuts_.size() && offcuts_[at].width == width;) {
            const std::int64_t n = std::min(left, offcuts_[at].count);
            left -= n;
            offcuts_[at].count -= n;
            if (offcuts_[at].count == 0) {
                offcuts_.erase(offcuts_.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
        // Boards are bought by rounding up. Example: 5 strips left with 3 lanes buys 2 boards, and
        // the 1 spare strip is kept.
        const std::int64_t bought = (left + lanes - 1) / lanes;
        boards_ += bought;
        if (bought * lanes > left) {
            keep(width, board, bought * lanes - left, nullptr);
        }
        return;
    }

    expects(count == 1, "cut pieces one at a time");
    double have = board;
    board_place from{};
    const std::size_t own = first_from(width, length - s.tol);
    // For class 0, own already searches full-width offcuts, so full is set to the end to skip the
    // second branch.
    const std::size_t full = width != 0 ? first_from(0, length - s.tol) : offcuts_.size();
    if (own < offcuts_.size() && offcuts_[own].width == width) {
        have = offcuts_[own].length;
        from = use(own);
    } else if (full < offcuts_.size() && offcuts_[full].width == 0) {
        have = offcuts_[full].length;
        from = use(full);
        rip(have, from);
    } else {
        from = new_board();
        rip(have, from);
    }
    // The remainder after the cut and its kerf is kept only when it exceeds tol and reaches
    // keep_from_mm. Example: have 2000, length 700, kerf 3 gives rest 1297, kept at at_mm + 703.
    const double rest = have - length - s.kerf_mm;
    if (have - length > s.tol && rest >= s.keep_from_mm - s.tol && rest > s.tol) {
        const board_place after{from.board, from.at_mm + length + s.kerf_mm, from.side_mm};
        keep(width, rest, 1, &after);
    }
    if (placed_) {
        places->push_back(from);
    }
}
