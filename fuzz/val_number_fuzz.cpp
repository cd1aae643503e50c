// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Any bytes: val_number never fails, gives a finite number, and ignores
// spaces, tabs and line feeds wherever they stand.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/job_state.h"

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool continues_a_character(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double v = val_number(text);
    if (!std::isfinite(v)) {
        std::abort();
    }

    std::string squeezed;
    for (char c : text) {
        if (!blank(c)) {
            squeezed += c;
        }
    }
    if (val_number(squeezed) != v) {
        std::abort();
    }

    // A blank put between two characters changes nothing either.
    if (size > 0) {
        const std::size_t at = data[0] % (size + 1);
        if (at == size || !continues_a_character(text[at])) {
            std::string widened = text;
            widened.insert(at, 1, "\t \n"[data[size - 1] % 3]);
            if (val_number(widened) != v) {
                std::abort();
            }
        }
    }
    return 0;
}
