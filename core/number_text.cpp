// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "core/number_text.h"

#include <charconv>
#include <cmath>

namespace {

// x to 15 significant digits: the digits and the power of ten of the first.
struct decimal_form {
    std::string digits;
    int exponent = 0;
};

decimal_form fifteen_digits(double x) {
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
    const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = text.find('e');
    decimal_form form;
    form.digits += text[0];
    form.digits.append(text.substr(2, e - 2));
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    form.exponent);
    return form;
}

// The picture formats: two places, halves up on the 15-digit form, the point
// always shown. "#.##" drops a zero integer part and trailing fraction zeros;
// "0.00" keeps both, as money is written.
std::string two_places(decimal_form form, bool keep_zeros) {
    // Integer digits, then exactly two fraction digits, then the rest.
    std::string integer;
    std::string fraction;
    int first_dropped = 0;
    for (int k = 0; k < static_cast<int>(form.digits.size()); ++k) {
        const int place = form.exponent - k; // power of ten of this digit
        const char d = form.digits[static_cast<std::size_t>(k)];
        if (place >= 0) {
            integer += d;
        } else if (place >= -2) {
            fraction.resize(static_cast<std::size_t>(-place - 1), '0');
            fraction += d;
        } else if (place == -3) {
            first_dropped = d - '0';
        }
    }
    if (form.exponent > 0 && static_cast<int>(integer.size()) <= form.exponent) {
        integer.resize(static_cast<std::size_t>(form.exponent) + 1, '0');
    }
    fraction.resize(2, '0');

    if (first_dropped >= 5) {
        std::string all = integer + fraction;
        int k = static_cast<int>(all.size()) - 1;
        for (; k >= 0 && all[static_cast<std::size_t>(k)] == '9'; --k) {
            all[static_cast<std::size_t>(k)] = '0';
        }
        if (k >= 0) {
            ++all[static_cast<std::size_t>(k)];
        } else {
            all.insert(all.begin(), '1');
        }
        integer = all.substr(0, all.size() - 2);
        fraction = all.substr(all.size() - 2);
    }

    const std::size_t first_nonzero = integer.find_first_not_of('0');
    integer = first_nonzero == std::string::npos ? "" : integer.substr(first_nonzero);
    if (keep_zeros) {
        return (integer.empty() ? "0" : integer) + "." + fraction;
    }
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    return integer + "." + fraction;
}

} // namespace

std::string str_number(double x) {
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::general, 15);
    std::string magnitude(buf, r.ptr);
    if (magnitude.size() > 1 && magnitude[0] == '0' && magnitude[1] == '.') {
        magnitude.erase(0, 1);
    }
    for (char& c : magnitude) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return (std::signbit(x) && x != 0 ? "-" : " ") + magnitude;
}

std::string format_number(double x, std::string_view picture) {
    const bool percent = !picture.empty() && picture.back() == '%';
    if (!std::isfinite(x)) {
        // No digits to picture: the words str_number shows for these.
        const std::string word = std::isnan(x) ? "nan" : std::signbit(x) ? "-inf" : "inf";
        return percent ? word + "%" : word;
    }
    decimal_form form = fifteen_digits(x);
    if (percent) {
        form.exponent += 2; // times 100 as a shift of the decimal form
    }
    const bool money = picture == "0.00";
    std::string text = two_places(form, money);
    if (std::signbit(x) && x != 0 && text != "." && text != "0.00") {
        text.insert(text.begin(), '-');
    }
    return percent ? text + "%" : text;
}
