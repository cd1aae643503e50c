// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The threads the windows beside the main one hand their long work to
// (figures, totals, pages, prints, PDFs, copies): a pool of their own. What
// the work is and how its result comes back is each window's part.
#pragma once

class QThreadPool;

// Apart from Qt's global pool on purpose: Qt Gui splits large fills over
// that one and the interface thread waits for them, so seconds of figures
// there would hold a repaint (a scroll bar's) up for as long.
QThreadPool& work_pool();
