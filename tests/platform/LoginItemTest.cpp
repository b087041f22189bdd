// The XDG autostart entry as the login item: where it lives, what counts as enabled, atomic writes, and never
// removing an entry that is not ours.
#include "platform/LoginItem.h"
#include "platform/TaskGroup.h"
#include "platform/fakes/FakeTaskScheduler.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vo;
using namespace vo::test;

namespace {

// Only an absolute configuration folder is used. A relative or empty one is passed over in favour
// of .config under the home folder.
TEST(XdgAutostart, EntryPlace) {
    EXPECT_EQ(XdgAutostartLoginItem::defaultEntryPath("/cfg", "/home/ada"), "/cfg/autostart/vivad-ozuv.desktop");
    EXPECT_EQ(XdgAutostartLoginItem::defaultEntryPath("relative", "/home/ada"),
              "/home/ada/.config/autostart/vivad-ozuv.desktop");
    EXPECT_EQ(XdgAutostartLoginItem::defaultEntryPath("", "/home/ada"),
              "/home/ada/.config/autostart/vivad-ozuv.desktop");
}

TEST(XdgAutostart, WhatCountsAsEnabled) {
    // Taking the text from entryText ties the reader to the writer: whatever registering writes
    // must be recognised as enabled. The variants below append a Hidden line to that same text.
    const std::string ours = XdgAutostartLoginItem::entryText("/usr/bin/vivad-ozuv");
    struct Case {
        const char* name;
        std::string text;
        bool enabled;
    };
    // Both the marker and the Hidden key decide. The marker counts only inside the [Desktop Entry]
    // group, so the same line under [Desktop Action a] does not make an entry ours.
    const Case cases[] = {
        {"ours", ours, true},
        {"ours, hidden", ours + "Hidden=true\n", false},
        {"ours, hidden=false", ours + "Hidden=false\n", true},
        {"someone else's", "[Desktop Entry]\nType=Application\nExec=/usr/bin/other\n", false},
        {"marker outside the entry group", "[Desktop Entry]\nExec=x\n[Desktop Action a]\nX-VivadOzuv-Autostart=true\n",
         false},
        {"empty", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(XdgAutostartLoginItem::isEnabledEntry(c.text), c.enabled) << c.name;
}

TEST(XdgAutostart, ExecLineQuoting) {
    struct Case {
        const char* path;
        const char* exec;
    };
    // A space or a shell character puts the path in quotes, while a percent sign is doubled
    // because a single one starts a field code. In the last case the C++ literal stands for two
    // backslashes before $ and each backtick: quoting needs one, and the desktop file's own string
    // escaping doubles it.
    const Case cases[] = {
        {"/usr/bin/vivad-ozuv", "Exec=/usr/bin/vivad-ozuv\n"},
        {"/opt/Vivad Ozuv/vivad-ozuv", "Exec=\"/opt/Vivad Ozuv/vivad-ozuv\"\n"},
        {"/opt/100%/app", "Exec=/opt/100%%/app\n"},
        {"/opt/$HOME`x`/app", "Exec=\"/opt/\\\\$HOME\\\\`x\\\\`/app\"\n"},
    };
    // The entry has other lines, so only the Exec line is searched for. Each expected text ends
    // with a line break, which also proves that nothing follows the path.
    for (const auto& c : cases)
        EXPECT_NE(XdgAutostartLoginItem::entryText(c.path).find(c.exec), std::string::npos) << c.path;
}

TEST(XdgAutostart, RegisterAndUnregister) {
    TempDir dir;
    // Neither folder exists yet, so registering has to create both before it can write the entry.
    const auto path = dir / "config" / "autostart" / "vivad-ozuv.desktop";
    XdgAutostartLoginItem item(path, "/usr/bin/vivad-ozuv");
    std::string error;
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    ASSERT_TRUE(item.registerItem(error)) << error;
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    // Hidden by the desktop's settings: not enabled; registering again turns it back on.
    writeFile(path, readFile(path) + "Hidden=true\n");
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    ASSERT_TRUE(item.registerItem(error));
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    EXPECT_TRUE(item.unregisterItem(error));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(item.unregisterItem(error)); // nothing to remove
    // No temporary files are left beside the entry.
    EXPECT_TRUE(std::filesystem::is_empty(path.parent_path()));
}

// Ownership is judged by the content of the file, not its name: this one sits exactly where our
// entry would be, but lacks the marker.
TEST(XdgAutostart, AnEntryThatIsNotOursStays) {
    TempDir dir;
    const auto path = dir / "vivad-ozuv.desktop";
    writeFile(path, "[Desktop Entry]\nExec=/usr/bin/something-else\n");
    XdgAutostartLoginItem item(path, "/usr/bin/vivad-ozuv");
    std::string error;
    EXPECT_FALSE(item.unregisterItem(error));
    EXPECT_NE(error.find("not written by Vivad Ozuv"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(XdgAutostart, FailuresAreReported) {
    TempDir dir;
    // A regular file in the middle of the path makes creating the folders below it fail, whatever
    // the user's permissions.
    writeFile(dir / "blocked", "a file where the folder should be");
    XdgAutostartLoginItem item(dir / "blocked" / "autostart" / "vivad-ozuv.desktop", "/usr/bin/vivad-ozuv");
    std::string error;
    EXPECT_FALSE(item.registerItem(error));
    EXPECT_FALSE(error.empty());
    // This folder is writable, so the refusal comes from the path itself: a line break in it would
    // end the Exec line early and start another line in the entry.
    XdgAutostartLoginItem badPath(dir / "x.desktop", "/usr/bin/vivad\nozuv");
    EXPECT_FALSE(badPath.registerItem(error));
}

TEST(TaskGroup, PendingTasksEndWithTheGroup) {
    FakeClock clock(0);
    FakeTaskScheduler scheduler(clock);
    int ran = 0;
    {
        // The group lives in an inner block so that its destructor runs while the scheduler and
        // the counter still exist and can be checked.
        TaskGroup group(scheduler);
        group.after(1, [&] { ++ran; });
        const auto repeating = group.every(0.5, [&] { ++ran; });
        group.after(10, [&] { ran += 100; });
        // By 1.2 the repeating task has run at 0.5 and 1.0 and the single one at 1, which makes 3.
        scheduler.advance(1.2);
        EXPECT_EQ(ran, 3); // one once, the repeating one twice
        group.cancel(repeating);
        // The clock reaches 2.2. Without the cancel, the repeating task would have run again at
        // 1.5 and 2.0; only the task due at 10 is left.
        scheduler.advance(1);
        EXPECT_EQ(ran, 3);
        EXPECT_EQ(group.pendingCount(), 1u);
    }
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    // This passes the time of the task due at 10, which would have raised the count to 103 had it
    // outlived its group.
    scheduler.advance(20);
    EXPECT_EQ(ran, 3);
}

} // namespace
