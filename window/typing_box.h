// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The window's text boxes: line edits that look and behave as QLineEdit
// does, for less work per keystroke.
#pragma once

#include <QLineEdit>
#include <QProxyStyle>

class typing_box final : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    bool event(QEvent* event) override;
};

// The classic Windows style's sunken frame of a text box, drawn unscaled as
// that style draws it but as eight one-pixel fills rather than four stroked
// polylines. Everything else is the style's own.
class filled_frame_style final : public QProxyStyle {
  public:
    explicit filled_frame_style(QObject* parent);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};
