// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/quote_settings.h"

#include <QSettings>

namespace {

constexpr auto pack_key = "quote/pack_size";
constexpr auto spare_key = "quote/spare_percent";
constexpr auto price_key = "quote/unit_price";

// Only a text its field would take comes back; anything else is forgotten.
template <class Reader> QString stored(const QSettings& settings, const char* key, Reader read) {
    const QString text = settings.value(key).toString();
    return read(text.toStdString()) ? text : QString();
}

} // namespace

term_texts remembered_terms() {
    const QSettings settings;
    return {stored(settings, pack_key, read_pack_size),
            stored(settings, spare_key, read_spare_percent),
            stored(settings, price_key, read_unit_price)};
}

void remember_pack_size(const QString& text) {
    QSettings().setValue(pack_key, text);
}

void remember_spare_percent(const QString& text) {
    QSettings().setValue(spare_key, text);
}

void remember_unit_price(const QString& text) {
    QSettings().setValue(price_key, text);
}

quote_terms terms_of(const term_texts& texts) {
    return {read_pack_size(texts.pack_size.toStdString()).value_or(0),
            read_spare_percent(texts.spare_percent.toStdString()).value_or(0),
            read_unit_price(texts.unit_price.toStdString()).value_or(0)};
}
