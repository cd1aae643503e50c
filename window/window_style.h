// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The classic Windows style as the main window's text boxes, radio buttons
// and group frames show it, pixel for pixel, drawn with less work.
#pragma once

#include <QHash>
#include <QImage>
#include <QProxyStyle>

class window_style final : public QProxyStyle {
  public:
    explicit window_style(QObject* parent);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

  private:
    // A text box's sunken frame drawn unscaled as that style draws it, but as
    // eight one-pixel fills rather than four stroked polylines.
    static void draw_sunken_frame(const QStyleOption& option, QPainter& painter);

    // A group's etched frame likewise: as the four fills of a dark rectangle
    // and four of a light one, not a stroked rectangle and four lines.
    static void draw_group_frame(const QStyleOption& option, QPainter& painter);

    // A radio button's indicator is four anti-aliased circles clipped to
    // triangles: drawn once for each look onto the plain background it lies
    // on, then copied. False where that would not give the same pixels (the
    // painter scales or blends, or the background is not plain).
    bool copy_radio_indicator(const QStyleOption& option, QPainter& painter,
                              const QWidget* widget) const;

    struct indicator_look {
        quint32 format, ground, state, group;
        qint64 palette;
        int width, height;
        bool operator==(const indicator_look&) const = default;
        friend size_t qHash(const indicator_look& look, size_t seed = 0) {
            return qHashMulti(seed, look.format, look.ground, look.state, look.group, look.palette,
                              look.width, look.height);
        }
    };
    mutable QHash<indicator_look, QImage> radio_indicators;
};
