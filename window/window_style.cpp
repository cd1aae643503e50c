// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "window/window_style.h"

#include <optional>

#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Scaled, as on a dense screen, a stroked line covers other pixels than a
// fill does, and a copy would be resampled.
bool unscaled(const QPainter& painter) {
    return painter.deviceTransform().type() <= QTransform::TxTranslate;
}

// The one value of every pixel of the image in area, if they are all alike.
std::optional<quint32> plain_pixel(const QImage& image, const QRect& area) {
    const quint32 first =
        reinterpret_cast<const quint32*>(image.constScanLine(area.top()))[area.left()];
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if (line[x] != first) {
                return std::nullopt;
            }
        }
    }
    return first;
}

} // namespace

window_style::window_style(QObject* parent)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
    setParent(parent);
}

void window_style::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    const QRect r = option->rect;
    const bool sunken = (option->state & State_Sunken) && !(option->state & State_Raised);
    if (element == PE_FrameLineEdit && qstyleoption_cast<const QStyleOptionFrame*>(option) &&
        sunken && unscaled(*painter) && r.width() > 4 && r.height() > 4) {
        draw_sunken_frame(*option, *painter);
        return;
    }
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element == PE_FrameGroupBox && frame && !(frame->features & QStyleOptionFrame::Flat) &&
        frame->lineWidth == 1 && frame->midLineWidth == 0 && unscaled(*painter) && r.width() > 4 &&
        r.height() > 4) {
        draw_group_frame(*option, *painter);
        return;
    }
    if (element == PE_IndicatorRadioButton && copy_radio_indicator(*option, *painter, widget)) {
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void window_style::draw_sunken_frame(const QStyleOption& option, QPainter& painter) {
    // The Windows style's sunken panel: dark and light outside, shadow and
    // the window colour inside, each pair top-left and bottom-right.
    const QPalette& p = option.palette;
    const int x = option.rect.x();
    const int y = option.rect.y();
    const int w = option.rect.width();
    const int h = option.rect.height();
    painter.fillRect(x, y, 1, h - 1, p.dark().color());
    painter.fillRect(x, y, w - 1, 1, p.dark().color());
    painter.fillRect(x, y + h - 1, w, 1, p.light().color());
    painter.fillRect(x + w - 1, y, 1, h, p.light().color());
    painter.fillRect(x + 1, y + 1, 1, h - 3, p.shadow().color());
    painter.fillRect(x + 1, y + 1, w - 3, 1, p.shadow().color());
    painter.fillRect(x + 1, y + h - 2, w - 2, 1, p.window().color());
    painter.fillRect(x + w - 2, y + 1, 1, h - 2, p.window().color());
}

void window_style::draw_group_frame(const QStyleOption& option, QPainter& painter) {
    // Sunken: the dark rectangle one pixel in from the bottom and right, the
    // light one one pixel in from the top and left.
    const QColor dark = option.palette.dark().color();
    const QColor light = option.palette.light().color();
    const int x = option.rect.x();
    const int y = option.rect.y();
    const int w = option.rect.width();
    const int h = option.rect.height();
    painter.fillRect(x, y, w - 1, 1, dark);
    painter.fillRect(x, y + h - 2, w - 1, 1, dark);
    painter.fillRect(x, y, 1, h - 1, dark);
    painter.fillRect(x + w - 2, y, 1, h - 1, dark);
    painter.fillRect(x + 1, y + 1, w - 3, 1, light);
    painter.fillRect(x + 1, y + 2, 1, h - 4, light);
    painter.fillRect(x, y + h - 1, w, 1, light);
    painter.fillRect(x + w - 1, y, 1, h - 1, light);
}

bool window_style::copy_radio_indicator(const QStyleOption& option, QPainter& painter,
                                        const QWidget* widget) const {
    // A widget's painter paints into the window's image, elsewhere.
    QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!unscaled(painter) || device == nullptr || device->devType() != QInternal::Image ||
        painter.opacity() != 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return false;
    }
    const auto& target = *static_cast<const QImage*>(device);
    const QPointF shift(painter.deviceTransform().dx(), painter.deviceTransform().dy());
    if ((target.format() != QImage::Format_RGB32 &&
         target.format() != QImage::Format_ARGB32_Premultiplied) ||
        shift != QPointF(shift.toPoint())) {
        return false;
    }
    // The circles stay inside the indicator's box.
    const QRect area = option.rect;
    const QRect on_target = area.translated(shift.toPoint());
    if (!target.rect().contains(on_target)) {
        return false;
    }
    // Drawn onto the same plain pixels, the circles come out the same.
    const std::optional<quint32> ground = plain_pixel(target, on_target);
    if (!ground) {
        return false;
    }
    const indicator_look look{static_cast<quint32>(target.format()),
                              *ground,
                              static_cast<quint32>(option.state),
                              static_cast<quint32>(option.palette.currentColorGroup()),
                              option.palette.cacheKey(),
                              area.width(),
                              area.height()};
    auto drawn = radio_indicators.constFind(look);
    if (drawn == radio_indicators.cend()) {
        QImage image(area.size(), target.format());
        image.fill(*ground);
        QPainter on_image(&image);
        on_image.translate(-area.topLeft());
        QProxyStyle::drawPrimitive(PE_IndicatorRadioButton, &option, &on_image, widget);
        on_image.end();
        drawn = radio_indicators.insert(look, image);
    }
    painter.drawImage(area.topLeft(), *drawn);
    return true;
}
