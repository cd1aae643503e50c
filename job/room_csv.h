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
// The header names room_length, room_width and some of name, doors,
// board_width, board_length, direction, pattern, layout, outline (corners as
// read_outline reads them, which, in a row where it is not empty, give the
// room its size and its size cells are not read; then the sizes may be left
// out of the header, a row without an outline being refused), each at most
// once (blanks around them ignored); another missing column takes the window's
// opening value, and a missing name is empty. A number cell must be a plain
// number the window keeps as it stands (see plain_inputs.h), with ',' for
// the point where the fields are separated by semicolons, as the
// spreadsheets of comma-decimal locales write them; it is kept as the window
// reads it ("4,2" as "4.2"). An empty doors, board, direction, pattern or
// layout cell takes the opening value (drawn for layout).
//
// Refused, naming the line where the row starts: an unknown, repeated or
// missing size column, a row with more or fewer fields than the header, text
// after a closing quote, a quote never closed, a cell that is not UTF-8, a
// name of more than 100 characters, a number that is not one as above
// (naming the room and the field), an outline that is no outline (naming the
// room and what is wrong), a direction, pattern or layout that is not
// one of the job file's words, and more than 1000 rooms. More than 4 MiB is
// refused outright.
std::variant<std::vector<job_room>, file_refusal> rooms_from_csv(std::string_view bytes,
                                                                 const std::string& file);
