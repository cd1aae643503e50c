// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The yardstick for the quote PDF: a bare Qt Gui program that writes a PDF of
// one line of Chinese text on an A4 page, as a whole process, start to exit.
// bench/pdf-side-by-side runs it beside the program's --pdf.
//   bare_pdf FILE
#include <cstdio>

#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: bare_pdf FILE\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QPdfWriter pdf(QString::fromLocal8Bit(argv[1]));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&pdf);
    painter.drawText(QPointF(100, 200), "地板用量报价单");
    return painter.end() ? 0 : 1;
}
