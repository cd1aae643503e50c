// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/totals_table.h"

#include <array>
#include <optional>

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/quote.h"

namespace {

// Both tables have these columns, so the sum row lines up under the sizes.
constexpr int columns = 7;

QString whole(double value) {
    // No decimals: 37.6 shows 38.
    return QString::number(value, 'f', 0);
}

// Yuan to the fen, or a dash where too much to give exactly.
QString money(const std::optional<std::int64_t>& fen, bool beyond_limit) {
    // Neither an amount nor beyond the limit leaves the cell blank.
    return fen ? QString::fromStdString(money_text(*fen)) : beyond_limit ? "—" : QString();
}

QString optional_text(const std::optional<double>& value, QString (*format)(double)) {
    return value ? format(*value) : QString();
}

// A table one row tall whatever the style's frame, which is known only once
// the style has polished it.
class one_row_table final : public QTableWidget {
  public:
    explicit one_row_table(QWidget* parent) : QTableWidget(1, columns, parent) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        // frameWidth is read at each call, so a frame set by the style's polish is counted.
        return {QTableWidget::sizeHint().width(), rowHeight(0) + 2 * frameWidth()};
    }
    // Any width, never less than the one row's height.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
};

// Returns the table, so it can be set up inside the constructor's member initialisers.
QTableWidget* set_up(QTableWidget* t, const char* name, const QString& spoken, int row_height) {
    t->setObjectName(name);
    t->setAccessibleName(spoken);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table instead of moving through its cells.
    t->setTabKeyNavigation(false);
    t->verticalHeader()->hide();
    // Both tables get the same row height.
    t->verticalHeader()->setDefaultSectionSize(row_height);
    return t;
}

// A row of texts, the figures to the right.
void put_row(QTableWidget* table, int row, const std::array<QString, columns>& texts) {
    for (int column = 0; column < columns; ++column) {
        // New items each call replace the cells' old ones.
        auto* cell = new QTableWidgetItem(texts[static_cast<std::size_t>(column)]);
        // Column 0 holds the label; every figure is right-aligned.
        if (column > 0) {
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        table->setItem(row, column, cell);
    }
}

} // namespace

totals_table::totals_table(QWidget* parent, int row_height)
    : QWidget(parent),
      sizes_(set_up(new QTableWidget(0, columns, this), "job_totals", "各规格合计", row_height)),
      sum_(set_up(new one_row_table(this), "job_sum", "合计", row_height)) {
    // No margins or spacing, so the sum row sits flush under the sizes.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(sizes_);
    layout->addWidget(sum_);

    sizes_->setHorizontalHeaderLabels(
        {"地板(mm)", "房间", "面积(平方)", "购买块数", "包数", "余料(块)", "金额(元)"});
    int column = 0;
    // Six widths for the first six columns; the seventh stretches to fill.
    for (int width : {100, 50, 80, 70, 60, 70}) {
        sizes_->setColumnWidth(column++, width);
    }
    sizes_->horizontalHeader()->setStretchLastSection(true);

    // One row under the sizes' columns, moving with them.
    sum_->horizontalHeader()->hide();
    sum_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sum_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < columns; ++c) {
        // The sum starts at the sizes' widths and follows each later resize, so every figure
        // stands under its heading.
        sum_->setColumnWidth(c, sizes_->columnWidth(c));
    }
    connect(sizes_->horizontalHeader(), &QHeaderView::sectionResized, sum_,
            [this](int logical, int, int width) { sum_->setColumnWidth(logical, width); });
    // The sum scrolls with the sizes' horizontal bar, its own being hidden.
    connect(sizes_->horizontalScrollBar(), &QScrollBar::valueChanged, sum_->horizontalScrollBar(),
            &QScrollBar::setValue);
}

void totals_table::show_totals(const home_job& job, const home_totals& totals) {
    // One row per board size; rows are added or dropped to match.
    sizes_->setRowCount(static_cast<int>(totals.sizes.size()));
    double bought = 0;
    double left_over = 0;
    for (std::size_t s = 0; s < totals.sizes.size(); ++s) {
        const board_size_total& size = totals.sizes[s];
        double area = 0;
        // Rooms are indexes into totals.rooms: rooms of 10.5 and 8.25 give 18.75.
        for (std::size_t room : size.rooms) {
            area += totals.rooms[room].area_m2;
        }
        put_row(sizes_, static_cast<int>(s),
                {QString("%1 × %2").arg(size.board_width_mm).arg(size.board_length_mm),
                 QString::number(size.rooms.size()), QString::number(area, 'f', 2),
                 whole(size.quote.boards_bought), optional_text(size.quote.packs, whole),
                 optional_text(size.quote.left_over, whole),
                 money(size.quote.cost_fen, size.quote.cost_beyond_limit)});
        bought += size.quote.boards_bought;
        // An unknown left-over counts as zero in the sum.
        left_over += size.quote.left_over.value_or(0);
    }
    // The room count is the job's own, not the per-size counts added; the left-over total shows
    // only when the overall packs are known.
    put_row(sum_, 0,
            {"合计", QString::number(job.rooms.size()), QString::number(totals.floor_area, 'f', 2),
             whole(bought), optional_text(totals.packs, whole),
             totals.packs ? whole(left_over) : QString(),
             money(totals.cost_fen, totals.cost_beyond_limit)});
}
