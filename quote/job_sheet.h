// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The quote sheet of a whole-home job: the summary first, which is the bill
// (the job, the terms, every room with the layout it is bought by, its need
// and its share of the cost, then what is bought per board size and the
// total), then every room's own pages (its plan, cut list and need), each
// headed with the room's name and numbered through the whole document.
// Gathering the request is the dialog's or the command line's part; the
// clipboard's copy of the summary is copy_results'.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QDate>
#include <QString>

#include "job/home_job.h"
#include "job/home_totals.h"
#include "quote/laid_table.h"
#include "quote/quote_request.h"
#include "quote/quote_sheet.h"
#include "quote/result_table.h"

class QPagedPaintDevice;
struct sheet_document;

struct job_quote_request {
    home_job job; // its name, terms, rules and rooms, each room's layout its own
    QDate date;
    shop_details shop{};
    qint64 quote_number = 0; // 0: none printed
    int valid_days = 0;      // 0: none printed
};

// The request of room i as its own pages show it, with the job's terms and rules.
quote_request room_request(const job_quote_request& request, const terms_read& terms,
                           std::size_t room);

// The summary's two tables and where its pages break, laid out once.
struct summary_layout {
    sheet_pages::laid_table rooms;  // a row per room, then their sums
    sheet_pages::laid_table buying; // a row per board size, then the total
    QStringList notes;              // under the tables
    // Of the rooms' table then the buying table, the rows (from 1) each
    // summary page shows: {table, first, last}.
    struct slice {
        int table;
        std::size_t first;
        std::size_t last;
    };
    std::vector<std::vector<slice>> pages;
    int notes_page = 0; // the page the notes go on, from 0
};

// What the sheet shows; every room's saving layout is worked out where the
// room is bought by it, so a window makes this aside and paints from it.
struct job_figures {
    std::vector<std::shared_ptr<const quote_figures>> rooms; // identical rooms share theirs
    home_totals totals;
    result_table summary; // job_summary_table's, for the clipboard
    summary_layout layout;
    int summary_pages = 0;
    int pages = 0; // the whole document's, the same on every device
};

// Different rooms are worked out side by side, identical ones once. going,
// when given, is told the different rooms done so far (from any thread) and
// may stop the work by answering false; nullopt then.
std::optional<job_figures> job_figures_of(const job_quote_request& request,
                                          const std::function<bool(std::size_t)>& going = {});

// The whole document, to paint from figures made for the request (the names
// and the header may have changed since: they need no new figures).
sheet_document job_document(const job_quote_request& request,
                            std::shared_ptr<const job_figures> figures);

// As paint_quote_sheet and write_quote_pdf, for the whole job.
std::optional<sheet_failure> paint_job_sheet(QPagedPaintDevice& device,
                                             const job_quote_request& request);
std::optional<sheet_failure> write_job_pdf(const QString& path, const job_quote_request& request);
