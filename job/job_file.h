// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Reading a job from its file (parsed with Qt's JSON), opening a job or a room
// list told apart by content, and saving a job atomically. The file's text is
// job_text.h's; choosing paths and showing messages are the window's part.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <QString>

#include "files/save_file.h"
#include "job/file_refusal.h"
#include "job/home_job.h"

// The job in a job file's bytes, or why it is refused; file names the file
// in the refusal. A new job is built only from a file found whole, so a
// refusal leaves every job as it was.
//
// Required: format "ostrivane-job", a whole version from 1 (above 1 is a
// newer program's), and rooms, a list of at most 1000 objects each with name,
// room_length, room_width, doors, board_width, board_length, direction and
// pattern. May be missing: program, job_name, terms and each term, a room's
// layout. Texts are taken as they are; the typed values (the terms and the
// room's five numbers) may also be JSON numbers, kept in their shortest text.
// A name is at most 100 characters; direction, pattern and layout are the
// command line's words. Unknown keys are ignored. An empty text is as good as
// a missing term.
std::variant<home_job, file_refusal> job_from_bytes(std::string_view bytes,
                                                    const std::string& file);

// What a file the person chose holds: a job, or the rooms of a room list
// (see room_csv.h), by its content whatever its name; or why neither is
// taken. Devices, pipes and files over 4 MiB are refused unread.
using opened_file = std::variant<home_job, std::vector<job_room>, file_refusal>;
opened_file open_job_or_rooms(const QString& path);

// Writes job_file_text(job) to path as save_file does; a job that could not
// be read back (over 1000 rooms or 4 MiB) is refused as too large.
std::optional<save_failure> save_job_file(const QString& path, const home_job& job);
