// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The job file's text as written, with its keys in a fixed order, and how a
// file's bytes tell a job from a room list. Reading a job is job_file.h's
// part, with Qt's JSON parser; writing the bytes to disk is too.
#pragma once

#include <string>
#include <string_view>

#include "job/home_job.h"

inline constexpr std::string_view job_file_format = "ostrivane-job";
inline constexpr int job_file_version = 1;
// Larger files are refused before they are parsed.
inline constexpr std::size_t max_job_file_bytes = 4 * 1024 * 1024;

// UTF-8 JSON, two spaces per level, every key and every array element on a
// line of its own, a line feed at the end:
//   format, version, program, job_name, terms {set terms only, in
//   term_fields' order}, rooms [{name, room_length, room_width, doors,
//   board_width, board_length, direction, pattern, and layout only when it is
//   "saving"}].
// An empty object or list is written "{}" or "[]". The job's texts must be
// valid UTF-8 (every reader of a job makes them so).
std::string job_file_text(const home_job& job);

enum class file_content { job, room_list, not_text };
// Not text this program reads (UTF-16 or UTF-32 by its byte-order mark, or
// NUL bytes anywhere); else a job when the first character after an optional
// byte-order mark and blanks opens a JSON object or array, or the file is
// one JSON value alone (null, a number, a text): JSON, if no job; anything
// else is a room list (CSV).
file_content content_of(std::string_view bytes);
