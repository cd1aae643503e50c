// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The one way files people keep are written: whole or not at all, and a full
// disk told as such rather than as the writer's own cancelling.
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "files/save_file.h"

namespace {

QByteArray read_all(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The child's exit status: 0 when the save failed as a full disk should,
// 1 for any other outcome, 2 where no private mount could be made.
enum : int { as_expected = 0, wrong = 1, no_mount = 2 };

int save_onto_a_small_disk(const QString& folder) {
    // A tmpfs of 64 KiB seen only by this process: the disk fills for real.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0) {
        return no_mount;
    }
    const QString file = folder + "/home.ostrivane";
    const QByteArray old(1000, 'o');
    if (save_file(file, old)) {
        return wrong;
    }
    const auto failed = save_file(file, QByteArray(200'000, 'n'));
    const bool kept = read_all(file) == old && QDir(folder).entryList(QDir::Files).size() == 1;
    return failed && failed->reason == save_failure_reason::disk_full && kept ? as_expected : wrong;
}

} // namespace

TEST(save_file, a_full_disk_is_said_and_the_old_file_kept) {
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        _exit(save_onto_a_small_disk(folder.path()));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == no_mount) {
        GTEST_SKIP() << "a private tmpfs needs root; ./run-tests runs as root";
    }
    EXPECT_EQ(WEXITSTATUS(status), as_expected);
}

TEST(save_file, a_writer_that_gives_up_leaves_the_old_file) {
    const QTemporaryDir folder;
    const QString file = folder.filePath("sheet.pdf");
    ASSERT_EQ(save_file(file, QByteArray("old")), std::nullopt);
    const auto failed = save_file(file, [](QIODevice& out) {
        out.write("half");
        return false;
    });
    ASSERT_NE(failed, std::nullopt);
    EXPECT_EQ(failed->reason, save_failure_reason::not_written);
    EXPECT_EQ(read_all(file), QByteArray("old"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"sheet.pdf"});
}
