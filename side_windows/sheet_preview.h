// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The quote sheet as it will print, page under page and fitted to the width:
// each page is painted aside into an image, only the pages in sight and
// their neighbours, so that a sheet of a thousand pages opens as quickly as
// one of two and typing never waits for it. What the pages hold is the
// sheet document's part.
#pragma once

#include <map>
#include <memory>

#include <QImage>
#include <QScrollArea>
#include <QTimer>

#include "quote/sheet_document.h"

class sheet_preview final : public QScrollArea {
    Q_OBJECT

  public:
    explicit sheet_preview(QWidget* parent);

    // The pages shown from now on; none until the first.
    void set_document(sheet_document document);
    int page_count() const { return document_ ? document_->pages : 0; }
    // Whether every page in sight shows its picture of the document as it
    // stands, for a test to wait on.
    bool settled() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    class pages_widget;
    void lay_out();
    void paint_visible();
    void page_in(quint64 generation, int number, const QImage& image);

    std::shared_ptr<const sheet_document> document_;
    quint64 generation_ = 0; // a new document or width: pictures in hand are stale
    std::map<int, QImage> pictures_;
    std::map<int, bool> painting_; // asked for, not yet in
    pages_widget* pages_ = nullptr;
    QTimer settle_; // a resize repaints once it stops
};
