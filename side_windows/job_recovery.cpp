// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/job_recovery.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUuid>

#include "job/job_file.h"
#include "job/job_text.h"

namespace {

// Recovery files are recognised only by this ending; any_left and left_behind both list the folder
// with it.
const QString suffix = ".ostrivane-recovery";

// A lock is never stale by age, only when its program is gone: a program
// left open for days keeps its file.
std::unique_ptr<QLockFile> try_lock(const QString& file) {
    // The lock lives beside the recovery file, under the same name plus ".lock".
    auto lock = std::make_unique<QLockFile>(file + ".lock");
    lock->setStaleLockTime(0);
    // tryLock(0) returns at once instead of waiting. A null result means another running program
    // holds the file.
    if (!lock->tryLock(0)) {
        return nullptr;
    }
    return lock;
}

// A first line naming the job file it stands for, then the job file's text.
QByteArray recovery_text(const home_job& job, const job_origin& origin) {
    // The stamp's hash is written only when the origin existed, so read_recovery can treat a
    // missing key as "no file was there".
    QJsonObject header{{"origin", origin.file}, {"read_only", origin.read_only}};
    if (origin.stamp.exists) {
        header.insert("origin_sha256", QString::fromLatin1(origin.stamp.sha256.toHex()));
    }
    // Compact JSON keeps the header on a single line, which read_recovery needs in order to split
    // the text at the first newline.
    QByteArray text = QJsonDocument(header).toJson(QJsonDocument::Compact);
    text += '\n';
    text += QByteArray::fromStdString(job_file_text(job));
    return text;
}

std::optional<left_recovery> read_recovery(const QString& file) {
    QFile in(file);
    // A file that cannot be opened, or one larger than a job file's limit plus 64 KiB for the
    // header, is not read into memory at all.
    if (!in.open(QIODevice::ReadOnly) || in.size() > qint64(max_job_file_bytes) + 65536) {
        return std::nullopt;
    }
    const QByteArray bytes = in.readAll();
    // The header ends at the first newline; everything after it is the job text.
    const qsizetype line_end = bytes.indexOf('\n');
    if (line_end < 0) {
        return std::nullopt;
    }
    const QJsonDocument header = QJsonDocument::fromJson(bytes.left(line_end));
    auto job = job_from_bytes(bytes.sliced(line_end + 1).toStdString(), file.toStdString());
    // Both parts must parse: the header as a JSON object and the rest as a home_job. Otherwise
    // left_behind skips the file and leaves it where it is.
    if (!header.isObject() || !std::holds_alternative<home_job>(job)) {
        return std::nullopt;
    }
    const QJsonObject fields = header.object();
    const QString sha256 = fields.value("origin_sha256").toString();
    // An empty or missing hash gives a stamp with exists false, so the stamp written for an origin
    // that did not exist reads back the same.
    const job_origin origin{fields.value("origin").toString(),
                            {!sha256.isEmpty(), QByteArray::fromHex(sha256.toLatin1())},
                            fields.value("read_only").toBool()};
    // The file's modification time becomes the written time, used to sort newest first. The lock
    // is left null for the caller to fill.
    return left_recovery{file, std::get<home_job>(std::move(job)), origin,
                         QFileInfo(file).lastModified(), nullptr};
}

} // namespace

QString job_recovery::default_folder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/recovery";
}

bool job_recovery::any_left(const QString& folder) {
    // Only names are counted here: locked or not, readable or not, each matching file makes the
    // result true.
    return !QDir(folder).entryList({"*" + suffix}, QDir::Files).isEmpty();
}

job_recovery::job_recovery(QString folder) : folder_(std::move(folder)) {}

job_recovery::~job_recovery() = default;

std::optional<save_failure> job_recovery::write(const home_job& job, const job_origin& origin) {
    // The first write creates the file under a fresh random name, so programs running side by side
    // do not pick the same one, and locks it. Later writes reuse file_ and lock_.
    if (!lock_) {
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(folder_)) {
            return save_failure{save_failure_reason::cannot_open, folder_};
        }
        const QString file =
            folder_ + '/' + QUuid::createUuid().toString(QUuid::WithoutBraces) + suffix;
        lock_ = try_lock(file);
        // A lock that fails on a name just made means it could not be created there; the lock's
        // path is reported.
        if (!lock_) {
            return save_failure{save_failure_reason::cannot_open, file + ".lock"};
        }
        // file_ is set only once the lock is held, so file() stays empty until a write has got
        // this far.
        file_ = file;
    }
    // Each write gives the whole job and its origin, never a difference from the last write.
    return save_file(file_, recovery_text(job, origin));
}

void job_recovery::remove() {
    // Only the file is removed: file_ and the lock are kept, so the next write makes the same file
    // again.
    if (!file_.isEmpty()) {
        QFile::remove(file_);
    }
}

std::vector<left_recovery> job_recovery::left_behind() const {
    std::vector<left_recovery> found;
    const QFileInfoList files = QDir(folder_).entryInfoList({"*" + suffix}, QDir::Files);
    for (const QFileInfo& info : files) {
        const QString file = info.absoluteFilePath();
        // This program's own file is skipped. It is compared by absolute path because file_ is
        // kept as it was built from the folder's path.
        if (file == QFileInfo(file_).absoluteFilePath()) {
            continue;
        }
        auto lock = try_lock(file);
        if (!lock) {
            // Locking the file here keeps other instances away from it while it is offered; the
            // lock travels with the left_recovery.
            continue; // a running program's own
        }
        // An unreadable file's lock is destroyed at the end of this pass, which unlocks it; the
        // file stays on disk.
        if (auto left = read_recovery(file)) {
            left->lock = std::move(lock);
            found.push_back(std::move(*left));
        }
    }
    std::sort(found.begin(), found.end(),
              [](const left_recovery& a, const left_recovery& b) { return a.written > b.written; });
    return found;
}

void job_recovery::adopt(left_recovery&& left) {
    // This program's own file, if it had one, is deleted first. Assigning lock_ destroys the old
    // lock, which unlocks it.
    remove();
    file_ = left.file;
    lock_ = std::move(left.lock);
}

void job_recovery::discard(left_recovery&& left) {
    // Only the file is removed; the lock goes when the caller's left_recovery is destroyed.
    QFile::remove(left.file);
}
