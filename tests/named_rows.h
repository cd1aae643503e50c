// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Test tables name each row; these names become the CTest names, and
// GoogleTest's messages show a row by its name rather than its bytes.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

struct by_name {
    template <class T> std::string operator()(const testing::TestParamInfo<T>& info) const {
        return info.param.name;
    }
};

// In the unnamed namespace, where the test files declare their rows: GoogleTest
// finds PrintTo in the namespace of the type it prints.
namespace {
template <class Row>
requires requires(const Row& row) {
    std::string_view(row.name);
}
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}
} // namespace
