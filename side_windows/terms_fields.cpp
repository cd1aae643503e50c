// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/terms_fields.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>

#include "side_windows/refused_field.h"

namespace {

QString text_of(std::string_view text) {
    // A string_view need not end in a null, so its size is passed.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A field's object name: the shop's terms by their key, the rules by theirs.
QString field_name(const term_field& field) {
    // Rule fields take the rule's key, the others their own.
    return field.rule ? QString(field.rule->key) : text_of(field.key);
}

} // namespace

terms_fields::terms_fields(QWidget* parent, QFormLayout* form,
                           std::function<void(std::size_t)> edited) {
    for (std::size_t i = 0; i < term_fields.size(); ++i) {
        const term_field& f = term_fields[i];
        auto* field = new QLineEdit(parent);
        field->setObjectName(field_name(f));
        if (f.rule) {
            // Only rule fields show their default_mm, as term_text writes it, as placeholder text.
            field->setPlaceholderText(QString::fromStdString(term_text(f.rule->default_mm)));
        }
        field->setAccessibleName(text_of(f.caption));
        form->addRow(text_of(f.caption), field);
        // textEdited comes only from typing, never from setText, so set never reaches edited; with
        // the field as context the connection ends with it.
        QObject::connect(field, &QLineEdit::textEdited, field, [edited, i] { edited(i); });
        fields_[i] = field;
    }
}

typed_terms terms_fields::typed() const {
    typed_terms terms;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // text_of(terms, i) is assigned through, filling the i-th slot in term_fields' order.
        text_of(terms, i) = fields_[i]->text().toStdString();
    }
    return terms;
}

void terms_fields::set(const typed_terms& terms) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const QString text = QString::fromStdString(text_of(terms, i));
        // Only changed fields are set, so the others keep their cursor; the blocker keeps
        // textChanged listeners from hearing it.
        if (fields_[i]->text() != text) {
            const QSignalBlocker quiet(fields_[i]);
            fields_[i]->setText(text);
        }
    }
}

// Marked while the field holds a text it does not take, with the reason to
// see and to hear.
QStringList terms_fields::mark(const board_bounds& board) const {
    QStringList refusals;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        QLineEdit* field = fields_[i];
        const auto refused = refusal_of(i, field->text().toStdString(), board);
        // Every field is marked afresh, so one now taken loses its pink, tooltip and description.
        mark_taken(field, !refused);
        const QString why = refused ? QString::fromStdString(refused->chinese) : QString();
        field->setToolTip(why);
        field->setAccessibleDescription(why);
        if (refused) {
            refusals << why;
        }
    }
    return refusals;
}
