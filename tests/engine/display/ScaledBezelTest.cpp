// The screen edge drawn with its soft layer at a reduced resolution must look like the wash drawn whole at full
// resolution: the same frames, at fixed times, compared pixel by pixel within a small tolerance.
#include "DesktopShots.h"
#include "PictureDifference.h"
#include "ReadyGlDevice.h"
#include "engine/render/GlOverlayWindow.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using namespace vo;
using namespace vo::AuraLayout;
using test::compare;
using test::Difference;
using test::dump;

namespace {

// Both tests turn soft-layer scaling off to get a reference picture and measure the scaled drawing
// against it. The first renders each case twice off screen from identical uniforms. The second
// draws a run of frames into a real overlay window, takes a root screenshot before and after, and
// compares the later one with the off-screen reference laid over the earlier one. The scaling
// switch belongs to the shared device, so each test turns it back on before checking its pictures.
std::shared_ptr<GlDevice> readyDevice() { return test::readyGlDevice(); }

struct Case {
    const char* name;
    int style;
    float time;
    float duration; // −1: held
    bool light = false;
    bool calm = false;
    float cornerRadius = 0;
    int width = 1280, height = 800;
};

Uniforms uniformsOf(const Case& c) {
    Uniforms u;
    u.resolution[0] = float(c.width);
    u.resolution[1] = float(c.height);
    u.time = c.time;
    u.duration = c.duration;
    u.colorCount = 3;
    u.reduceMotion = c.calm ? 1 : 0;
    u.edrHeadroom = 1;
    u.cornerRadius = c.cornerRadius;
    u.motionStyle = c.style;
    u.lightMode = c.light ? 1 : 0;
    u.greenlightTime = -1;
    u.notchScale = 0;
    const Float4 palette[3] = {{1.0f, 0.416f, 0.0f, 1}, {0.239f, 0.647f, 1.0f, 1}, {0.969f, 0.906f, 0.2f, 1}};
    // All eight slots are filled by repeating the three colours (0, 1, 2, 0, 1, 2, 0, 1), although
    // `colorCount` announces three, so no slot holds a leftover value.
    for (int i = 0; i < 8; ++i) u.colors[size_t(i)] = palette[i % 3];
    return u;
}

} // namespace

TEST(ScaledBezel, LooksLikeTheFullResolutionWash) {
    auto device = readyDevice();
    ASSERT_TRUE(device);
    // The cases vary one trait or a few at a time around a held wash at 2.5 s. In the last one
    // both sides, 1003 and 611, are odd, so a reduced layer cannot halve them evenly and a
    // rounding slip at the borders would show.
    const Case cases[] = {
        {"held-completion-0.2s", 0, 0.2f, -1},
        {"held-completion-1.0s", 0, 1.0f, -1},
        {"held-completion-2.5s", 0, 2.5f, -1},
        {"held-completion-7.3s", 0, 7.3f, -1},
        {"held-approval-3.1s", 1, 3.1f, -1},
        {"held-error-4.4s", 2, 4.4f, -1},
        {"done-0.5s", 0, 0.5f, 2.2f},
        {"done-1.2s", 0, 1.2f, 2.2f},
        {"approval-pulse", 1, 0.53f, 2.2f},
        {"error-1.0s", 2, 1.0f, 2.2f},
        {"held-light", 0, 2.5f, -1, true},
        {"held-reduced-motion", 0, 2.5f, -1, false, true},
        {"rounded-corners", 0, 2.5f, -1, false, false, 36.0f},
        {"wide-screen", 0, 2.5f, -1, false, false, 0.0f, 1920, 1080},
        {"odd-size", 1, 2.0f, -1, false, false, 0.0f, 1003, 611},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Uniforms u = uniformsOf(c);
        const QSize size(c.width, c.height);
        device->setSoftLayerScaling(false);
        const QImage reference = device->renderImage(size, u, PointerTrailBuffer{});
        device->setSoftLayerScaling(true);
        const QImage scaled = device->renderImage(size, u, PointerTrailBuffer{});
        // `compare` walks the reference's width and height in both buffers, so a null or
        // differently sized picture has to stop the test first.
        ASSERT_FALSE(reference.isNull());
        ASSERT_EQ(reference.size(), scaled.size());
        dump(reference, std::string("bezel-reference-") + c.name);
        dump(scaled, std::string("bezel-scaled-") + c.name);
        const Difference d = compare(reference, scaled);
        // Two blank pictures would pass all the limits below, so the reference must light
        // something.
        EXPECT_GT(d.litPixels, 0);
        EXPECT_LE(d.largest, 8) << "mean " << d.mean << ", share over 3: " << d.overThree;
        EXPECT_LE(d.mean, 0.25);
        // At 1280 by 800 there are 1,024,000 pixels, so at most 2048 of them may have a channel
        // more than 3 apart.
        EXPECT_LE(d.overThree, 0.002);
    }
}

// On screen, through an overlay window and the compositor: a frame drawn after others (so that it reaches the
// screen as the edge's band alone, and, 0.05 s after the one before, as the band's outer part alone) looks on the
// root window like the full-resolution frame laid over the desktop.
TEST(ScaledBezel, OnScreenFrameMatchesTheFullResolutionPicture) {
    if (!test::fixtureComposites()) GTEST_SKIP() << "the overlay's transparency needs the fixture's compositor";
    auto device = readyDevice();
    ASSERT_TRUE(device);
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QRect g = screen->geometry();
    OverlayPlacement plan;
    plan.title = "vivad-ozuv:bezel:test";
    plan.frame = QRectF(0, 0, g.width(), g.height());
    plan.drawableSizePx = QSizeF(g.width(), g.height());
    GlOverlayWindowFactory factory(device);
    auto window = factory.makeWindow(plan);
    ASSERT_TRUE(window);
    ASSERT_TRUE(test::waitUntil([&] { return window->isExposed(); }));

    Case c{"on-screen", 1, 3.1f, -1};
    c.width = g.width();
    c.height = g.height();
    Uniforms u = uniformsOf(c);
    u.time = 0.0f; // transparent: the desktop as it looks under the overlay
    window->setAlpha(1.0);
    ASSERT_TRUE(device->drawFrame(*window, GlBorderAura::formatRGBA8, u, {}));
    test::spinFor(300);
    const QImage before = test::rootScreenshot();
    for (float t : {1.0f, 2.0f, 3.05f, 3.1f}) {
        u.time = t;
        ASSERT_TRUE(device->drawFrame(*window, GlBorderAura::formatRGBA8, u, {}));
        test::spinFor(50);
    }
    test::spinFor(300);
    const QImage shot = test::rootScreenshot();
    window->close();

    device->setSoftLayerScaling(false);
    // `u` still holds the loop's last time, 3.1, so this is the full-resolution version of the
    // frame now in `shot`. Scaling goes back on before the null check, as a failed assertion
    // leaves the test at once.
    const QImage frame = device->renderImage(QSize(g.width(), g.height()), u, PointerTrailBuffer{});
    device->setSoftLayerScaling(true);
    ASSERT_FALSE(frame.isNull());
    const QImage expected = test::laidOver(frame, before);
    dump(shot, "bezel-on-screen");
    dump(expected, "bezel-on-screen-expected");
    // Both pictures are brought to one 4-byte layout, so that equal byte positions mean equal
    // channels. They are opaque, which makes `litPixels` count the whole screen; whether the edge
    // is lit is therefore judged by the pixels changed since `before`.
    const Difference d =
        compare(expected.convertToFormat(QImage::Format_RGBA8888), shot.convertToFormat(QImage::Format_RGBA8888));
    EXPECT_LE(d.largest, 10) << "mean " << d.mean << ", share over 3: " << d.overThree;
    EXPECT_LE(d.mean, 0.25);
    EXPECT_LE(d.overThree, 0.002);
    EXPECT_GT(test::changedPixels(before, shot), g.width() * 100) << "the edge is lit";
}
