// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "fonts/song_family.h"

#include <array>

#include <fontconfig/fontconfig.h>

namespace {

// Tried in this order, so an earlier name wins whenever more than one is installed.
constexpr std::array song_families{"SimSun", "宋体", "AR PL UMing CN", "AR PL UMing TW",
                                   "Noto Serif CJK SC"};

bool installed(const char* family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    // Only the family field is fetched: the check needs the count of matches, not their details.
    FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, nullptr);
    // A null configuration asks fontconfig's current one, so this must run after
    // load_font_configuration if that is to count.
    FcFontSet* fonts = FcFontList(nullptr, pattern, fields);
    const bool any = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(fields);
    FcPatternDestroy(pattern);
    return any;
}

} // namespace

QString song_family() {
    // The static is set once, on first call, so a font installed later is not seen until restart.
    static const QString family = [] {
        for (const char* name : song_families) {
            if (installed(name)) {
                return QString::fromUtf8(name);
            }
        }
        return QStringLiteral("serif");
    }();
    return family;
}
