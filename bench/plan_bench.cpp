// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Drawing the plan onto the picture's image, against a plain QPainter drawing
// the same boxes, and on the slowest rooms the input rules allow.
#include <benchmark/benchmark.h>

#include <QPainter>

#include "core/estimate.h"
#include "core/job_state.h"
#include "core/result_texts.h"
#include "plan/image_canvas.h"
#include "plan/laying_plan.h"

namespace {

const QSize picture(269, 317); // the picture area's interior at 96 dpi

// The reference: every operation through QPainter, boxes by drawRect.
class painter_canvas final : public plan_canvas {
  public:
    explicit painter_canvas(QSize size) : image_(size, QImage::Format_RGB32), painter_(&image_) {}
    void set_scale(double x1, double y1, double x2, double y2) override {
        QTransform t;
        t.scale(image_.width() / (x2 - x1), image_.height() / (y2 - y1));
        t.translate(-x1, -y1);
        painter_.setTransform(t);
    }
    void clear() override {
        painter_.save();
        painter_.resetTransform();
        painter_.fillRect(image_.rect(), QColor(224, 224, 224));
        painter_.restore();
    }
    void set_fill_style(fill_style style) override { solid_ = style == fill_style::solid; }
    void set_fill_colour(colour fill) override { fill_ = QColor(fill.red, fill.green, fill.blue); }
    void box(float x1, float y1, float x2, float y2, colour outline) override {
        painter_.setPen(QPen(QColor(outline.red, outline.green, outline.blue), 0));
        painter_.setBrush(solid_ ? QBrush(fill_) : QBrush(Qt::NoBrush));
        painter_.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)));
    }
    pixel_size resolution() const override { return {image_.width(), image_.height()}; }

  private:
    QImage image_;
    QPainter painter_;
    bool solid_ = true;
    QColor fill_;
};

job_state job_for(const char* length, const char* width, const char* board_w, const char* board_l,
                  bool horizontal, int pattern) {
    job_state job{};
    readdata(job, {board_w,
                   board_l,
                   length,
                   width,
                   "1",
                   horizontal,
                   pattern == 1,
                   {pattern == 2, pattern == 3, pattern == 4}});
    return job;
}

template <class Canvas> void plan_onto(benchmark::State& state, job_state job) {
    Canvas canvas(picture);
    for (auto _ : state) {
        draw_plan(job, canvas);
        benchmark::ClobberMemory();
    }
}

void initial_inputs(benchmark::State& s) {
    plan_onto<image_canvas>(s, job_for("6.7", "4.6", "95", "910", false, 1));
}
void initial_inputs_qpainter(benchmark::State& s) {
    plan_onto<painter_canvas>(s, job_for("6.7", "4.6", "95", "910", false, 1));
}
void hall_30_by_30(benchmark::State& s) {
    plan_onto<image_canvas>(s, job_for("30", "30", "95", "910", false, 1));
}
void hall_30_by_30_qpainter(benchmark::State& s) {
    plan_onto<painter_canvas>(s, job_for("30", "30", "95", "910", false, 1));
}
BENCHMARK(initial_inputs);
BENCHMARK(initial_inputs_qpainter);
BENCHMARK(hall_30_by_30);
BENCHMARK(hall_30_by_30_qpainter);

// Just under the board-by-board limit, and the extreme rooms: arguments are
// the direction (0 horizontal) and the pattern.
void largest_exact_plan(benchmark::State& s) {
    plan_onto<image_canvas>(
        s, job_for("38.7", "38.7", "95", "910", s.range(0) == 0, static_cast<int>(s.range(1))));
}
// Nearly the most boards drawn one by one: about 39,600, each about a pixel.
void densest_visible_plan(benchmark::State& s) {
    plan_onto<image_canvas>(
        s, job_for("16", "11", "50", "90", s.range(0) == 0, static_cast<int>(s.range(1))));
}
void bound_smallest_boards(benchmark::State& s) {
    plan_onto<image_canvas>(s, job_for("1000000", "1000000", "50", "90", s.range(0) == 0,
                                       static_cast<int>(s.range(1))));
}
void bound_corridor_long_boards(benchmark::State& s) {
    plan_onto<image_canvas>(
        s, job_for("1000000", "1", "50", "2999", s.range(0) == 0, static_cast<int>(s.range(1))));
}
void bound_gallery_short_boards(benchmark::State& s) {
    plan_onto<image_canvas>(
        s, job_for("1", "1000000", "2999", "90", s.range(0) == 0, static_cast<int>(s.range(1))));
}
const std::vector<std::vector<std::int64_t>> every_layout = {{0, 1}, {1, 2, 3, 4}};
BENCHMARK(largest_exact_plan)->ArgsProduct(every_layout);
BENCHMARK(densest_visible_plan)->ArgsProduct(every_layout);
BENCHMARK(bound_smallest_boards)->ArgsProduct(every_layout);
BENCHMARK(bound_corridor_long_boards)->ArgsProduct(every_layout);
BENCHMARK(bound_gallery_short_boards)->ArgsProduct(every_layout);

// A whole recalculation but the widgets, on the slowest input found: reading
// the texts, the plan, the estimate and the five grid texts.
void recalculation_on_slowest_input(benchmark::State& state) {
    const input_snapshot slowest{"50", "90", "16", "11", "1", false, false, {false, true, false}};
    image_canvas canvas(picture);
    for (auto _ : state) {
        job_state job{};
        readdata(job, slowest);
        draw_plan(job, canvas);
        ar(job, job.pattern);
        benchmark::DoNotOptimize(result_texts(job));
    }
}
BENCHMARK(recalculation_on_slowest_input);

} // namespace
