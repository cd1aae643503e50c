// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/held_job_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A writer that writes in several pieces has finished by then, and a person
// sees no delay.
constexpr int writing_pause_ms = 300;

// The file's one name whatever way it was reached; for a file not yet
// written, its folder's.
QString canonical_path(const QString& file) {
    const QFileInfo info(file);
    if (const QString path = info.canonicalFilePath(); !path.isEmpty()) {
        return path;
    }
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + '/' + info.fileName();
}

} // namespace

file_stamp stamp_of_bytes(const QByteArray& bytes) {
    return {true, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

file_stamp stamp_of_file(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        return {};
    }
    return {true, hash.result()};
}

QString held_job_file::default_lock_folder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/locks";
}

held_job_file::held_job_file(QString lock_folder) : lock_folder_(std::move(lock_folder)) {
    pause_.setSingleShot(true);
    pause_.setInterval(writing_pause_ms);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &pause_, qOverload<>(&QTimer::start));
    connect(&pause_, &QTimer::timeout, this, &held_job_file::look_again);
}

std::shared_ptr<QLockFile> held_job_file::claim(const QString& file) const {
    const QString path = canonical_path(file);
    if (lock_ && path == canonical_path(file_)) {
        return lock_;
    }
    QDir().mkpath(lock_folder_);
    const QByteArray key = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1);
    auto lock = std::make_shared<QLockFile>(lock_folder_ + '/' + key.toHex() + ".lock");
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError) {
        return nullptr;
    }
    // A lock that could not be made at all (no data folder) guards nothing,
    // and refuses nothing either.
    return lock;
}

void held_job_file::hold(const QString& file, std::shared_ptr<QLockFile> lock,
                         const file_stamp& stamp) {
    if (!watcher_.files().isEmpty()) {
        watcher_.removePaths(watcher_.files());
    }
    file_ = file;
    lock_ = std::move(lock);
    stamp_ = stamp;
    told_ = stamp;
    pause_.stop();
    if (!file_.isEmpty() && QFileInfo::exists(file_)) {
        watcher_.addPath(file_);
    }
}

bool held_job_file::changed_elsewhere() const {
    if (file_.isEmpty()) {
        return false;
    }
    const file_stamp now = stamp_of_file(file_);
    return now.exists && now != stamp_;
}

void held_job_file::look_again() {
    if (file_.isEmpty()) {
        return;
    }
    // A file replaced by renaming another over it takes the watch with it.
    if (!watcher_.files().contains(file_) && QFileInfo::exists(file_)) {
        watcher_.addPath(file_);
    }
    const file_stamp now = stamp_of_file(file_);
    if (now.exists && now != stamp_ && now != told_) {
        told_ = now;
        emit changed_on_disk();
    }
}
