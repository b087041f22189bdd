// The real screen and frontmost-application seams against the test desktop (Xvfb 1280×800 with openbox).
#include "platform/FrontmostApplication.h"
#include "platform/Screens.h"
#include "tests/support/TestSupport.h"
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace vo;

TEST(RealScreens, ReportTheXvfbScreenInBottomLeftPoints) {
    const auto screens = ScreenSource::system().screens();
    ASSERT_EQ(screens.size(), size_t(QGuiApplication::screens().size()));
    ASSERT_FALSE(screens.empty());
    const auto& primary = screens.front();
    EXPECT_EQ(primary.frame, QRectF(0, 0, 1280, 800));
    EXPECT_EQ(primary.backingScaleFactor, 1.0);
    EXPECT_EQ(primary.name, QGuiApplication::primaryScreen()->name().toStdString());
    EXPECT_GT(primary.refreshRate, 0);
    // The maximum is the refresh rate rounded to the nearest whole number, so 59.94 would give 60.
    EXPECT_EQ(primary.maximumFramesPerSecond, std::lround(primary.refreshRate));
    EXPECT_EQ(primary.isBuiltin, false);
    EXPECT_FALSE(primary.auxiliaryTopLeftArea);
    EXPECT_EQ(primary.maximumPotentialEDR, 1.0);
    // Every screen is the flip of Qt's top-left geometry against the primary screen's height.
    for (QScreen* qs : QGuiApplication::screens()) {
        // The identity is the QScreen's address, so screens are paired by object and the check
        // doesn't depend on both lists having the same order.
        auto it = std::find_if(screens.begin(), screens.end(), [&](const ScreenDescription& d) {
            return d.identity == reinterpret_cast<std::uintptr_t>(qs);
        });
        ASSERT_NE(it, screens.end());
        // Flipping takes the bottom edge from the height: a screen at y 0 that is 800 high lands
        // at 800 - (0 + 800) = 0, so the primary frame is the same in both systems.
        EXPECT_EQ(it->frame, flipVertically(QRectF(qs->geometry()), 800));
    }
    ASSERT_TRUE(ScreenSource::system().mainScreen());
    EXPECT_EQ(ScreenSource::system().mainScreen()->identity, primary.identity);
}

TEST(RealFrontmostApplication, IdentifiesAnXtermItStarted) {
    QProcess xterm;
    xterm.start("xterm", {"-geometry", "80x24+40+40", "-e", "sleep", "60"});
    ASSERT_TRUE(xterm.waitForStarted(vo::test::kEventWaitMs));
    const auto pid = std::int32_t(xterm.processId());

    // Declared outside the lambda so that the last answer outlives the wait and can be named in
    // the failure message.
    std::optional<RunningApplication> app;
    const bool found = test::waitUntil([&] {
        app = FrontmostApplicationSource::system().frontmostApplication();
        return app && app->pid == pid;
    });
    // Ended before the assertion, since a failing ASSERT returns from the test at once.
    xterm.kill();
    xterm.waitForFinished(vo::test::kEventWaitMs);
    ASSERT_TRUE(found) << "frontmost: " << (app ? app->bundleIdentifier + " pid " + std::to_string(app->pid) : "none");
    EXPECT_EQ(app->bundleIdentifier, "xterm");
}

TEST(RealFrontmostApplication, WithoutAnX11DisplayItIsUnknown) {
    // Copied into a string because the pointer from getenv may not survive the unsetenv.
    const std::string display = std::getenv("DISPLAY");
    unsetenv("DISPLAY");
    // Constructed and queried while DISPLAY is unset, so neither step can find a server through
    // it.
    X11FrontmostApplication source;
    const auto app = source.frontmostApplication();
    // Restored before the check, as later tests in this process share the environment.
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_FALSE(app);
}
