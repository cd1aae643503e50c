// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The offcuts the drawn layouts keep while laying: by width class and
// length, each taken as the shortest that is long enough. Internal to the
// cutting library; which pieces are cut, and in what order, is the layouts'.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Kept offcuts by width class (0 full width, each narrower width its own
// number, as the layout counts them) and length, in that order; near-equal lengths share an entry
// so the pool stays small. Where the plan is listed each offcut also remembers its place on its
// board.
class drawn_offcuts {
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
    drawn_offcuts(bool listed, double tol, double dead_below)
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
