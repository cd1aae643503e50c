// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/sheet_preview.h"

#include <algorithm>
#include <cmath>

#include <QFutureWatcher>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtConcurrent/QtConcurrentRun>

#include "side_windows/work_pool.h"

namespace {

constexpr int gap = 12;        // pixels round and between the pages
constexpr int ahead = 1;       // pages painted beyond those in sight
constexpr int kept_beyond = 4; // pictures kept beyond those in sight
// Only A4's ratio and width are used: for the page height and the dots per millimetre.
const QSizeF a4_mm{210, 297};

} // namespace

class sheet_preview::pages_widget final : public QWidget {
  public:
    explicit pages_widget(sheet_preview* view) : QWidget(view), view_(view) {}

    QSize page_size() const {
        // The viewport's width less both gaps, at least 120 pixels, with A4's ratio: a 614-pixel
        // viewport gives 590 by 834.
        const int width = std::max(120, view_->viewport()->width() - 2 * gap);
        return {width, static_cast<int>(std::lround(width * a4_mm.height() / a4_mm.width()))};
    }
    QRect page_rect(int number) const {
        const QSize size = page_size();
        // Pages count from 1: page 3 sits two steps of page and gap below the first.
        return {gap, gap + (number - 1) * (size.height() + gap), size.width(), size.height()};
    }
    // The pages any part of which lies in rows top to bottom of this widget.
    std::pair<int, int> pages_in(int top, int bottom) const {
        const int step = page_size().height() + gap;
        // A step is a page and the gap under it. At 834 high, rows 0 to 500 give pages 1 to 1;
        // last is capped by page_count, so with no document nothing is in range.
        const int first = std::max(1, (top - gap) / step + 1);
        const int last = std::min(view_->page_count(), (bottom - gap) / step + 1);
        return {first, last};
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(160, 160, 160));
        const auto [first, last] = pages_in(event->rect().top(), event->rect().bottom());
        for (int number = first; number <= last; ++number) {
            const QRect page = page_rect(number);
            const auto picture = view_->pictures_.find(number);
            // An older generation's picture is still drawn, so stale pages show until fresh ones
            // replace them.
            if (picture != view_->pictures_.end()) {
                painter.drawImage(page, picture->second);
                continue;
            }
            painter.fillRect(page, Qt::white);
            painter.setPen(QColor(120, 120, 120));
            painter.drawText(page, Qt::AlignCenter, QString("正在生成第 %1 页…").arg(number));
        }
    }

  private:
    sheet_preview* view_;
};

sheet_preview::sheet_preview(QWidget* parent) : QScrollArea(parent) {
    pages_ = new pages_widget(this);
    setWidget(pages_);
    // The pages widget keeps the size lay_out gives it.
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter);
    setFocusPolicy(Qt::StrongFocus);
    // Each resize restarts the timer, so the pictures are dropped and repainted at the new width
    // only 150 ms after the last.
    settle_.setSingleShot(true);
    settle_.setInterval(150);
    connect(&settle_, &QTimer::timeout, this, [this] {
        // Bumped before clearing, so results still running are dropped in page_in.
        ++generation_;
        pictures_.clear();
        painting_.clear();
        lay_out();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &sheet_preview::paint_visible);
}

void sheet_preview::set_document(sheet_document document) {
    // Shared so each background job keeps its own document alive after a later set_document.
    document_ = std::make_shared<const sheet_document>(std::move(document));
    ++generation_;
    // The old pictures stay on show until the new ones replace them.
    painting_.clear();
    lay_out();
}

bool sheet_preview::settled() const {
    if (!document_) {
        return false;
    }
    const int top = verticalScrollBar()->value();
    // Only the pages in sight count, and only pictures tagged with the current generation.
    const auto [first, last] = pages_->pages_in(top, top + viewport()->height());
    for (int number = first; number <= last; ++number) {
        const auto picture = pictures_.find(number);
        if (picture == pictures_.end() ||
            picture->second.text("generation") != QString::number(generation_)) {
            return false;
        }
    }
    return true;
}

void sheet_preview::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    lay_out();
    settle_.start();
}

void sheet_preview::lay_out() {
    const QSize page = pages_->page_size();
    // Three pages 834 high make it 12 + 3 × 846 = 2550 tall.
    pages_->resize(page.width() + 2 * gap, gap + page_count() * (page.height() + gap));
    pages_->update();
    paint_visible();
}

void sheet_preview::paint_visible() {
    if (!document_) {
        return;
    }
    const int top = verticalScrollBar()->value();
    auto [first, last] = pages_->pages_in(top, top + viewport()->height());
    first = std::max(1, first - ahead);
    last = std::min(page_count(), last + ahead);
    // Pictures more than kept_beyond pages outside the range painted, or past a shorter document,
    // go: painting 5 to 9 keeps 1 to 13.
    std::erase_if(pictures_, [&](const auto& picture) {
        return picture.first < first - kept_beyond || picture.first > last + kept_beyond ||
               picture.first > page_count();
    });
    // At the device's pixel ratio: a 590-pixel page at ratio 2 is painted at 1180 / 210, about
    // 5.62.
    const double dots_per_mm = pages_->page_size().width() * devicePixelRatioF() / a4_mm.width();
    for (int number = first; number <= last; ++number) {
        if (painting_.contains(number)) {
            continue;
        }
        // A picture of the same document and width needs no new one.
        const auto picture = pictures_.find(number);
        if (picture != pictures_.end() &&
            picture->second.text("generation") == QString::number(generation_)) {
            continue;
        }
        painting_[number] = true;
        auto* watcher = new QFutureWatcher<QImage>(this);
        connect(watcher, &QFutureWatcher<QImage>::finished, this,
                [this, watcher, generation = generation_, number] {
                    page_in(generation, number, watcher->result());
                    watcher->deleteLater();
                });
        watcher->setFuture(QtConcurrent::run(
            &work_pool(), [document = document_, number, dots_per_mm, generation = generation_] {
                QImage image = page_image(*document, number, dots_per_mm);
                // The tag lets settled and paint_visible tell a current picture from a stale one.
                image.setText("generation", QString::number(generation));
                return image;
            }));
    }
}

void sheet_preview::page_in(quint64 generation, int number, const QImage& image) {
    if (generation != generation_) {
        return; // painted for a document or a width since replaced
    }
    // Stale requests were cleared from painting_ when the generation moved on.
    painting_.erase(number);
    QImage shown = image;
    // Drawn at the page's logical size, matching the ratio it was painted for.
    shown.setDevicePixelRatio(devicePixelRatioF());
    pictures_[number] = shown;
    pages_->update(pages_->page_rect(number));
}
