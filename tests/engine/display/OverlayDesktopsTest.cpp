// Overlays on a desktop with several virtual desktops (openbox on Xvfb, picom): the window halo around a window
// the caller names stays up after the user switches desktops.
#include "engine/render/AuraGlowRenderer.h"
#include "engine/render/GlDevice.h"
#include "platform/Geometry.h"
#include "platform/MediaClock.h"
#include "platform/OverlayWindowHints.h"
#include "platform/ProcessTable.h"
#include "platform/X11WindowServer.h"
#include "tests/support/TestSupport.h"
#include "DesktopShots.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QRasterWindow>
#include <QScreen>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using namespace vo;
using vo::test::changedPixels;
using vo::test::fixtureComposites;
using vo::test::rootScreenshot;

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(vo::test::kEventWaitMs);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

ScreenEdgeGlowActuator::Options glow(SurfaceList surfaces, DisplayTarget display) {
    return ScreenEdgeGlowActuator::Options({.colorHex = "#FF6A00",
                                            .colors = std::vector<std::string>{"#FF6A00", "#3DA5FF", "#F7E733"},
                                            .durationMs = 3000,
                                            .cornerRadius = 18,
                                            .display = display,
                                            .hold = true,
                                            .agent = "claude",
                                            .motionStyle = AuraMotionStyle::completion,
                                            .hapticsEnabled = false,
                                            .shape = AuraShape::bezel,
                                            .surfaces = surfaces,
                                            .targetWindowID = std::nullopt});
}

// A plain black window of this process (as the studio window is), on every desktop.
class BlackWindow final : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(), size()), Qt::black); }
};

// The state of an X window: whether it is viewable, its desktop and its _NET_WM_STATE atoms, as xprop prints them.
struct WindowState {
    bool viewable = false;
    QString desktop, states;
};
WindowState stateOf(const QString& id) {
    WindowState s;
    s.viewable = run("xwininfo", {"-id", id}).contains("IsViewable");
    s.desktop = run("xprop", {"-id", id, "_NET_WM_DESKTOP"});
    s.states = run("xprop", {"-id", id, "_NET_WM_STATE"});
    return s;
}

void drawFor(GlowOverlays& overlays, GlowFrameValues& frame, double seconds) {
    MonotonicClock& clock = MonotonicClock::shared();
    const double until = clock.now() + seconds;
    while (clock.now() < until) {
        frame.now = clock.now();
        overlays.renderFrame(frame);
        vo::test::spinFor(15);
    }
}

} // namespace

TEST(OverlayDesktops, TheWindowHaloStaysOnEveryDesktopAroundAWindowGivenByNumber) {
    if (!fixtureComposites()) GTEST_SKIP() << "needs the compositor";
    ASSERT_GE(run("xdotool", {"get_num_desktops"}).toInt(), 2) << "the window manager offers several desktops";
    run("xdotool", {"set_desktop", "0"});

    // Our own window, given by number as the studio gives its window for a preview.
    BlackWindow own;
    own.setGeometry(300, 200, 480, 320);
    own.create();
    markOverlayWindowSticky(own.winId());
    own.show();
    const WindowSystem sys{X11WindowServer::system(), LinuxProcessTable::shared()};
    std::optional<WindowLocator::TrackedWindow> target;
    ASSERT_TRUE(vo::test::waitUntil([&] {
        target = WindowLocator::trackedWindow(sys, static_cast<uint32_t>(own.winId()));
        return target && WindowLocator::currentFrame(sys, target->windowID).has_value();
    }));
    EXPECT_EQ(target->pid, static_cast<int32_t>(getpid()));
    vo::test::spinFor(300);

    AuraGlowRenderer renderer;
    const auto options = glow(SurfaceList{AuraSurface::window}, DisplayTarget::window);
    auto env = renderer.makeEnvironment(ScreenEdgeGlowActuator::parseColors(options), options);
    ASSERT_TRUE(env);
    auto overlays = env->makeItems(options.display, options.shape, options.surfaces, target);
    ASSERT_TRUE(overlays);

    GlowFrameValues frame;
    frame.startTime = MonotonicClock::shared().now();
    frame.shaderDuration = -1.0f;
    frame.opacity = 0;
    drawFor(*overlays, frame, 0.4);
    const QImage before = rootScreenshot();
    frame.opacity = 1;
    drawFor(*overlays, frame, 1.0);

    const QString halo = run("xdotool", {"search", "--name", "^vivad-ozuv:window:claude$"}).split('\n').value(0);
    ASSERT_FALSE(halo.isEmpty()) << "a window halo, not the screen-edge fallback";
    const WindowState first = stateOf(halo);
    EXPECT_TRUE(first.viewable);
    EXPECT_TRUE(first.desktop.endsWith("= 4294967295")) << first.desktop.toStdString();
    // Once mapped, the window manager owns the state list (openbox says "sticky" by the desktop number alone).
    for (const char* s : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_TRUE(first.states.contains(s)) << s << " in " << first.states.toStdString();

    // The user switches to the next desktop; the halo window stays mapped and keeps drawing around the window.
    run("xdotool", {"set_desktop", "1"});
    ASSERT_TRUE(vo::test::waitUntil([] { return run("xdotool", {"get_desktop"}) == "1"; }));
    drawFor(*overlays, frame, 0.8);
    const QImage shot = rootScreenshot();
    shot.save(QStringLiteral(VO_BINARY_DIR "/overlay-desktop-switch-screenshot.png"));
    EXPECT_TRUE(stateOf(halo).viewable) << "the halo is still mapped on the other desktop";

    const QRect w = flipVertically(target->frameAppKit, shot.height()).toRect();
    vo::test::expectHaloInsideEdges(before, shot, w);

    overlays->close();
    run("xdotool", {"set_desktop", "0"});
}
