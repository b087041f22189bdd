// The launch at sign-in, through the command line the autostart entry holds: the instance starts with no studio,
// an instance already running is left as it is, and an entry an earlier version wrote is brought up to date.
#include "app/Application.h"
#include "app/core/AppDelegate.h"
#include "app/core/CommandLine.h"
#include "platform/LoginItem.h"
#include "platform/fakes/FakeTaskScheduler.h"
#include "tests/core/FakeDelegateStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vo {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

// The Exec value of the entry's "[Desktop Entry]" group, as the desktop reads it: the string value's escapes
// undone, then split into arguments by the quoting rules of the Exec key ("%%" is a literal "%").
std::vector<std::string> execArguments(const std::string& entryText) {
    std::string value;
    bool inEntry = false;
    std::size_t start = 0;
    while (start < entryText.size()) {
        std::size_t end = entryText.find('\n', start);
        if (end == std::string::npos) end = entryText.size();
        const std::string line = entryText.substr(start, end - start);
        if (!line.empty() && line.front() == '[') inEntry = line == "[Desktop Entry]";
        if (inEntry && line.rfind("Exec=", 0) == 0) value = line.substr(5);
        start = end + 1;
    }
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            unescaped += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            unescaped += value[i];
        }
    }
    std::vector<std::string> args;
    std::string current;
    bool quoted = false;
    bool any = false;
    for (std::size_t i = 0; i < unescaped.size(); ++i) {
        const char c = unescaped[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < unescaped.size()) {
                current += unescaped[++i];
            } else if (c == '%' && i + 1 < unescaped.size() && unescaped[i + 1] == '%') {
                current += '%';
                ++i;
            } else {
                current += c;
            }
        } else if (c == '"') {
            quoted = any = true;
        } else if (c == ' ') {
            if (any) args.push_back(std::exchange(current, {}));
            any = false;
        } else if (c == '%' && i + 1 < unescaped.size() && unescaped[i + 1] == '%') {
            current += '%';
            ++i;
            any = true;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) args.push_back(current);
    return args;
}

struct FakeUi : DelegateUi {
    int studioShown = 0;
    void installMainMenu(const std::vector<Menu>&) override {}
    bool studioWindowExists() const override { return studioShown > 0; }
    void showStudioWindow() override { ++studioShown; }
    void activateApplication() override {}
    void showAbout() override {}
    void confirmReset(std::function<void(bool)> answer) override { answer(false); }
    void quitApplication() override {}
};

// What a launch with these arguments does: the line it hands to an instance already running, and whether the
// instance it becomes opens the studio.
struct LaunchOutcome {
    std::string lineToRunningInstance;
    bool opensStudio = false;
    bool refreshedLoginItem = false;
};

LaunchOutcome launchWith(const std::vector<std::string>& args) {
    const Command cmd = parseCommandLine(args);
    EXPECT_EQ(cmd.kind, Command::Kind::launch);
    const LaunchRequest request = launchRequestOf(cmd);
    FakeClock clock;
    FakeTaskScheduler scheduler{clock};
    FakeStore store;
    FakeUi ui;
    AppDelegate delegate{store, ui, nullptr, &scheduler};
    delegate.willFinishLaunching(request.background);
    delegate.finishLaunching();
    scheduler.advance(5.0); // well past the delay before a launch by the user opens the studio
    return {instanceLine(request), ui.studioShown > 0, store.loginItemRefreshes == 1};
}

TEST(LoginLaunch, TheEntrysCommandStartsTheInstanceWithoutTheStudio) {
    TempDir dir;
    const fs::path entry = dir / "autostart" / "vivad-ozuv.desktop";
    const std::string program = "/opt/Vivad Ozuv 100%/bin/vivad-ozuv";
    XdgAutostartLoginItem item(entry, program, {kBackgroundArgument});
    std::string error;
    ASSERT_TRUE(item.registerItem(error)) << error;

    const std::vector<std::string> exec = execArguments(readFile(entry));
    ASSERT_FALSE(exec.empty());
    EXPECT_EQ(exec.front(), program);
    const LaunchOutcome atLogin = launchWith({exec.begin() + 1, exec.end()});
    EXPECT_FALSE(atLogin.opensStudio);
    // An instance that already runs is only asked whether it is there: nothing opens in it either.
    EXPECT_EQ(atLogin.lineToRunningInstance, "ping");
    EXPECT_TRUE(atLogin.refreshedLoginItem);

    // The user's own launch still opens the studio, here or in the instance that runs.
    const LaunchOutcome byUser = launchWith({});
    EXPECT_TRUE(byUser.opensStudio);
    EXPECT_EQ(byUser.lineToRunningInstance, "reopen");
}

TEST(LoginLaunch, AnEntryOfAnEarlierVersionIsBroughtUpToDate) {
    TempDir dir;
    const fs::path entry = dir / "vivad-ozuv.desktop";
    const std::string program = "/usr/bin/vivad-ozuv";
    // As an earlier version wrote it (the plain command), then hidden in the desktop's settings, with a line of
    // the desktop's own after it.
    const std::string old = XdgAutostartLoginItem::entryText(program) + "Hidden=true\nX-Desktop-Note=kept\n";
    writeFile(entry, old);
    XdgAutostartLoginItem item(entry, program, {kBackgroundArgument});
    std::string error;
    ASSERT_TRUE(item.refreshItem(error)) << error;
    const std::string now = readFile(entry);
    EXPECT_EQ(execArguments(now), (std::vector<std::string>{program, "--background"}));
    // Only the command changed: the desktop's choices stay.
    std::string expected = old;
    expected.replace(expected.find("Exec=/usr/bin/vivad-ozuv\n"), 25, "Exec=/usr/bin/vivad-ozuv --background\n");
    EXPECT_EQ(now, expected);
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered); // still hidden

    // A current entry is not written again.
    struct stat before {};
    ::stat(entry.c_str(), &before);
    ASSERT_TRUE(item.refreshItem(error));
    struct stat after {};
    ::stat(entry.c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);

    // Someone else's entry at that place, or none, is left alone.
    const std::string foreign = "[Desktop Entry]\nExec=/usr/bin/something-else\n";
    writeFile(entry, foreign);
    EXPECT_TRUE(item.refreshItem(error));
    EXPECT_EQ(readFile(entry), foreign);
    fs::remove(entry);
    EXPECT_TRUE(item.refreshItem(error));
    EXPECT_FALSE(fs::exists(entry));

    // A FIFO at that place is neither read nor waited on.
    ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    EXPECT_TRUE(item.refreshItem(error));
}

} // namespace
} // namespace vo
