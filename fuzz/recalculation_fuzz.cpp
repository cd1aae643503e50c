// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Any five texts with any direction and pattern, through the whole
// recalculation but the widgets: readdata, the plan onto a canvas that checks
// every call, the estimate and the five grid texts.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

#include "core/estimate.h"
#include "core/job_state.h"
#include "core/result_texts.h"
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
    checking_canvas canvas(resolutions[in.ConsumeIntegralInRange(0, 3)]);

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
    return 0;
}
