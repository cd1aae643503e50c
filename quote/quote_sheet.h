// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The quote sheet: on its first page the shop's header, the inputs, the four
// patterns and the saving layout with what each takes, packs and cost, and
// the detailed layout's plan to scale; on the pages after it its cut list. One painting routine
// serves the print preview, the printer and the PDF; which device it goes to is the caller's
// choice. What goes wrong is told as a reason, for each front end to word in its language.
#pragma once

#include <memory>
#include <optional>

#include <QPageLayout>
#include <QString>

#include "plan/cut_list.h"
#include "pricing/pattern_table.h"

class QPagedPaintDevice;
struct quote_request;

// A4 portrait with 15 mm margins.
QPageLayout quote_page_layout();

enum class sheet_failure_reason {
    not_a_regular_file, // the PDF's path names a folder, a device or a pipe
    cannot_open,        // the file cannot be created there
    cannot_draw,        // the device took no painter
    no_page_in_range,   // the device's page ranges hold none of the sheet's pages
    disk_full,          // no space left for the file
    cannot_save,        // the file could not be written or take the path's place
};

struct sheet_failure {
    sheet_failure_reason reason;
    QString system_text; // the system's own words, where it gave any
};

// A line of the saving layout's board-by-board cut list: a piece of a board
// that is cut, the board's number on its first piece only (0 on the others).
struct board_line {
    std::int64_t board;
    board_piece piece;
    // Instead of a piece: where a board shared with other rooms of a home
    // goes, "第 12 块：客厅 3 行 / 主卧 7 行" (UTF-8).
    std::string shared_uses;
};

// What the sheet shows for a request: the patterns with their plans' needs
// and the saving layout, and the layout detailed as a cut list, made once
// for the whole document: the window's plan read off strip by strip, or the
// saving layout board by board. The saving layout takes up to its search's
// time limit, so a window works this out aside and paints from it.
struct quote_figures {
    pattern_table table;
    cut_list cuts;                       // the window's drawing's
    std::optional<cut_plan> drawn_plan;  // an outline's drawn layout, for its pattern
    std::vector<board_line> board_lines; // the saving layout's, or the outline's drawn
    int pages = 0; // whatever the device: the layout is fixed in millimetres and
                   // the plan's detail decided at one nominal resolution
};

quote_figures figures_of(const quote_request& request);

struct sheet_document;
// The sheet of one room, to paint from figures made for the request (the
// names and the header may have changed since: they need no new figures).
sheet_document quote_document(const quote_request& request,
                              std::shared_ptr<const quote_figures> figures);

// The sheet worked out and painted on the device, all its pages or those in
// its page ranges (as a print dialog sets them), each numbered as in the
// whole sheet.
std::optional<sheet_failure> paint_quote_sheet(QPagedPaintDevice& device,
                                               const quote_request& request);

// The sheet worked out and written as a PDF. The file at path is replaced
// only once the new one is complete; on failure it stays as it was. A path
// naming anything but a regular file is refused.
std::optional<sheet_failure> write_quote_pdf(const QString& path, const quote_request& request);
