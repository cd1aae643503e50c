// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// GoogleTest's main for the tests of real widgets.
#include <gtest/gtest.h>

#include "widgets_application.h"

int main(int argc, char** argv) {
    return with_widgets(argc, argv, [&] {
        testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    });
}
