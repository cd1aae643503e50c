// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Test tables name each row; these names become the CTest names.
#pragma once

#include <gtest/gtest.h>

#include <string>

struct by_name {
    template <class T> std::string operator()(const testing::TestParamInfo<T>& info) const {
        return info.param.name;
    }
};
