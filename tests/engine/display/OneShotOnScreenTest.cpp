// The blocking one-shot glow on a real desktop (Xvfb, openbox, picom): the GPU path and the painted fallback
// each light the screen edges while the call blocks, stay on screen on another virtual desktop, end on cancel
// and on approval, and leave the screen as it was.
#include "engine/CancelFlag.h"
#include "engine/oneshot/OneShotGlow.h"
#include "platform/Compositor.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "tests/support/HandClock.h"
#include "tests/support/TestSupport.h"

#include "DesktopShots.h"

namespace vo {
namespace {

using test::changedPixels;
using test::fixtureComposites;
using test::kScreenWaitMs;
using test::lit;
using test::rootScreenshot;
using test::screenshotShowing;
using test::settledScreenshot;
using test::unchanged;

QString xdotool(const QStringList& args) {
    QProcess p;
    p.start("xdotool", args);
    p.waitForFinished(kScreenWaitMs);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Switches the window manager to virtual desktop `n` and waits until it has.
bool switchDesktop(int n) {
    xdotool({"set_desktop", QString::number(n)});
    return vo::test::waitUntil([n] { return xdotool({"get_desktop"}) == QString::number(n); }, kScreenWaitMs);
}

// The strips along the four screen edges of a screenshot of the given size.
std::vector<QRect> edgeStrips(int W, int H) {
    return {QRect(0, H / 2 - 20, 3, 40), QRect(W - 3, H / 2 - 20, 3, 40), QRect(W / 2 - 20, 0, 40, 3),
            QRect(W / 2 - 20, H - 3, 40, 3)};
}

bool allLit(const QImage& before, const QImage& shot) {
    for (const QRect& edge : edgeStrips(shot.width(), shot.height()))
        if (!lit(before, shot, edge)) return false;
    return true;
}

bool noneLit(const QImage& before, const QImage& shot) {
    for (const QRect& edge : edgeStrips(shot.width(), shot.height()))
        if (!unchanged(before, shot, edge)) return false;
    return true;
}

ScreenEdgeGlowActuator::Options heldBezel() {
    return ScreenEdgeGlowActuator::Options({.colorHex = "#FF6A00",
                                            .colors = std::vector<std::string>{"#FF6A00", "#3DA5FF", "#F7E733"},
                                            .durationMs = 2000,
                                            .cornerRadius = 18,
                                            .display = DisplayTarget::all,
                                            .hold = true,
                                            .agent = "claude",
                                            .motionStyle = AuraMotionStyle::completion,
                                            .hapticsEnabled = false,
                                            .shape = AuraShape::bezel,
                                            .surfaces = std::nullopt,
                                            .targetWindowID = std::nullopt});
}

struct OneShotOnScreen : ::testing::TestWithParam<bool> {
    CancelFlag flag;

    struct Maker {
        OneShotGlow::Dependencies deps;
        OneShotGlow::Dependencies dependencies() const { return deps; }
        bool play(const ScreenEdgeGlowActuator::Options& options) const { return OneShotGlow(deps).play(options); }
    };

    Maker glow(bool forceFallback) {
        OneShotGlow::Dependencies deps;
        deps.services = [forceFallback] {
            RenderServices services = RenderServices::system();
            Environment environment = processEnvironment();
            if (forceFallback) environment["VIVAD_OZUV_FORCE_AURORA"] = "1";
            services.environment = [environment] { return environment; };
            return services;
        };
        deps.flag = &flag;
        return Maker{deps};
    }
};

TEST_P(OneShotOnScreen, LightsTheEdgesOnEveryDesktopAndEndsOnCancel) {
    const bool fallback = GetParam();
    if (!fixtureComposites()) {
        EXPECT_FALSE(glow(fallback).play(heldBezel())) << "no compositing manager: nothing can be shown";
        return;
    }
    xdotool({"set_num_desktops", "2"});
    ASSERT_TRUE(switchDesktop(0));
    const QImage before = settledScreenshot();
    ASSERT_FALSE(before.isNull());

    QImage during, otherDesktop;
    bool switched = false;
    QTimer::singleShot(0, [&] {
        during = screenshotShowing([&](const QImage& s) { return allLit(before, s); });
        switched = switchDesktop(1);
        otherDesktop = screenshotShowing([&](const QImage& s) { return allLit(before, s); });
        switchDesktop(0);
        flag.cancel();
    });
    EXPECT_TRUE(glow(fallback).play(heldBezel()));
    EXPECT_TRUE(switched) << "the window manager did not switch desktops";
    const QImage after = screenshotShowing([&](const QImage& s) { return noneLit(before, s); });
    ASSERT_FALSE(during.isNull());
    const std::string name = fallback ? "aurora" : "gpu";
    during.save(QString::fromStdString(VO_BINARY_DIR "/oneshot-" + name + "-screenshot.png"));
    otherDesktop.save(QString::fromStdString(VO_BINARY_DIR "/oneshot-" + name + "-desktop2-screenshot.png"));

    const int W = during.width(), H = during.height();
    for (const QRect& edge : edgeStrips(W, H)) {
        const int area = edge.width() * edge.height();
        EXPECT_GT(changedPixels(before.copy(edge), during.copy(edge)), area * 3 / 4)
            << "edge lit at " << edge.x() << "," << edge.y();
        EXPECT_GT(changedPixels(before.copy(edge), otherDesktop.copy(edge)), area * 3 / 4)
            << "edge lit on the second desktop at " << edge.x() << "," << edge.y();
        EXPECT_EQ(changedPixels(before.copy(edge), after.copy(edge)), 0) << "the glow is gone after the call";
    }
    const QRect centre(W / 4, H / 4, W / 2, H / 2);
    EXPECT_EQ(during.copy(centre), before.copy(centre)) << "the centre is untouched";
}

// What a screenshot shows in the four edge strips against the desktop before the glow.
struct EdgeLook {
    int pixels = 0;
    int lit = 0;    // differs from the desktop
    int green = 0;  // lit, and green clearly above red and blue
    long light = 0; // summed brightness the glow added

    static EdgeLook of(const QImage& before, const QImage& shot) {
        EdgeLook look;
        const int W = shot.width(), H = shot.height();
        const QRect edges[4] = {QRect(0, H / 2 - 20, 4, 40), QRect(W - 4, H / 2 - 20, 4, 40),
                                QRect(W / 2 - 20, 0, 40, 4), QRect(W / 2 - 20, H - 4, 40, 4)};
        for (const QRect& edge : edges)
            for (int y = edge.top(); y <= edge.bottom(); ++y)
                for (int x = edge.left(); x <= edge.right(); ++x) {
                    const QRgb a = before.pixel(x, y), b = shot.pixel(x, y);
                    ++look.pixels;
                    if (a == b) continue;
                    ++look.lit;
                    look.light += (qRed(b) + qGreen(b) + qBlue(b)) - (qRed(a) + qGreen(a) + qBlue(a));
                    if (qGreen(b) > qRed(b) + 30 && qGreen(b) > qBlue(b) + 30) ++look.green;
                }
        return look;
    }
};

// Approval ends a held glow: the OpenGL path turns it green at once (the greenlight finish) and then lets it go;
// the painted fallback fades it. The glow runs on a clock moved by hand, so each screenshot shows a known moment,
// and the ending must begin on the first frame after the flag: a later start would show an earlier moment.
TEST_P(OneShotOnScreen, ApprovalStartsTheEndingOnTheNextFrameAndLeavesNothingBehind) {
    if (!fixtureComposites()) GTEST_SKIP() << "needs the compositor";
    const bool fallback = GetParam();
    test::HandClock clock;
    flag.cancel(); // aimed at an earlier glow: must not end this one
    const QImage before = settledScreenshot();
    QImage held, ending;
    QTimer::singleShot(0, [&] {
        clock.t += 1.0; // risen
        clock.ticks(2);
        held = screenshotShowing([&](const QImage& s) {
            const EdgeLook h = EdgeLook::of(before, s);
            return h.lit > h.pixels * 3 / 4;
        });
        const EdgeLook h = EdgeLook::of(before, held);
        flag.approve();
        clock.ticks(1);
        // Green reached and not yet fading (0.18 to 0.34 s into the finish); the fade at half way.
        clock.t += fallback ? 0.14 : 0.25;
        clock.ticks(2);
        ending = screenshotShowing([&](const QImage& s) {
            const EdgeLook e = EdgeLook::of(before, s);
            return fallback ? e.lit > 0 && e.light < h.light * 3 / 4
                            : e.lit > e.pixels * 3 / 4 && e.green > e.lit * 3 / 4;
        });
        clock.t += 1.0; // past either ending
    });
    OneShotGlow::Dependencies deps = glow(fallback).dependencies();
    deps.clock = &clock;
    EXPECT_TRUE(OneShotGlow(deps).play(heldBezel())) << "something was shown";
    EXPECT_EQ(flag.value(), CancelFlag::approved) << "the loop only reads the flag";
    const QImage after = screenshotShowing([&](const QImage& s) { return EdgeLook::of(before, s).lit == 0; });
    ASSERT_FALSE(held.isNull());
    ASSERT_FALSE(ending.isNull());
    const std::string name = fallback ? "aurora" : "gpu";
    held.save(QString::fromStdString(VO_BINARY_DIR "/oneshot-" + name + "-held-screenshot.png"));
    ending.save(QString::fromStdString(VO_BINARY_DIR "/oneshot-" + name + "-approved-screenshot.png"));

    const EdgeLook h = EdgeLook::of(before, held), e = EdgeLook::of(before, ending), a = EdgeLook::of(before, after);
    EXPECT_GT(h.lit, h.pixels * 3 / 4) << "the held glow lights the edges";
    EXPECT_LT(h.green, h.lit / 2) << "in its own colours";
    if (fallback) {
        EXPECT_GT(e.lit, 0) << "half way through the fade the glow still shows";
        EXPECT_LT(e.light, h.light * 3 / 4) << "and is dimmer than held";
    } else {
        EXPECT_GT(e.lit, e.pixels * 3 / 4) << "the finish still lights the edges";
        EXPECT_GT(e.green, e.lit * 3 / 4) << "in green";
    }
    EXPECT_EQ(a.lit, 0) << "the glow is gone after the call";
}

// The painted fallback's pointer glow is a comet: a bright arc over part of a small circle about the pointer,
// not a ring, with the pointer itself left clear.
TEST(OneShotOnScreenPointer, ThePaintedPointerHaloIsACometAboutThePointer) {
    if (!fixtureComposites()) GTEST_SKIP() << "needs the compositor";
    const QPoint pointer(400, 300);
    xdotool({"mousemove", QString::number(pointer.x()), QString::number(pointer.y())});
    const QImage before = settledScreenshot();
    CancelFlag flag;
    test::HandClock clock;
    OneShotGlow::Dependencies deps;
    deps.services = [] {
        RenderServices services = RenderServices::system();
        Environment environment = processEnvironment();
        environment["VIVAD_OZUV_FORCE_AURORA"] = "1";
        services.environment = [environment] { return environment; };
        return services;
    };
    deps.flag = &flag;
    deps.clock = &clock;
    auto options = heldBezel();
    options.hold = false;
    options.surfaces = SurfaceList{AuraSurface::pointer};
    // What lies on a small circle about the pointer, and what lies well away from it.
    struct Ring {
        int pixels = 0, lit = 0, litFar = 0;
    };
    const auto ringOf = [&](const QImage& shot) {
        Ring ring;
        for (int y = pointer.y() - 60; y <= pointer.y() + 60; ++y)
            for (int x = pointer.x() - 60; x <= pointer.x() + 60; ++x) {
                const double r = std::hypot(x - pointer.x(), y - pointer.y());
                const bool changed = before.pixel(x, y) != shot.pixel(x, y);
                if (r >= 19 && r <= 25) {
                    ++ring.pixels;
                    ring.lit += changed;
                } else if (r >= 45) {
                    ring.litFar += changed;
                }
            }
        return ring;
    };
    QImage during;
    QTimer::singleShot(0, [&] {
        clock.t += 0.28; // the envelope's first peak of a 2 s glow
        clock.ticks(2);
        during = screenshotShowing([&](const QImage& s) {
            const Ring ring = ringOf(s);
            return ring.lit > ring.pixels / 5;
        });
        flag.cancel();
        clock.ticks(1); // the fade starts
        clock.t += 1;
    });
    EXPECT_TRUE(OneShotGlow(deps).play(options));
    ASSERT_FALSE(during.isNull());
    during.save(QString::fromStdString(VO_BINARY_DIR "/oneshot-aurora-pointer-screenshot.png"));
    const Ring ring = ringOf(during);
    EXPECT_GT(ring.lit, ring.pixels / 5) << "an arc of the circle is lit";
    EXPECT_LT(ring.lit, ring.pixels * 3 / 4) << "but not the whole circle";
    EXPECT_EQ(ring.litFar, 0) << "nothing far from the pointer";
    EXPECT_EQ(before.pixel(pointer + QPoint(3, 3)), during.pixel(pointer + QPoint(3, 3)))
        << "the pointer itself stays clear";
}

INSTANTIATE_TEST_SUITE_P(Paths, OneShotOnScreen, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Aurora" : "Gpu"; });

} // namespace
} // namespace vo
