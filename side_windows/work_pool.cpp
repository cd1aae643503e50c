// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/work_pool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

QThreadPool& work_pool() {
    // Owned by the application, which waits for its work when it ends, as
    // it does for the global pool's.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
    }
    return *pool;
}
