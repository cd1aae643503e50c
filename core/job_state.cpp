// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "core/job_state.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Spaces, tabs and line feeds vanish first, wherever they stand, even between
// the bytes of one character; then the full-width forms read as ASCII, and the
// ideographic space, now a plain one, vanishes too.
std::string normalised(std::string_view text) {
    std::string s(text);
    std::erase_if(s, [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
    s = halfwidth_number_text(s);
    std::erase(s, ' ');
    return s;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

int digit_value(char c, int base) {
    int v = 99;
    if (is_digit(c)) {
        v = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        v = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        v = c - 'A' + 10;
    }
    return v < base ? v : -1;
}

// "&H1F" and "&O17": an unsigned integer in base 16 or 8.
double radix_number(std::string_view s, int base) {
    double v = 0;
    for (char c : s) {
        const int d = digit_value(c, base);
        if (d < 0) {
            break;
        }
        v = v * base + d;
    }
    return std::isfinite(v) ? v : 0;
}

} // namespace

std::string halfwidth_number_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool three_bytes = i + 2 < text.size();
        if (three_bytes && byte(i) == 0xEF && byte(i + 1) == 0xBC) {
            const unsigned char last = byte(i + 2);
            if (last >= 0x90 && last <= 0x99) { // U+FF10..U+FF19 full-width digits
                out += static_cast<char>('0' + (last - 0x90));
                i += 2;
                continue;
            }
            if (last == 0x8E || last == 0x8B || last == 0x8D) { // full-width . + -
                out += last == 0x8E ? '.' : last == 0x8B ? '+' : '-';
                i += 2;
                continue;
            }
        }
        if (three_bytes && byte(i) == 0xE3 && byte(i + 1) == 0x80) {
            if (byte(i + 2) == 0x80) { // U+3000 ideographic space
                out += ' ';
                i += 2;
                continue;
            }
            if (byte(i + 2) == 0x82) { // U+3002 ideographic full stop, typed for the point
                out += '.';
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

double val_number(std::string_view text) {
    const std::string s = normalised(text);
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h') {
            return radix_number(std::string_view(s).substr(2), 16);
        }
        if (s[1] == 'O' || s[1] == 'o') {
            return radix_number(std::string_view(s).substr(2), 8);
        }
        return 0;
    }

    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t int_begin = i;
    while (i < s.size() && is_digit(s[i])) {
        ++i;
    }
    const std::size_t int_end = i;
    std::size_t frac_begin = i;
    std::size_t frac_end = i;
    if (i < s.size() && s[i] == '.') {
        frac_begin = ++i;
        while (i < s.size() && is_digit(s[i])) {
            ++i;
        }
        frac_end = i;
    }
    if (int_begin == int_end && frac_begin == frac_end) {
        return 0;
    }

    // Rebuilt in the one form from_chars takes: no sign, "e" as the marker,
    // an exponent only when it has digits.
    std::string number =
        int_begin == int_end ? std::string(1, '0') : s.substr(int_begin, int_end - int_begin);
    if (frac_begin != frac_end) {
        number += '.';
        number.append(s, frac_begin, frac_end - frac_begin);
    }
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        const bool exp_negative = j < s.size() && s[j] == '-';
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            ++j;
        }
        const std::size_t exp_begin = j;
        while (j < s.size() && is_digit(s[j])) {
            ++j;
        }
        if (j > exp_begin) {
            number += exp_negative ? "e-" : "e";
            number.append(s, exp_begin, j - exp_begin);
        }
    }

    double v = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (ec != std::errc{} || !std::isfinite(v)) {
        return 0; // beyond a double's range: unusable like any other text
    }
    return negative ? -v : v;
}

void readdata(job_state& job, const input_snapshot& in) {
    job.whole_fill = {240, 170, 110};
    job.cut_fill = {255, 190, 130};
    job.edge_colour = {100, 0, 0};

    // Both bounds are strict and anything out of range, 3000 included, falls
    // back to the smallest board.
    const double x = val_number(in.board_width_text);
    job.board_width_mm = x > 50 && x < 3000 ? x : 50;
    const double y = val_number(in.board_length_text);
    job.board_length_mm = y > 90 && y < 3000 ? y : 90;

    const auto room_side = [](std::string_view text) {
        const double v = val_number(text);
        return v > 1 ? std::min(v, max_room_side_m) : 1.0;
    };
    job.room_length_m = room_side(in.room_length_text);
    job.room_width_m = room_side(in.room_width_text);

    // Half to even, as for every count; held within the 16-bit field.
    const double doors = std::max(val_number(in.door_count_text), 0.0);
    job.door_count = static_cast<std::int16_t>(std::nearbyint(std::min(doors, 32767.0)));

    job.direction = in.horizontal_selected ? 0 : 1;

    // Exactly one pattern radio is selected; random stagger is pattern 1.
    job.pattern = 1;
    for (std::int16_t k = 0; k < 3; ++k) {
        if (in.stagger_selected[k]) {
            job.pattern = static_cast<std::int16_t>(k + 2);
        }
    }
}
