// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Recovery files of unsaved jobs in the user's data folder, one per running
// program, each held by a lock so that no other instance reads or removes it;
// and the files left by a program that ended without removing its own. When
// to write and whether to restore is the job window's part.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QLockFile>
#include <QString>

#include "files/save_file.h"
#include "job/home_job.h"
#include "side_windows/held_job_file.h"

// The job file an unsaved job was opened from or saved to (empty if none),
// what that file held then, and whether it was open only to read: a restored
// job is saved with the same care as before.
struct job_origin {
    QString file;
    file_stamp stamp;
    bool read_only = false;
};

// A recovery file no running program holds, locked by the one that found it.
struct left_recovery {
    QString file;
    home_job job;
    job_origin origin;
    QDateTime written;
    std::unique_ptr<QLockFile> lock;
};

class job_recovery {
  public:
    // The program's own: AppLocalDataLocation/recovery.
    static QString default_folder();

    // Whether the folder holds any recovery file, a running program's or not.
    static bool any_left(const QString& folder = default_folder());

    explicit job_recovery(QString folder = default_folder());
    job_recovery(const job_recovery&) = delete;
    job_recovery& operator=(const job_recovery&) = delete;
    // The file stays when the program ends without remove(): that is a crash's case.
    ~job_recovery();

    // Replaces this program's recovery file at once as a whole with the job
    // and where it came from; the reason when it could not.
    std::optional<save_failure> write(const home_job& job, const job_origin& origin);
    void remove();
    // This program's recovery file, empty before the first write.
    QString file() const { return file_; }

    // Files left by programs no longer running, newest first, each now locked
    // by this program. Unreadable ones are skipped and left where they are.
    std::vector<left_recovery> left_behind() const;
    // Takes a left file as this program's own, to be written from now on.
    void adopt(left_recovery&& left);
    static void discard(left_recovery&& left);

  private:
    QString folder_;
    QString file_;
    std::unique_ptr<QLockFile> lock_;
};
