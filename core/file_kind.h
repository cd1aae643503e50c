// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Whether a path names a device, a pipe or a socket rather than a file or a
// folder, for every place that saves or opens a file the person named.
// Opening and writing the file is left to those places.
#pragma once

#include <filesystem>

// Saving renames a new file over the path, which would replace such a thing
// for every other program (as root even /dev/null); opening a pipe waits for
// a writer. False for a path that does not exist or cannot be looked at.
bool is_special_file(const std::filesystem::path& path);
