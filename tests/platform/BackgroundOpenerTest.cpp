/*
 * Starts a fake application with a link and waits for the callback. The fake writes its first
 * argument to a file, which proves the link arrived. A missing application, with no xdg-open on
 * the PATH, must then report false through the same callback.
 */
#include "platform/BackgroundOpener.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vo {
namespace {

namespace fs = std::filesystem;

TEST(ProcessBackgroundOpener, StartsTheApplicationElseXdgOpenAndReportsWhetherItStarted) {
    test::TempDir tmp;
    const fs::path record = tmp.path() / "opened";
    const fs::path app = tmp.path() / "fake app";
    test::writeFile(app, "#!/bin/sh\nprintf '%s' \"$1\" > '" + record.string() + "'\n");
    fs::permissions(app, fs::perms::owner_all);

    std::optional<bool> started;
    makeProcessBackgroundOpener(app)->openInBackground("vivadozuv://signal?agent=claude&event=done",
                                                       [&](bool ok) { started = ok; });
    ASSERT_TRUE(test::waitUntil([&] { return started.has_value() && fs::exists(record); }));
    EXPECT_TRUE(*started);
    // The shell creates the file before printf fills it, so its existence does not yet mean the
    // link is complete.
    EXPECT_TRUE(
        test::waitUntil([&] { return test::readFile(record) == "vivadozuv://signal?agent=claude&event=done"; }));

    // No application and no xdg-open on the PATH: reported as not started.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", tmp.path().c_str(), 1);
    started.reset();
    makeProcessBackgroundOpener(tmp.path() / "missing")->openInBackground("vivadozuv://x", [&](bool ok) {
        started = ok;
    });
    EXPECT_TRUE(test::waitUntil([&] { return started.has_value(); }));
    ::setenv("PATH", oldPath.c_str(), 1);
    // An answer that never came counts as true here, and so fails.
    EXPECT_FALSE(started.value_or(true));
}

} // namespace
} // namespace vo
