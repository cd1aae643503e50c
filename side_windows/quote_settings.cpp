// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/quote_settings.h"

#include <cmath>

#include <QSettings>

namespace {

// The keys of earlier versions, kept so that what was remembered stays: the
// shop's terms under quote/, the rules under rules/ by their short names.
QString key_of(std::size_t field) {
    const term_field& f = term_fields[field];
    return f.rule
               ? QString("rules/") + f.rule->key
               : "quote/" + QString::fromUtf8(f.key.data(), static_cast<qsizetype>(f.key.size()));
}

// A whole number from first up, or the fallback.
qint64 stored_count(const QSettings& settings, const char* key, qint64 first, qint64 fallback) {
    bool ok = false;
    const qint64 value = settings.value(key).toLongLong(&ok);
    return ok && value >= first ? value : fallback;
}

} // namespace

typed_terms remembered_terms() {
    const QSettings settings;
    // Whatever the boards: a rule too long for this room's board still comes
    // back, to be marked; garbage in the settings does not.
    const board_bounds any{INFINITY, INFINITY, {}, {}};
    typed_terms terms;
    for (std::size_t field = 0; field < term_fields.size(); ++field) {
        const std::string text = settings.value(key_of(field)).toString().toStdString();
        if (!refusal_of(field, text, any)) {
            text_of(terms, field) = text;
        }
    }
    return terms;
}

void remember_term(std::size_t field, const QString& text) {
    QSettings().setValue(key_of(field), text);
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

layout_kind remembered_layout() {
    return QSettings().value("quote/layout").toString() == "saving" ? layout_kind::saving
                                                                    : layout_kind::drawn;
}

void remember_layout(layout_kind layout) {
    QSettings().setValue("quote/layout", layout == layout_kind::saving ? "saving" : "drawn");
}
