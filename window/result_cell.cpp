// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "window/result_cell.h"

#include <QPainter>
#include <QStyle>

void result_cell::paintEvent(QPaintEvent* event) {
    const QRect inside = contentsRect();
    if (fontMetrics().horizontalAdvance(text()) <= inside.width()) {
        QLabel::paintEvent(event);
        return;
    }
    // Centred, a long text would lose both ends: "71.913578024691 米" would
    // read 71913578024691.
    QFrame::paintEvent(event);
    QPainter painter(this);
    style()->drawItemText(
        &painter, inside, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
        fontMetrics().elidedText(text(), Qt::ElideRight, inside.width()), foregroundRole());
}
