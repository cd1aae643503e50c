// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "window/result_cell.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

void result_cell::paintEvent(QPaintEvent* event) {
    if (!isEnabled() || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect inside = contentsRect();
    // Shaped once, both to measure and to draw, laid out as QLabel's
    // centred text is: one line, centred on its advance.
    QTextLayout layout(text(), font(), this);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.setCacheEnabled(true); // else endLayout() drops the shaped glyphs
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    layout.endLayout();
    QPainter painter(this);
    drawFrame(&painter);
    if (qRound(line.naturalTextWidth()) <= inside.width()) {
        const QRectF bounds(inside.x() + (inside.width() - line.naturalTextWidth()) / 2,
                            inside.y() + (inside.height() - line.height()) / 2,
                            line.naturalTextWidth(), line.height());
        if (!QRectF(inside).contains(bounds)) {
            painter.setClipRect(inside, Qt::IntersectClip);
        }
        painter.setPen(palette().color(foregroundRole()));
        line.draw(&painter,
                  {inside.x() + (inside.width() - line.horizontalAdvance()) / 2, bounds.y()});
        return;
    }
    // Centred, a long text would lose both ends: "71.913578024691 米" would
    // read 71913578024691.
    style()->drawItemText(&painter, inside, Qt::AlignLeft | Qt::AlignVCenter, palette(), true,
                          fontMetrics().elidedText(text(), Qt::ElideRight, inside.width()),
                          foregroundRole());
}
