// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// A quote sheet ready to paint page by page: the same pages for the preview,
// the printer and the PDF, on whatever thread paints them, since it holds
// what it paints. What goes on the pages is the single room's sheet's or the
// whole home's; choosing the device is the caller's part.
#pragma once

#include <functional>
#include <optional>

#include <QImage>
#include <QString>

#include "quote/quote_sheet.h"
#include "quote/sheet_pages.h"

struct sheet_document {
    QString title; // of the PDF
    int pages = 0;
    // A page's own content, number from 1; the footer is added to every page.
    std::function<void(const sheet_pages::page&, int number)> paint;
};

// Pages 1 to pages, or those in the device's page ranges, each numbered as in
// the whole sheet.
std::optional<sheet_failure> paint_document(QPagedPaintDevice& device,
                                            const sheet_document& document);
// A PDF of the document; the file at path is replaced only once it is whole.
std::optional<sheet_failure> write_document_pdf(const QString& path,
                                                const sheet_document& document);
// One page as the paper shows it, margins and all, dots_per_mm fine.
QImage page_image(const sheet_document& document, int number, double dots_per_mm);
