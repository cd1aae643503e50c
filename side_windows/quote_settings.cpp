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

rule_texts remembered_rules() {
    const QSettings settings;
    rule_texts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = settings.value(QString("rules/") + fitter_rule_table[i].key).toString();
    }
    return texts;
}

void remember_rule(std::size_t index, const QString& text) {
    QSettings().setValue(QString("rules/") + fitter_rule_table[index].key, text);
}

std::optional<double> rule_value(std::size_t index, const QString& text, double board_width_mm,
                                 double board_length_mm) {
    if (text.trimmed().isEmpty()) {
        return fitter_rule_table[index].default_mm;
    }
    return read_millimetres(text.toStdString(),
                            upper_limit(fitter_rule_table[index], board_width_mm, board_length_mm));
}

fitter_rules rules_of(const rule_texts& texts, double board_width_mm, double board_length_mm) {
    fitter_rules rules;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (const auto value = rule_value(i, texts[i], board_width_mm, board_length_mm)) {
            rules.*fitter_rule_table[i].field = *value;
        }
    }
    return rules;
}

layout_kind remembered_layout() {
    return QSettings().value("quote/layout").toString() == "saving" ? layout_kind::saving
                                                                    : layout_kind::drawn;
}

void remember_layout(layout_kind layout) {
    QSettings().setValue("quote/layout", layout == layout_kind::saving ? "saving" : "drawn");
}

quote_terms terms_of(const term_texts& texts) {
    return {read_pack_size(texts.pack_size.toStdString()).value_or(0),
            read_spare_percent(texts.spare_percent.toStdString()).value_or(0),
            read_unit_price(texts.unit_price.toStdString()).value_or(0)};
}
