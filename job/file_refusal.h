// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Why a job file or a room list was not taken: one line naming the file, in
// English for the command line and in Chinese for the window. Which of the
// two to show, and where, is the caller's choice.
#pragma once

#include <algorithm>
#include <string>

enum class refusal_reason {
    unreadable,     // cannot be opened or read, or not a regular file
    too_large,      // more than max_job_file_bytes
    not_json,       // a syntax error, at a line and column
    not_a_job,      // JSON, but not an Ostrivane job
    newer_version,  // written by a newer program
    too_many_rooms, // more than max_job_rooms
    bad_value,      // a value of the wrong kind or out of range
    missing_field,  // a required key is missing
    bad_row,        // a room list's row, at its line
};

struct file_refusal {
    refusal_reason reason;
    std::string english; // UTF-8, one line
    std::string chinese; // UTF-8, one line
};

// "<file>: <english>" and "<file>：<chinese>", on one line however the
// file's name or a cell quoted in the reason breaks lines.
inline file_refusal refusal(refusal_reason reason, const std::string& file,
                            const std::string& english, const std::string& chinese) {
    const auto one_line = [](std::string text) {
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        return text;
    };
    return {reason, one_line(file + ": " + english), one_line(file + "：" + chinese)};
}
