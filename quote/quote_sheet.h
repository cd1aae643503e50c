// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The quote sheet: on its first page the inputs, the four patterns with packs
// and cost, and the laying plan; on the pages after it the cut list. One
// painting routine serves the print preview, the printer and the PDF; which
// device it goes to is the caller's choice.
#pragma once

#include <optional>

#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
struct quote_request;

// A4 portrait with 15 mm margins.
QPageLayout quote_page_layout();

// Paints the pages on the device, all of them or those in its page ranges
// (as a print dialog sets them); false when the device cannot be painted on.
bool paint_quote_sheet(QPagedPaintDevice& device, const quote_request& request);

// Writes the sheet as a PDF. The file at path is replaced only once the new
// one is complete; on failure it stays as it was and the reason is returned.
// A path naming a device or a pipe is refused.
std::optional<QString> write_quote_pdf(const QString& path, const quote_request& request);
