// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "cutting/drawn_layout.h"

#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "cutting/row_shape.h"

namespace {

// Kept offcuts by width class (0 full width, 1 the narrow strip's) and length;
// near-equal lengths share an entry so the pool stays small. Where the plan
// is listed each offcut also remembers its place on its board.
class offcut_pool {
  public:
    struct place {
        std::int64_t board;
        double at;
        double side;
    };

    offcut_pool(bool listed, double tol) : listed_(listed), tol_(tol) {}

    void keep(int width_class, double length, place where) {
        auto it = entries_.lower_bound({width_class, length - tol_});
        if (it == entries_.end() || it->first.first != width_class ||
            it->first.second > length + tol_) {
            it = entries_.emplace_hint(it, key{width_class, length}, entry{});
        }
        ++it->second.count;
        if (listed_) {
            it->second.places.push_back(where);
        }
    }

    // Takes the shortest offcut of the class at least length long (within tol).
    std::optional<std::pair<double, place>> take(int width_class, double length) {
        const auto it = entries_.lower_bound({width_class, length - tol_});
        if (it == entries_.end() || it->first.first != width_class) {
            return std::nullopt;
        }
        const double found = it->first.second;
        place where{};
        if (listed_) {
            where = it->second.places.back();
            it->second.places.pop_back();
        }
        if (--it->second.count == 0) {
            entries_.erase(it);
        }
        return std::pair{found, where};
    }

  private:
    using key = std::pair<int, double>;
    struct entry {
        std::int64_t count = 0;
        std::vector<place> places;
    };
    bool listed_;
    double tol_;
    std::map<key, entry> entries_;
};

struct drawn_frame {
    double S; // across the strips, mm
    double T; // along the boards, mm
    double bw;
    double bl;
    double tol;
};

// Where strip k's first board ends, from the drawing's laying rules.
class first_board_ends {
  public:
    first_board_ends(const drawn_frame& f, int pattern) : f_(f), pattern_(pattern), next_(f.bl) {}

    double next() {
        const double end = next_;
        if (pattern_ == 1) {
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

  private:
    drawn_frame f_;
    int pattern_;
    double next_;
    bool odd_ = false;
};

// Runs the strips of the drawing in order: fn(width, shape).
template <class Fn> void for_each_strip(const drawn_frame& f, int pattern, Fn&& fn) {
    first_board_ends ends(f, pattern);
    const double s_tol = f.S * 1e-12 + 1e-6;
    for (double s = 0; s <= f.S; s += f.bw) {
        const double width = s + f.bw <= f.S ? f.bw : f.S - s;
        const double end = ends.next();
        if (width > s_tol) { // a room a whole number of boards wide ends in no strip
            fn(width, shape_of(end, f.T, f.bl, f.tol));
        }
    }
}

} // namespace

cut_plan drawn_layout(const job_state& job, const fitter_rules& rules) {
    cut_plan plan;
    plan.layout = layout_kind::drawn;
    plan.pattern = job.pattern;
    plan.direction = job.direction;
    plan.room_length_mm = job.room_length_m * 1000;
    plan.room_width_mm = job.room_width_m * 1000;
    plan.board_width_mm = job.board_width_mm;
    plan.board_length_mm = job.board_length_mm;
    plan.rules = rules;
    plan.kerf_mm = 0;

    const bool along_width = job.direction == 0;
    drawn_frame f{along_width ? plan.room_length_mm : plan.room_width_mm,
                  along_width ? plan.room_width_mm : plan.room_length_mm, job.board_width_mm,
                  job.board_length_mm, 0};
    f.tol = (f.T + f.bl) * 1e-12 + 1e-6;
    const int pattern = job.pattern >= 1 && job.pattern <= 4 ? job.pattern : 1;
    plan.along_mm = f.T;
    plan.across_mm = f.S;

    // First the shape of the plan: its rows and pieces.
    std::int64_t pieces = 0;
    for_each_strip(f, pattern, [&](double width, const row_shape& row) {
        pieces += row.pieces();
        if (plan.bands.empty() || plan.bands.back().width_mm != width) {
            plan.bands.push_back({width, 0});
        }
        ++plan.bands.back().rows;
    });
    plan.pieces = pieces;
    plan.listed = pieces <= max_listed_pieces;
    std::int64_t strips = 0;
    for (const row_band& band : plan.bands) {
        strips += band.rows;
    }

    offcut_pool pool(plan.listed, f.tol);
    std::int64_t boards = 0;
    const auto new_board = [&] { return ++boards; };
    std::vector<joint_run> before; // joints of the last two strips
    std::int64_t k = 0;
    for_each_strip(f, pattern, [&](double width, const row_shape& row) {
        const bool narrow = width < f.bw - f.tol;
        const int cls = narrow ? 1 : 0;
        cut_row listed_row{width, {}};
        double at = 0;
        const auto lay = [&](double length, bool whole) {
            cut_piece piece{length, 0, 0, 0};
            if (whole) {
                piece.board = new_board();
            } else {
                auto from = pool.take(cls, length);
                if (!from && narrow) {
                    from = pool.take(0, length);
                }
                double have = f.bl;
                if (from) {
                    have = from->first;
                    piece.board = from->second.board;
                    piece.board_at_mm = from->second.at;
                } else {
                    piece.board = new_board();
                }
                if (have - length > f.tol) {
                    pool.keep(cls, have - length, {piece.board, piece.board_at_mm + length, 0});
                }
            }
            if (plan.listed) {
                listed_row.pieces.push_back(piece);
            }
            at += length;
        };
        lay(row.first, row.first_whole);
        if (plan.listed) {
            for (std::int64_t i = 0; i < row.whole; ++i) {
                lay(f.bl, true);
            }
        } else {
            boards += row.whole;
        }
        if (row.last > 0) {
            lay(row.last, false);
        }

        // What breaks the rules.
        for (const double piece : {row.first_whole ? 0.0 : row.first, row.last}) {
            if (piece > 0 && piece < rules.min_piece_mm - f.tol) {
                ++plan.rule_breaks;
            }
        }
        const joint_run joints = joints_of(row, f.bl);
        if (!before.empty()) {
            plan.rule_breaks += joints_closer(joints, before.back(), rules.min_offset_mm, f.tol);
        }
        if (before.size() == 2) {
            plan.rule_breaks += joints_closer(joints, before.front(), rules.h_joint_mm, f.tol);
        }
        if (before.size() == 2) {
            before.erase(before.begin());
        }
        before.push_back(joints);
        if ((k == 0 || k == strips - 1) && width < rules.min_rip_mm - f.tol) {
            ++plan.rule_breaks;
        }
        ++k;
        if (plan.listed) {
            plan.rows.push_back(std::move(listed_row));
        }
    });
    plan.boards = boards;
    plan.lower_bound = board_lower_bound(f.T, plan.bands, f.bw, f.bl, 0);
    return plan;
}
