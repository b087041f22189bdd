/*
 * Checks that settings written through one file-backed store are found by a later store on the
 * same path, with dots and letter case in the keys kept, and that a removal reaches the file.
 */
#include "platform/UserDefaults.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

TEST(SettingsUserDefaults, KeepsDottedKeysExactlyAcrossInstances) {
    test::TempDir tmp;
    const std::string path = (tmp.path() / "vivad-ozuv" / "vivad-ozuv.ini").string();
    {
        auto defaults = makeSettingsUserDefaults(path);
        defaults->setValue("ZudadUvizIri.configPath.claude", "/home/ann/.claude/settings.json");
        defaults->setValue("ZudadUvizIri.bookmark.claude", "/home/ann/.claude");
        // Differs from the first key only in letter case, so a store that folded case would
        // overwrite the first value.
        defaults->setValue("ZudadUvizIri.configPath.Claude", "other case");
        EXPECT_EQ(defaults->value("ZudadUvizIri.configPath.claude"), "/home/ann/.claude/settings.json");
    }
    auto reopened = makeSettingsUserDefaults(path);
    EXPECT_EQ(reopened->value("ZudadUvizIri.configPath.claude"), "/home/ann/.claude/settings.json");
    EXPECT_EQ(reopened->value("ZudadUvizIri.configPath.Claude"), "other case");
    reopened->remove("ZudadUvizIri.bookmark.claude");
    reopened->remove("never.set");
    EXPECT_EQ(reopened->value("ZudadUvizIri.bookmark.claude"), std::nullopt);
    // A third instance reads the path while the second is still open, so the removal must already
    // be visible outside it.
    EXPECT_EQ(makeSettingsUserDefaults(path)->value("ZudadUvizIri.bookmark.claude"), std::nullopt);
    EXPECT_NE(test::readFile(path).find("ZudadUvizIri.configPath.claude"), std::string::npos);
}

} // namespace
} // namespace vo
