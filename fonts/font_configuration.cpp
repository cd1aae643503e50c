// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "fonts/font_configuration.h"

#include <fontconfig/fontconfig.h>

namespace {

// Without a cache folder fontconfig adds its built-in ones; that case is left
// to its own start-up.
bool has_cache_folder(FcConfig* config) {
    FcStrList* folders = FcConfigGetCacheDirs(config);
    if (folders == nullptr) {
        return false;
    }
    const bool any = FcStrListNext(folders) != nullptr;
    FcStrListDone(folders);
    return any;
}

} // namespace

void load_font_configuration() {
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) {
        return;
    }
    if (FcConfigParseAndLoad(config, nullptr, FcTrue) && has_cache_folder(config) &&
        FcConfigBuildFonts(config)) {
        FcConfigSetCurrent(config); // takes a reference of its own
    }
    FcConfigDestroy(config);
}
