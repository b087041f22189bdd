// The store's Linux desktop over fake platform sources, and the application delegate's bridge to the store.
#include "app/core/LinuxStoreDesktop.h"
#include "app/core/ModelNames.h"
#include "app/core/StoreDelegateBridge.h"
#include "platform/fakes/FakeFrontmostApplication.h"
#include "platform/fakes/FakeProcessTable.h"
#include "platform/fakes/FakeScreenSource.h"
#include "platform/fakes/FakeUserIconFolder.h"
#include "platform/fakes/FakeWindowServer.h"
#include "tests/core/StoreTestSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

using namespace vo;
using namespace vo::test;

namespace {

// Owns the fake sources and the desktop built over them. The desktop is given pointers to the
// fakes, so it is declared last: members are destroyed in reverse order, and the fakes outlive it.
class LinuxDesktop : public ::testing::Test {
protected:
    TempDir dir;
    FakeScreenSource screens;
    FakeFrontmostApplication frontmost;
    FakeWindowServer windows;
    FakeProcessTable processes;
    FakeUserIconFolder iconFolder;
    std::unique_ptr<LinuxStoreDesktop> desktop;

    // Called by each test rather than from the constructor, so a test can fill the fakes first.
    // Changes made to a fake afterwards are seen as well, since the desktop is given its address.
    void make() {
        LinuxStoreDesktop::Sources s;
        s.screens = &screens;
        s.frontmost = &frontmost;
        s.windows = &windows;
        s.processes = &processes;
        // Only a path: the file does not exist until a test writes it.
        s.machineInfo = dir / "machine-info";
        s.iconFolder = &iconFolder;
        desktop = std::make_unique<LinuxStoreDesktop>(s);
    }
};

TEST_F(LinuxDesktop, FrontmostApplicationAndHostNames) {
    make();
    EXPECT_EQ(desktop->frontmostBundleIdentifier(), std::nullopt);
    // An application is in front but has no identifier, which must read as none and not as an
    // empty string.
    frontmost.app = RunningApplication{77, ""};
    EXPECT_EQ(desktop->frontmostBundleIdentifier(), std::nullopt);
    frontmost.app = RunningApplication{77, "us.zoom.xos"};
    EXPECT_EQ(desktop->frontmostBundleIdentifier(), "us.zoom.xos");

    // The missing file gives an empty name. The same desktop then finds the file written below, so
    // the earlier empty answer must not be cached.
    EXPECT_EQ(desktop->localizedHostName(), "");
    writeFile(dir / "machine-info", "CHASSIS=laptop\nPRETTY_HOSTNAME=\"Ada's Laptop\"\n");
    // The value is picked by its key, past the CHASSIS line, and loses its surrounding quotes
    // while the apostrophe inside stays.
    EXPECT_EQ(desktop->localizedHostName(), "Ada's Laptop");
    // Quotes and a final newline are both optional.
    EXPECT_EQ(LinuxStoreDesktop::prettyHostName("PRETTY_HOSTNAME=plain"), "plain");
    // The real host name depends on the machine, so only its presence can be checked.
    EXPECT_FALSE(desktop->processHostName().empty());
}

// A window carries only a process id here. The match goes from window to pid 500 to that process's
// name, "ghostty", which is compared with the terminal asked for.
TEST_F(LinuxDesktop, AgentWindowByTerminalProcess) {
    processes.addProcess(500, "ghostty");
    WindowCandidate w;
    w.pid = 500;
    w.windowID = 0x3a00007;
    w.rootBounds = QRectF(10, 10, 800, 600);
    w.isOnScreen = true;
    windows.windows = {w};
    make();
    EXPECT_EQ(desktop->chooseWindow(std::nullopt, std::string("ghostty"), true), 0x3a00007u);
    // A window is on screen, but its owner does not match the identifier, so the answer is none
    // and not simply the window at hand.
    EXPECT_EQ(desktop->chooseWindow(std::string("com.example.none"), std::nullopt, false), std::nullopt);
    EXPECT_FALSE(desktop->applyIconImage("no-such-finish"));
}

TEST_F(LinuxDesktop, ChoosingTheAgentWindowNamesOnlyWindowOwners) {
    // 270 processes, two of which own windows: a choice (three identifiers tried) never walks the table and
    // names each window owner at most once.
    for (int32_t pid = 1000; pid < 1270; ++pid) processes.addProcess(pid, "proc" + std::to_string(pid));
    processes.addProcess(500, "xterm");
    processes.addProcess(501, "ghostty");
    WindowCandidate a, b;
    a.pid = 500, a.windowID = 0x100, a.rootBounds = QRectF(10, 10, 800, 600), a.isOnScreen = true;
    b.pid = 501, b.windowID = 0x200, b.rootBounds = QRectF(30, 30, 800, 600), b.isOnScreen = true;
    windows.windows = {a, b};
    make();
    // The counters are cleared after the desktop is made, so calls during construction do not
    // count against the choice.
    processes.allPIDsCalls = processes.namesCalls = 0;
    // The first identifier matches no process, so the terminal name decides. The answer is the
    // second window, which shows that the first in the list is not taken by default.
    EXPECT_EQ(desktop->chooseWindow(std::string("com.vendor.app.helper"), std::string("ghostty"), false), 0x200u);
    EXPECT_EQ(processes.allPIDsCalls, 0);
    // Looking up names afresh for three identifiers and two owners could take six calls. The bound
    // is an upper limit, so stopping early is allowed.
    EXPECT_LE(processes.namesCalls, 2);
}

TEST_F(LinuxDesktop, EveryIconFinishHasItsImagesInEverySize) {
    make();
    for (IconFinish finish : kAllIconFinishes) {
        const std::string name = iconResourceName(finish);
        SCOPED_TRACE(name);
        const QIcon icon = LinuxStoreDesktop::iconImage(name);
        // A null icon has no pixels to test, so the test stops here instead of going on to the
        // size and colour checks.
        ASSERT_FALSE(icon.isNull());
        for (int size : LinuxStoreDesktop::kIconSizes) {
            // QIcon may return a pixmap smaller than requested but does not enlarge one, so an
            // exact size shows that an image large enough exists.
            const QImage image = icon.pixmap(QSize(size, size)).toImage();
            ASSERT_EQ(image.size(), QSize(size, size)) << size;
            // A drawn tile: opaque in the middle, transparent in the corner.
            EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
        }
        // One call must update two places: the running application's window icon and the images in
        // the user's icon folder.
        EXPECT_TRUE(desktop->applyIconImage(name));
        EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
        // The desktop entry's icon follows: the finish's own images, or the installed icon for the default.
        for (int size : LinuxStoreDesktop::kIconSizes) {
            // The same folder is used for all finishes in the loop, so each pass also shows that
            // nothing from the finish before it is left over.
            const auto written = iconFolder.readIcon(DesktopEntryIcon::kIconName, size);
            if (finish == IconFinish::hermesGlass)
                EXPECT_EQ(written, std::nullopt) << size;
            else
                EXPECT_EQ(written, LinuxStoreDesktop::iconImageBytes(name, size)) << size;
        }
    }
    // The finishes differ from each other.
    auto middleColour = [](const char* name) {
        // Samples one point, column 32 and row 20 of a 64-pixel tile, so two finishes have to
        // differ just there to pass.
        return LinuxStoreDesktop::iconImage(name).pixmap(QSize(64, 64)).toImage().pixel(32, 20);
    };
    EXPECT_NE(middleColour("hermes-glass"), middleColour("titanium-gold"));
    EXPECT_NE(middleColour("claude-glass"), middleColour("antigravity-glass"));
    // An icon name must not act as a path: an empty name, a parent step, a size below a real name
    // and an unknown name all give a null icon.
    for (const char* bad : {"", "../hermes-glass", "hermes-glass/16", "no-such-finish"})
        EXPECT_TRUE(LinuxStoreDesktop::iconImage(bad).isNull()) << bad;
}

TEST_F(StoreFixture, DelegateBridgeReflectsTheStore) {
    // The preferences are completed before the store is made, and the bridge is then expected to
    // report these agents.
    initialPrefs = setUpPrefs();
    initialPrefs->connectedAgentIDs = {"codex", "claude"};
    makeStore();
    StoreDelegateBridge bridge(*store);
    EXPECT_TRUE(bridge.menuState().hasActiveSurfaces);
    EXPECT_TRUE(bridge.menuState().isEnabled);
    // Connected agents are a set, so the bridge returns them sorted: "codex", "claude" goes in and
    // "claude", "codex" comes out.
    EXPECT_EQ(bridge.connectedAgentIDs(), (std::vector<std::string>{"claude", "codex"}));
    bridge.handleSignalURL(
        parseSignalURL(std::string("vivadozuv://signal?agent=codex&event=approval&surfaces=pointer")));
    // An approval is used because it leaves a signal held, which gives the dismissal below
    // something to end.
    EXPECT_TRUE(bridge.menuState().isHoldingSignal);
    bridge.dismissHold();
    EXPECT_FALSE(bridge.menuState().isHoldingSignal);
    // The status changes behind the store's back, as when the user edits it elsewhere; the refresh
    // has to ask the login item again.
    loginItem.current = LoginItemStatus::enabled;
    bridge.refreshLaunchAtLogin();
    EXPECT_TRUE(store->launchAtLoginEnabled());
    EXPECT_TRUE(bridge.savePreferences());
}

} // namespace
