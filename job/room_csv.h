// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Rooms imported from a spreadsheet's CSV: a header row of the job file's room
// keys, then one room per row. All rows are taken or none. Reading the file
// and adding the rooms to a job are the caller's part.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "job/file_refusal.h"
#include "job/home_job.h"

// UTF-8 with or without a byte-order mark; fields separated by commas, or by
// semicolons when the header's first separator is one; fields may be quoted
// ("" for a quote inside, separators and line breaks kept); lines end in LF
// or CRLF; lines of only blank cells are skipped.
//
// The header names some of name, room_length, room_width, doors, board_width,
// board_length, direction, pattern, layout, each at most once (blanks around
// them ignored); a missing column takes the window's opening value, and a
// missing name is empty. Number columns keep their cells as typed, as the
// window takes any text. An empty direction, pattern or layout cell takes the
// opening value (drawn for layout).
//
// Refused, naming the line where the row starts: an unknown or repeated
// header column, a row with more or fewer fields than the header, text after
// a closing quote, a quote never closed, a cell that is not UTF-8, a name of
// more than 100 characters, a direction, pattern or layout that is not one of
// the job file's words, and more than 1000 rooms. More than 4 MiB is refused
// outright.
std::variant<std::vector<job_room>, file_refusal> rooms_from_csv(std::string_view bytes,
                                                                 const std::string& file);
