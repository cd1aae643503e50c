// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "core/file_kind.h"

#include <system_error>

bool is_special_file(const std::filesystem::path& path) {
    std::error_code error;
    // status follows symbolic links, so a link to a device or pipe counts as special; the
    // error_code form reports failure instead of throwing.
    const auto status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
           !std::filesystem::is_directory(status);
}
