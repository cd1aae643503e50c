// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "files/save_file.h"

#include <cerrno>
#include <cstring>

#include <QFile>
#include <QSaveFile>

#include "core/file_kind.h"

namespace {

// Read before cancelling, which puts its own words in the file's error. A
// writer that wrote through its own buffers (a PDF's) has long lost errno,
// but the file's error holds the system's words for it.
save_failure write_failure(const QSaveFile& file, int error) {
    const QString full = QString::fromLocal8Bit(std::strerror(ENOSPC));
    if (error == ENOSPC || file.errorString() == full) {
        return {save_failure_reason::disk_full, full};
    }
    return {save_failure_reason::cannot_write, file.errorString()};
}

} // namespace

std::optional<save_failure> save_file(const QString& path,
                                      const std::function<bool(QIODevice&)>& write) {
    if (is_special_file(QFile::encodeName(path).toStdString())) {
        return save_failure{save_failure_reason::not_a_regular_file, {}};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return save_failure{save_failure_reason::cannot_open, file.errorString()};
    }
    errno = 0;
    if (!write(file)) {
        const int error = errno;
        const bool failed = file.error() != QFileDevice::NoError || error == ENOSPC;
        const save_failure why = failed ? write_failure(file, error)
                                        : save_failure{save_failure_reason::not_written, {}};
        file.cancelWriting();
        return why;
    }
    // Flushed here to see a short write: commit() alone renames a file cut
    // short (by a full disk or a file size limit) over the old one.
    errno = 0;
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const save_failure why = write_failure(file, errno);
        file.cancelWriting();
        return why;
    }
    if (!file.commit()) {
        return save_failure{save_failure_reason::cannot_commit, file.errorString()};
    }
    return std::nullopt;
}

std::optional<save_failure> save_file(const QString& path, const QByteArray& bytes) {
    return save_file(path, [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); });
}
