// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The quote sheet of a whole-home job: summary pages first (the job, the
// terms, a row per room and the totals per board size), then every room's
// own sheet as a single room prints it, each page headed with the room's name
// and numbered through the whole document. Gathering the request is the
// dialog's or the command line's part; the clipboard's copy of the summary is
// copy_results'.
#pragma once

#include <optional>
#include <vector>

#include <QDate>
#include <QString>

#include "job/home_job.h"
#include "job/home_totals.h"
#include "quote/quote_request.h"
#include "quote/quote_sheet.h"
#include "quote/result_table.h"

class QPagedPaintDevice;

struct job_quote_request {
    home_job job; // its name, terms, rules and rooms, each room's layout its own
    QDate date;
    shop_details shop{};
    qint64 quote_number = 0; // 0: none printed
    int valid_days = 0;      // 0: none printed
};

// The request of room i as its own sheet shows it, with the job's terms and rules.
quote_request room_request(const job_quote_request& request, const fitter_rules& rules,
                           std::size_t room);

// What the sheet shows; every room's saving layout is worked out, so a
// window makes this aside and paints from it.
struct job_figures {
    std::vector<quote_figures> rooms;
    home_totals totals;
    result_table summary; // job_summary_table's
    int summary_pages = 0;
    int pages = 0; // the whole document's, the same on every device
};

job_figures job_figures_of(const job_quote_request& request);

// As paint_quote_sheet and write_quote_pdf, for the whole job.
std::optional<sheet_failure> paint_job_sheet(QPagedPaintDevice& device,
                                             const job_quote_request& request,
                                             const job_figures& figures);
std::optional<sheet_failure> write_job_pdf(const QString& path, const job_quote_request& request,
                                           const job_figures& figures);
std::optional<sheet_failure> write_job_pdf(const QString& path, const job_quote_request& request);
