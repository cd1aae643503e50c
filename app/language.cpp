// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "app/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void speak_chinese(QCoreApplication& app) {
    // Owned by app, which deletes it when it goes; if Qt's catalogue does not load, it is deleted
    // at once and Qt's text stays in English.
    auto* translator = new QTranslator(&app);
    if (translator->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}
