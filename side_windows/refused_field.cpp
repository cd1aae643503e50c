// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/refused_field.h"

#include <QPalette>
#include <QWidget>

void mark_taken(QWidget* field, bool taken) {
    static const QColor refused{255, 210, 210};
    QPalette palette = field->palette();
    // Taken, the field gets a default-constructed QPalette's Base colour rather than any Base it
    // held before; refused, it gets the pink.
    palette.setColor(QPalette::Base, taken ? QPalette().color(QPalette::Base) : refused);
    field->setPalette(palette);
}
