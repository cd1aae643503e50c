// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The job file a window has open, as other programs may touch it: a lock that
// tells other running programs it is open here, what the file held when this
// program last read or wrote it, and a watch that says when another writes it.
// What to ask the person, and when, is the window's part.
#pragma once

#include <memory>

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

// What a file held, by its bytes' hash. A new time on the same bytes is no
// change: overwriting them loses nothing.
struct file_stamp {
    bool exists = false;
    QByteArray sha256;
    friend bool operator==(const file_stamp&, const file_stamp&) = default;
};
file_stamp stamp_of_bytes(const QByteArray& bytes);
// Not there, or unreadable, is a stamp of no file.
file_stamp stamp_of_file(const QString& path);

class held_job_file final : public QObject {
    Q_OBJECT

  public:
    // The program's own: AppLocalDataLocation/locks, as the recovery files'.
    static QString default_lock_folder();

    explicit held_job_file(QString lock_folder = default_lock_folder());

    // The lock on file for this window: the one it holds when the file is its
    // own, else a new one; nullptr while another running program holds it.
    // A lock is stale only once its program has ended, never by its age.
    std::shared_ptr<QLockFile> claim(const QString& file) const;
    // The window's job is now the file's (empty for none) as it held stamp;
    // without a lock it is open only to read.
    void hold(const QString& file, std::shared_ptr<QLockFile> lock, const file_stamp& stamp);
    void release() { hold({}, nullptr, {}); }

    const QString& file() const { return file_; }
    bool read_only() const { return !file_.isEmpty() && !lock_; }
    const file_stamp& stamp() const { return stamp_; }
    // Whether the file now holds other bytes than this window last read or
    // wrote; a file gone holds none to lose.
    bool changed_elsewhere() const;

  signals:
    // Another program wrote the file, with bytes not told of before; sent once
    // the writing has paused.
    void changed_on_disk();

  private:
    void look_again();

    QString lock_folder_;
    QString file_;
    std::shared_ptr<QLockFile> lock_;
    file_stamp stamp_;
    file_stamp told_; // the last bytes changed_on_disk was sent for
    QFileSystemWatcher watcher_;
    QTimer pause_;
};
