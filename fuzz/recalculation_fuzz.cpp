// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Any five texts with any direction and pattern, through the whole
// recalculation but the widgets: readdata, the plan onto a canvas that checks
// every call, the estimate and the five grid texts; then the quote for any
// terms the fields accept, and the cut list read off the same plan.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

#include "core/estimate.h"
#include "core/job_state.h"
#include "core/quote.h"
#include "core/result_texts.h"
#include "plan/cut_list.h"
#include "plan/laying_plan.h"

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

class checking_canvas final : public plan_canvas {
  public:
    explicit checking_canvas(pixel_size px) : px_(px) {}
    void set_scale(double x1, double y1, double x2, double y2) override {
        check(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2));
        check(x2 > x1 && y2 > y1);
        ++calls;
    }
    void clear() override { ++calls; }
    void set_fill_style(fill_style) override { ++calls; }
    void set_fill_colour(colour) override { ++calls; }
    void box(float x1, float y1, float x2, float y2, colour) override {
        check(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2));
        ++calls;
        check(calls <= max_canvas_calls);
    }
    pixel_size resolution() const override { return px_; }

    std::size_t calls = 0;

  private:
    pixel_size px_;
};

bool shows_no_infinity(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text.find("inf") == std::string::npos && text.find("nan") == std::string::npos;
}

// Whole packs hold the boards with their spare, and one pack fewer would not;
// the tolerance covers only the spare's product in doubles.
void check_quote(const job_state& job, const quote_terms& terms) {
    const quote_line line = quote(job, terms);
    check(line.packs.has_value() == (terms.pack_size > 0));
    check(line.left_over.has_value() == (terms.pack_size > 0));
    // Priced, there is a cost or the word that it is too much to give.
    check((line.cost_fen.has_value() || line.cost_beyond_limit) == (terms.unit_price > 0));
    if (line.packs) {
        check(std::isfinite(*line.packs) && *line.packs >= 0);
        check(std::isfinite(*line.left_over) && *line.left_over >= 0);
        const double bought = *line.packs * static_cast<double>(terms.pack_size);
        check(bought >= job.board_count);
        const double needed = job.board_count * (100 + terms.spare_percent) / 100;
        check(bought >= needed * (1 - 1e-12));
        check(bought - static_cast<double>(terms.pack_size) < needed * (1 + 1e-12));
    }
    if (line.cost_fen) {
        check(*line.cost_fen >= 0 && *line.cost_fen < max_cost_fen);
    }
}

// Whole boards and the two cut pieces fill every strip; strips are no wider
// than a board. A piece within the list's precision of a board counts as
// whole, so each end may be off by that much, besides the lengths' own error.
void check_cut_list(const job_state& job, pixel_size resolution) {
    const cut_list list = cut_list_of(job, resolution);
    if (!list.by_board) {
        check(list.strips.empty());
        return;
    }
    const double length = list.strip_length_mm;
    const double board = list.board_length_mm;
    const double tolerance = 3 * list.precision_mm;
    const double across = (job.direction == 0 ? job.room_length_m : job.room_width_m) * 1000;
    const double across_tolerance = 1e-6 * (across + job.board_width_mm) + 1e-3;
    for (const cut_strip& strip : list.strips) {
        check(strip.width_mm > 0 && strip.width_mm <= job.board_width_mm + across_tolerance);
        check(strip.whole_boards >= 0);
        for (const auto& piece : {strip.start_mm, strip.end_mm}) {
            check(!piece || (*piece > 0 && *piece < board));
        }
        const double laid = static_cast<double>(strip.whole_boards) * board +
                            strip.start_mm.value_or(0) + strip.end_mm.value_or(0);
        check(std::abs(laid - length) <= tolerance);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    input_snapshot snapshot;
    snapshot.board_width_text = in.ConsumeRandomLengthString(64);
    snapshot.board_length_text = in.ConsumeRandomLengthString(64);
    snapshot.room_length_text = in.ConsumeRandomLengthString(64);
    snapshot.room_width_text = in.ConsumeRandomLengthString(64);
    snapshot.door_count_text = in.ConsumeRandomLengthString(64);
    snapshot.horizontal_selected = in.ConsumeBool();
    const int pattern = in.ConsumeIntegralInRange(1, 4);
    snapshot.random_selected = pattern == 1;
    snapshot.stagger_selected = {pattern == 2, pattern == 3, pattern == 4};
    const pixel_size resolutions[] = {{}, {269, 317}, {538, 634}, {1, 1}};
    const pixel_size resolution = resolutions[in.ConsumeIntegralInRange(0, 3)];
    checking_canvas canvas(resolution);
    // Spare and price as typed, to the hundredth.
    const quote_terms terms{in.ConsumeIntegralInRange<std::int64_t>(0, max_pack_size),
                            static_cast<double>(in.ConsumeIntegralInRange(0, 10'000)) / 100,
                            static_cast<double>(in.ConsumeIntegralInRange(0, 100'000'000)) / 100};

    job_state job{};
    readdata(job, snapshot);
    check(job.pattern == pattern);
    draw_plan(job, canvas);
    check(job.pattern == pattern);
    check(canvas.calls <= max_canvas_calls);
    ar(job, job.pattern);

    for (double v :
         {job.board_count, job.utilisation, job.sheet_count, job.floor_area, job.trim_length,
          job.strip_count, job.group_count, job.board_width_m, job.board_length_m}) {
        check(std::isfinite(v));
    }
    check(job.board_count >= 1 && job.trim_length >= 0);
    for (const std::string& text : result_texts(job)) {
        check(shows_no_infinity(text));
    }
    check_quote(job, terms);
    check_cut_list(job, resolution);
    return 0;
}
