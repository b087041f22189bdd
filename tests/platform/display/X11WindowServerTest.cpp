// The X11 window server against a real X server with openbox: a real xterm is listed with its process, its
// frame follows a move, activation is reported, minimising takes it off screen and closing removes it.
#include "platform/X11InputMonitor.h"
#include "platform/X11WindowServer.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QWindow>
#include <unistd.h>
#include <gtest/gtest.h>
#include <limits>

namespace vo {
namespace {

using test::waitUntil;

struct Xterm {
    QProcess process;
    Xterm() {
        process.start("xterm", {"-geometry", "80x24+100+120", "-e", "sleep", "60"});
        process.waitForStarted(vo::test::kEventWaitMs);
    }
    ~Xterm() {
        process.kill();
        process.waitForFinished(3000);
    }
    int32_t pid() const { return static_cast<int32_t>(process.processId()); }
};

std::optional<WindowCandidate> findByPid(WindowServer& server, int32_t pid, bool includeOffscreen) {
    for (const auto& w : server.windowCandidates(includeOffscreen))
        if (w.pid == pid) return w;
    return std::nullopt;
}

void xdotool(const QStringList& args) {
    QProcess p;
    p.start("xdotool", args);
    p.waitForFinished(vo::test::kEventWaitMs);
}

TEST(X11WindowServer, FollowsARealXtermWindow) {
    X11WindowServer server;
    ASSERT_TRUE(server.isAvailable());
    ASSERT_TRUE(server.mainScreenHeight());
    EXPECT_EQ(*server.mainScreenHeight(), 800.0);

    Xterm xterm;
    ASSERT_GT(xterm.pid(), 0);
    std::optional<WindowCandidate> found;
    ASSERT_TRUE(waitUntil([&] { return (found = findByPid(server, xterm.pid(), false)).has_value(); }));
    EXPECT_EQ(found->layer, 0);
    EXPECT_TRUE(found->isOnScreen);
    EXPECT_DOUBLE_EQ(found->alpha, 1.0);
    EXPECT_GT(found->rootBounds.width(), 120);
    EXPECT_GT(found->rootBounds.height(), 80);
    // The frame includes the title bar: it starts at or above the requested client position.
    EXPECT_NEAR(found->rootBounds.x(), 100, 12);
    EXPECT_LE(found->rootBounds.y(), 120);
    EXPECT_GE(found->rootBounds.y(), 60);
    const uint32_t id = found->windowID;
    EXPECT_TRUE(server.windowExists(id));

    auto before = server.window(id);
    ASSERT_TRUE(before && before->rootBounds);
    EXPECT_EQ(*before->rootBounds, found->rootBounds);

    // Moving it: the cached record is refreshed from the server's notifications.
    xdotool({"windowmove", QString::number(id), "400", "300"});
    ASSERT_TRUE(waitUntil([&] {
        auto r = server.window(id);
        return r && r->rootBounds && r->rootBounds->x() > before->rootBounds->x() + 200;
    }));
    auto moved = server.window(id);
    EXPECT_EQ(moved->rootBounds->size(), before->rootBounds->size());
    // Standing still, asking again does not go back to the server for it.
    test::spinFor(100);
    auto again = server.window(id);
    EXPECT_EQ(again->rootBounds, moved->rootBounds);

    // Opacity set by the application (as a compositor reads it) is seen through the cached record.
    {
        QProcess xprop;
        xprop.start("xprop", {"-id", QString::number(id), "-f", "_NET_WM_WINDOW_OPACITY", "32c", "-set",
                              "_NET_WM_WINDOW_OPACITY", "0x7fffffff"});
        xprop.waitForFinished(vo::test::kEventWaitMs);
        EXPECT_TRUE(waitUntil([&] {
            auto r = server.window(id);
            return r && r->alpha && *r->alpha < 0.51;
        }));
        EXPECT_NEAR(*server.window(id)->alpha, 0.5, 0.01);
        auto listed = findByPid(server, xterm.pid(), false);
        ASSERT_TRUE(listed);
        EXPECT_NEAR(listed->alpha, 0.5, 0.01);
    }

    // Activation is reported and names the process: first our own window, then the xterm again.
    QWindow own;
    own.setGeometry(600, 400, 300, 200);
    own.show();
    own.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return server.frontmostPID() == static_cast<int32_t>(getpid()); }));
    auto ownWindow = findByPid(server, static_cast<int32_t>(getpid()), false);
    ASSERT_TRUE(ownWindow);
    EXPECT_EQ(ownWindow->windowID, static_cast<uint32_t>(own.winId()));
    // A utility window is kept above ordinary windows: not at layer 0.
    QWindow tool;
    tool.setFlags(Qt::Tool);
    tool.setGeometry(50, 500, 300, 200);
    tool.show();
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& w : server.windowCandidates(false))
            if (w.windowID == static_cast<uint32_t>(tool.winId())) return true;
        return false;
    }));
    for (const auto& w : server.windowCandidates(false))
        if (w.windowID == static_cast<uint32_t>(tool.winId())) {
            EXPECT_GT(w.layer, 0);
        }
    tool.hide();
    int activations = 0;
    int token = server.addActivationObserver([&] { ++activations; });
    xdotool({"windowactivate", "--sync", QString::number(id)});
    EXPECT_TRUE(waitUntil([&] { return server.frontmostPID() == xterm.pid(); }));
    EXPECT_TRUE(waitUntil([&] { return activations > 0; }));
    server.removeActivationObserver(token);

    // Minimised: off screen, still known.
    xdotool({"windowminimize", "--sync", QString::number(id)});
    EXPECT_TRUE(waitUntil([&] {
        auto r = server.window(id);
        return r && r->isOnScreen == false;
    }));
    EXPECT_TRUE(server.windowExists(id));
    EXPECT_FALSE(findByPid(server, xterm.pid(), false));
    EXPECT_TRUE(findByPid(server, xterm.pid(), true));

    // Closed: gone.
    xterm.process.kill();
    xterm.process.waitForFinished(3000);
    EXPECT_TRUE(waitUntil([&] { return !server.windowExists(id); }));
    EXPECT_TRUE(waitUntil([&] { return !server.window(id); }));
}

TEST(X11WindowServer, UnavailableWithoutAServer) {
    X11WindowServer server(":999");
    EXPECT_FALSE(server.isAvailable());
    EXPECT_TRUE(server.windowCandidates(true).empty());
    EXPECT_FALSE(server.window(1));
    EXPECT_FALSE(server.windowExists(1));
    EXPECT_FALSE(server.frontmostPID());
    EXPECT_FALSE(server.mainScreenHeight());
}

} // namespace
} // namespace vo

namespace vo {
namespace {

TEST(X11InputMonitorWithoutServer, SeesNothing) {
    X11InputMonitor monitor(MonotonicClock::shared(), ":999");
    EXPECT_FALSE(monitor.isConnected());
    for (auto kind : {InputKind::key, InputKind::mouseDown, InputKind::scroll})
        EXPECT_EQ(monitor.secondsSinceLast(kind), std::numeric_limits<double>::infinity());
}

} // namespace
} // namespace vo
