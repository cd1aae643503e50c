// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "window/typing_box.h"

#include <QKeyEvent>

bool typing_box::event(QEvent* event) {
    // Before each key press the box is asked whether it takes the key rather
    // than a shortcut. QLineEdit compares the key with some twenty standard
    // key bindings first, yet for a character, Backspace or Delete typed,
    // unmodified or shifted, into an editable box its answer is always yes.
    if (event->type() == QEvent::ShortcutOverride && !isReadOnly()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        const bool plain = modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier ||
                           modifiers == Qt::KeypadModifier;
        if (plain && (key->key() < Qt::Key_Escape || key->key() == Qt::Key_Backspace ||
                      key->key() == Qt::Key_Delete)) {
            event->accept();
            return QWidget::event(event);
        }
    }
    return QLineEdit::event(event);
}
