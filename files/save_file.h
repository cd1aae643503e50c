// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Writing a file that people keep (a job, a quote's PDF, a recovery file):
// the file at the path is replaced only once the new one is complete and
// flushed, so that a failure leaves it as it was. What to write, and how to
// word a failure for the reader, are the callers' part.
#pragma once

#include <functional>
#include <optional>

#include <QString>

class QIODevice;

enum class save_failure_reason {
    not_a_regular_file, // a folder, a device or a pipe: renaming over it would replace it
    cannot_open,        // the new file cannot be made beside the old
    disk_full,          // no space left on the file's device
    cannot_write,       // any other failure while writing
    cannot_commit,      // the finished file could not take the path's place
    too_large,          // refused before writing: it could not be read back
    not_written,        // the writer gave up; it says why itself
};

struct save_failure {
    save_failure_reason reason;
    QString system_text; // the system's own words, where it gave any
};

// Writes through write(), which returns false to give up. Nothing is left
// behind on failure.
std::optional<save_failure> save_file(const QString& path,
                                      const std::function<bool(QIODevice&)>& write);

// Bytes already made, written whole.
std::optional<save_failure> save_file(const QString& path, const QByteArray& bytes);
