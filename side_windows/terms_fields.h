// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The nine fields of the quote's terms as typed (pack size, spare, price and
// the six rules), laid into a form, each named by its key and marked where it
// holds a text it does not take: the quote dialog's and the job window's
// alike. What the texts are for, and where they are kept, is the caller's.
#pragma once

#include <array>
#include <functional>

#include <QStringList>

#include "pricing/typed_terms.h"

class QFormLayout;
class QLineEdit;
class QWidget;

class terms_fields {
  public:
    // The fields added as rows of form; edited is told each field a person
    // typed into, by its index in term_fields.
    terms_fields(QWidget* parent, QFormLayout* form, std::function<void(std::size_t)> edited);

    typed_terms typed() const;
    // Fields whose text differs are set, telling no one.
    void set(const typed_terms& terms);
    // Every field marked against the boards; the refusals, one line each.
    QStringList mark(const board_bounds& board) const;
    const std::array<QLineEdit*, term_fields.size()>& fields() const { return fields_; }

  private:
    std::array<QLineEdit*, term_fields.size()> fields_{};
};
