// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The font configuration the program loads itself is the one fontconfig
// would load: the same fonts, and every request matched to the same file.
#include <string>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include "fonts/font_configuration.h"
#include "fonts/song_family.h"

namespace {

// Runs a request through the same steps as an ordinary match: parse, the configuration's
// substitutions, the defaults, then FcFontMatch. A null config means fontconfig's current
// configuration. The result is the matched file with " antialiased" or " sharp" appended, so two
// configurations agree only if they pick the same file and the same smoothing; no match gives an
// empty string.
std::string matched_file(FcConfig* config, const char* request) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    FcChar8* name = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch) {
        file = reinterpret_cast<const char*>(name);
    }
    FcBool antialias = FcFalse;
    if (match != nullptr && FcPatternGetBool(match, FC_ANTIALIAS, 0, &antialias) == FcResultMatch) {
        file += antialias ? " antialiased" : " sharp";
    }
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

// An empty pattern lists every font. Listing FC_FILE with FC_INDEX counts each face of a
// collection file separately, and -1 marks a failed listing.
int font_count(FcConfig* config) {
    FcPattern* all = FcPatternCreate();
    FcObjectSet* fields = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* fonts = FcFontList(config, all, fields);
    const int count = fonts != nullptr ? fonts->nfont : -1;
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(fields);
    FcPatternDestroy(all);
    return count;
}

class font_configuration : public testing::Test {
  protected:
    // Tests pass nullptr for the configuration in effect after load_font_configuration; own is
    // built afterwards by fontconfig's standard start-up, so each test compares the two.
    static void SetUpTestSuite() {
        load_font_configuration();
        own = FcInitLoadConfigAndFonts();
    }
    // The suite owns own and destroys it once, after all of its tests have run.
    static void TearDownTestSuite() { FcConfigDestroy(own); }

    static FcConfig* own; // as fontconfig's own start-up loads it
};

FcConfig* font_configuration::own = nullptr;

TEST_F(font_configuration, lists_the_same_fonts) {
    ASSERT_NE(own, nullptr);
    EXPECT_GT(font_count(nullptr), 0);
    EXPECT_EQ(font_count(nullptr), font_count(own));
}

TEST_F(font_configuration, matches_every_request_alike) {
    for (const char* request :
         {"SimSun", "宋体", "AR PL UMing CN", "serif", "sans-serif", "monospace", "Arial",
          "Times New Roman", "serif:lang=zh-cn", "sans-serif:lang=fa", "serif:pixelsize=12",
          "AR PL UMing CN:weight=bold", "no such family"}) {
        EXPECT_EQ(matched_file(nullptr, request), matched_file(own, request)) << request;
    }
}

TEST_F(font_configuration, finds_an_installed_song_family) {
    const QString family = song_family();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, fields);
    // The tests install the AR PL UMing fonts; "serif" would mean none was found.
    EXPECT_NE(family, "serif");
    EXPECT_GT(fonts->nfont, 0) << family.toStdString();
    FcFontSetDestroy(fonts);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(pattern);
}

} // namespace
