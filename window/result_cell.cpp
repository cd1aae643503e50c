// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "window/result_cell.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

result_cell::result_cell(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void result_cell::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QBrush& background = palette().brush(backgroundRole());
    // Unscaled, the plain one-pixel box that QFrame would stroke is four
    // fills around the background's.
    const bool filled_frame = frameShape() == QFrame::Box && frameShadow() == QFrame::Plain &&
                              lineWidth() == 1 && frameRect() == rect() &&
                              painter.deviceTransform().type() <= QTransform::TxTranslate;
    if (!filled_frame || !isEnabled() || text().isEmpty()) {
        painter.fillRect(rect(), background);
        painter.end();
        QLabel::paintEvent(event);
        return;
    }
    const QRect within_frame = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(within_frame, background);
    // A new text repaints only the inside.
    if (!within_frame.contains(event->rect())) {
        const QRect box = rect();
        const QColor edge = palette().color(foregroundRole());
        painter.fillRect(box.x(), box.y(), box.width(), 1, edge);
        painter.fillRect(box.x(), box.bottom(), box.width(), 1, edge);
        painter.fillRect(box.x(), box.y() + 1, 1, box.height() - 2, edge);
        painter.fillRect(box.right(), box.y() + 1, 1, box.height() - 2, edge);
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
