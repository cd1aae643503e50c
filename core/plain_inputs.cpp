// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "core/plain_inputs.h"

#include <charconv>
#include <cmath>

#include "core/job_state.h"

namespace {

bool digits_only(std::string_view s) {
    return s.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

const room_value_info& info_of(room_value value) {
    // Indexes room_values by the enum's value, so the array has to list the five values in the
    // enum's order, as it does.
    return room_values[static_cast<std::size_t>(value)];
}

std::optional<std::string> plain_value(room_value value, std::string_view text, char decimal_mark) {
    std::string s = halfwidth_number_text(text);
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    // Trims the blanks at both ends; text made only of blanks was refused just above.
    s = s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
    // Splits at the first decimal_mark; a second mark lands in fraction and fails digits_only.
    // Since whole must be digits and not empty, a sign, a leading mark or an exponent is refused
    // too.
    const auto mark = s.find(decimal_mark);
    const std::string whole = s.substr(0, mark);
    const std::string fraction = mark == std::string::npos ? "" : s.substr(mark + 1);
    if (whole.empty() || !digits_only(whole) || !digits_only(fraction)) {
        return std::nullopt;
    }
    // Rebuilt with a point whatever the mark was: "6,5" read with ',' becomes "6.5", and "3."
    // becomes "3".
    const std::string number = fraction.empty() ? whole : whole + "." + fraction;
    double v = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (error != std::errc{} || end != number.data() + number.size()) {
        return std::nullopt;
    }
    bool taken = false;
    switch (value) {
    case room_value::room_length:
    case room_value::room_width:
        taken = v >= 1 && v <= max_room_side_m;
        break;
    case room_value::doors:
        // The number of doors must be whole: "3" and "3." pass, but "3.0" is refused.
        taken = fraction.empty() && v <= 32767;
        break;
    case room_value::board_width:
        taken = v >= 50 && v < 3000;
        break;
    case room_value::board_length:
        taken = v >= 90 && v < 3000;
        break;
    }
    return taken ? std::optional(number) : std::nullopt;
}
