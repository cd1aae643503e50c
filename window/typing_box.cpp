// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "window/typing_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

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

filled_frame_style::filled_frame_style(QObject* parent)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
    setParent(parent);
}

void filled_frame_style::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                       QPainter* painter, const QWidget* widget) const {
    const QRect r = option->rect;
    const bool sunken = (option->state & State_Sunken) && !(option->state & State_Raised);
    // Scaled, as on a dense screen, a stroked line covers other pixels than
    // a fill does.
    const bool unscaled = painter->deviceTransform().type() <= QTransform::TxTranslate;
    if (element != PE_FrameLineEdit || !qstyleoption_cast<const QStyleOptionFrame*>(option) ||
        !sunken || !unscaled || r.width() <= 4 || r.height() <= 4) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The Windows style's sunken panel: dark and light outside, shadow and
    // the window colour inside, each pair top-left and bottom-right.
    const QPalette& p = option->palette;
    const int x = r.x();
    const int y = r.y();
    const int w = r.width();
    const int h = r.height();
    painter->fillRect(x, y, 1, h - 1, p.dark().color());
    painter->fillRect(x, y, w - 1, 1, p.dark().color());
    painter->fillRect(x, y + h - 1, w, 1, p.light().color());
    painter->fillRect(x + w - 1, y, 1, h, p.light().color());
    painter->fillRect(x + 1, y + 1, 1, h - 3, p.shadow().color());
    painter->fillRect(x + 1, y + 1, w - 3, 1, p.shadow().color());
    painter->fillRect(x + 1, y + h - 2, w - 2, 1, p.window().color());
    painter->fillRect(x + w - 2, y + 1, 1, h - 2, p.window().color());
}
