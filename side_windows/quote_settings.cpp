// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/quote_settings.h"

#include <array>

#include <QSettings>

namespace {

// By term, in the enum's order.
constexpr std::array<const char*, 3> term_keys{"quote/pack_size", "quote/spare_percent",
                                               "quote/unit_price"};

// Only a text its field would take comes back; anything else is forgotten.
template <class Reader> QString stored(const QSettings& settings, term which, Reader read) {
    const QString text = settings.value(term_keys[static_cast<std::size_t>(which)]).toString();
    return read(text.toStdString()) ? text : QString();
}

// A whole number from first up, or the fallback.
qint64 stored_count(const QSettings& settings, const char* key, qint64 first, qint64 fallback) {
    bool ok = false;
    const qint64 value = settings.value(key).toLongLong(&ok);
    return ok && value >= first ? value : fallback;
}

} // namespace

term_texts remembered_terms() {
    const QSettings settings;
    return {stored(settings, term::pack_size, read_pack_size),
            stored(settings, term::spare_percent, read_spare_percent),
            stored(settings, term::unit_price, read_unit_price)};
}

void remember_term(term which, const QString& text) {
    QSettings().setValue(term_keys[static_cast<std::size_t>(which)], text);
}

sheet_header remembered_header() {
    const QSettings settings;
    const sheet_header fallback;
    return {{settings.value("shop/name").toString(), settings.value("shop/address").toString(),
             settings.value("shop/phone").toString()},
            stored_count(settings, "quote/next_number", 1, fallback.next_quote_number),
            static_cast<int>(stored_count(settings, "quote/valid_days", 0, fallback.valid_days))};
}

void remember_header(const sheet_header& header) {
    QSettings settings;
    settings.setValue("shop/name", header.shop.name);
    settings.setValue("shop/address", header.shop.address);
    settings.setValue("shop/phone", header.shop.phone);
    settings.setValue("quote/next_number", header.next_quote_number);
    settings.setValue("quote/valid_days", header.valid_days);
}

quote_terms terms_of(const term_texts& texts) {
    return {read_pack_size(texts.pack_size.toStdString()).value_or(0),
            read_spare_percent(texts.spare_percent.toStdString()).value_or(0),
            read_unit_price(texts.unit_price.toStdString()).value_or(0)};
}
