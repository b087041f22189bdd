/*
 * Opens a web address through a fake xdg-open and checks the answer given to the callback. The
 * PATH is narrowed to a temporary folder, so at first no opener exists, then scripts with chosen
 * exit codes take its place. Exit code 0 counts as opened, 1 and 3 do not.
 */
#include "platform/DesktopOpener.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vo {
namespace {

namespace fs = std::filesystem;

// Puts `folder` alone on the PATH while it lives.
class PathOverride {
public:
    // The old value is saved before the body overwrites it.
    explicit PathOverride(const fs::path& folder) : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        ::setenv("PATH", folder.c_str(), 1);
    }
    ~PathOverride() { ::setenv("PATH", old_.c_str(), 1); }

private:
    std::string old_;
};

// When no answer comes in time the test fails and the result is empty, which equals neither true
// nor false.
std::optional<bool> openAndWait(const QUrl& url) {
    std::optional<bool> answer;
    makeDesktopOpener()->open(url, [&](bool opened) { answer = opened; });
    EXPECT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
    return answer;
}

TEST(DesktopOpener, ReportsWhetherTheDesktopsOpenerTookTheAddress) {
    test::TempDir tmp;
    const fs::path record = tmp.path() / "opened";
    PathOverride path(tmp.path());
    const QUrl page("https://example.org/releases?a=1&b=$(touch x)");

    // No opener at all.
    EXPECT_EQ(openAndWait(page), false);

    struct Case {
        const char* name;
        int exitCode;
        bool opened;
    };
    for (const Case& c : {Case{"a browser took it", 0, true}, Case{"no application answered", 3, false},
                          Case{"the opener failed", 1, false}}) {
        // Otherwise the record of the previous case could pass for this one's.
        fs::remove(record);
        test::writeFile(tmp.path() / "xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record.string() +
                                                     "'\nexit " + std::to_string(c.exitCode) + "\n");
        fs::permissions(tmp.path() / "xdg-open", fs::perms::owner_all);
        EXPECT_EQ(openAndWait(page), c.opened) << c.name;
        // One argument, read by no shell.
        EXPECT_EQ(test::readFile(record), "1|https://example.org/releases?a=1&b=$(touch%20x)") << c.name;
    }
    EXPECT_FALSE(fs::exists(tmp.path() / "x"));
}

} // namespace
} // namespace vo
