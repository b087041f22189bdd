// What an overlay window shows after frames that sent only what changed, and after the window was kept (mapped,
// showing nothing) between glows: on the root window (through the compositor) it must look like the last frame
// drawn whole, laid over the desktop.
#include "DesktopShots.h"
#include "PictureDifference.h"
#include "ReadyGlDevice.h"
#include "engine/render/GlOverlayWindow.h"
#include "engine/PointerPathHistory.h"
#include "engine/render/PointerTrail.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QScreen>
#include <gtest/gtest.h>
#include <string>

using namespace vo;
using namespace vo::AuraLayout;

namespace {

constexpr int kFormat = GlBorderAura::formatRGBA8;

Uniforms baseUniforms(QSize px, float notchScale, float time) {
    Uniforms u;
    u.resolution[0] = float(px.width());
    u.resolution[1] = float(px.height());
    u.time = time;
    u.duration = -1;
    u.colorCount = 3;
    u.edrHeadroom = 1;
    u.motionStyle = 0;
    u.greenlightTime = -1;
    u.notchScale = notchScale;
    const Float4 palette[3] = {{1.0f, 0.416f, 0.0f, 1}, {0.239f, 0.647f, 1.0f, 1}, {0.969f, 0.906f, 0.2f, 1}};
    for (int i = 0; i < 8; ++i) u.colors[size_t(i)] = palette[i % 3];
    return u;
}

// The pointer ribbon's values for the path's current state, as the renderer fills them (backing scale 1).
void placeRibbon(Uniforms& u, PointerTrailBuffer& trail, const PointerPathHistory& path, const QRectF& screen) {
    const QPointF tip = path.smoothedCursor, tail = path.oldestActivePoint();
    const double cx = screen.center().x(), cy = screen.center().y();
    u.notchRect = {float(tip.x() - cx), float(tip.y() - cy), float(tail.x() - cx), float(tail.y() - cy)};
    trail = pointerTrailBuffer(path, screen);
}

struct Overlay {
    std::shared_ptr<GlDevice> device;
    std::shared_ptr<OverlayWindow> window;
};

Overlay showOverlay(const std::shared_ptr<GlDevice>& device, const char* title) {
    GlOverlayWindowFactory factory(device);
    Overlay o{device, factory.makeWindow(test::fullScreenOverlay(title))};
    if (o.window) test::waitUntil([&] { return o.window->isExposed(); });
    return o;
}

// The screenshot matches the frame drawn whole over the desktop as it was before.
void expectShows(const QImage& shot, const QImage& before, const QImage& frame, const std::string& name) {
    const QImage expected = test::laidOver(frame, before);
    test::dump(shot, name);
    test::dump(expected, name + "-expected");
    const test::Difference d =
        test::compare(expected.convertToFormat(QImage::Format_RGBA8888), shot.convertToFormat(QImage::Format_RGBA8888));
    EXPECT_LE(d.largest, 10) << "mean " << d.mean << ", share over 3: " << d.overThree;
    EXPECT_LE(d.mean, 0.25);
    EXPECT_LE(d.overThree, 0.002);
}

} // namespace

// The ribbon follows the pointer along a path, then the pointer jumps far away: each frame clears and sends only
// the pixels the last frame lit and its own, and nothing of the path it left behind stays on screen.
TEST(OverlayPresent, PointerRibbonSentPieceByPieceLooksLikeItsWholeFrame) {
    if (!test::fixtureComposites()) GTEST_SKIP() << "the overlay's transparency needs the fixture's compositor";
    auto device = test::readyGlDevice();
    ASSERT_TRUE(device);
    Overlay o = showOverlay(device, "vivad-ozuv:pointer:test");
    ASSERT_TRUE(o.window && o.window->isExposed());
    const QSize px = o.window->drawableSizePx().toSize();
    const QRectF screen(0, 0, px.width(), px.height());

    PointerTrailBuffer trail;
    Uniforms u = baseUniforms(px, -1.0f, 0.0f); // transparent: the desktop as it looks under the overlay
    o.window->setAlpha(1.0);
    ASSERT_TRUE(device->drawFrame(*o.window, kFormat, u, trail));
    test::spinFor(300);
    const QImage before = test::rootScreenshot();

    // Points have their origin at the bottom left.
    PointerPathHistory path(QPointF(200, 300));
    float t = 1.0f;
    for (int x = 200; x <= 520; x += 16, t += 1.0f / 60) {
        path.update(QPointF(x, 300 + (x - 200) / 4), 1.0 / 60);
        u.time = t;
        placeRibbon(u, trail, path, screen);
        ASSERT_TRUE(device->drawFrame(*o.window, kFormat, u, trail));
        test::spinFor(16);
    }
    path.reset(QPointF(1000, 600));
    for (int k = 0; k < 3; ++k, t += 1.0f / 60) {
        path.update(QPointF(1000, 600), 1.0 / 60);
        u.time = t;
        placeRibbon(u, trail, path, screen);
        ASSERT_TRUE(device->drawFrame(*o.window, kFormat, u, trail));
        test::spinFor(16);
    }
    test::spinFor(300);
    const QImage shot = test::rootScreenshot();
    o.window->close();

    const QImage frame = device->renderImage(px, u, trail);
    ASSERT_FALSE(frame.isNull());
    expectShows(shot, before, frame, "pointer-on-screen");
    const QRect atTip(1000 - 4, px.height() - 600 - 4, 8, 8); // top-left coordinates
    EXPECT_GT(test::changedPixels(before.copy(atTip), shot.copy(atTip)), 10) << "lit at the pointer";
    const QRect leftBehind(200, px.height() - 380, 330, 90);
    EXPECT_EQ(test::changedPixels(before.copy(leftBehind), shot.copy(leftBehind)), 0) << "the old path is gone";
}

// A glow's window stays mapped when the glow ends, showing nothing, and the next glow of the same kind draws into
// it at once: the same window, whose first picture is the new glow's frame, with nothing of the last glow's.
TEST(OverlayPresent, AWindowKeptBetweenGlowsShowsOnlyTheNextGlow) {
    if (!test::fixtureComposites()) GTEST_SKIP() << "the overlay's transparency needs the fixture's compositor";
    auto device = test::readyGlDevice();
    ASSERT_TRUE(device);
    test::spinFor(300);
    const QImage before = test::rootScreenshot();

    Overlay first = showOverlay(device, "vivad-ozuv:bezel:first");
    ASSERT_TRUE(first.window && first.window->isExposed());
    const QSize px = first.window->drawableSizePx().toSize();
    first.window->setAlpha(1.0);
    Uniforms u = baseUniforms(px, 0.0f, 2.5f);
    u.motionStyle = 2; // a look the next glow's does not share
    ASSERT_TRUE(device->drawFrame(*first.window, kFormat, u, {}));
    test::spinFor(100);
    const std::uint64_t number = first.window->number();
    first.window->close();
    test::spinFor(300);
    EXPECT_EQ(test::changedPixels(before, test::rootScreenshot()), 0) << "nothing shows between glows";

    // No wait for the X server to map it: drawable the moment it is made.
    GlOverlayWindowFactory factory(device);
    Overlay next{device, factory.makeWindow(test::fullScreenOverlay("vivad-ozuv:bezel:next"))};
    ASSERT_TRUE(next.window);
    EXPECT_TRUE(next.window->isExposed()) << "the kept window is still mapped";
    EXPECT_EQ(next.window->number(), number) << "the window was kept";
    EXPECT_EQ(next.window->title(), "vivad-ozuv:bezel:next");
    next.window->setAlpha(1.0);
    u = baseUniforms(px, 0.0f, 1.5f);
    for (float t : {1.4f, 1.45f, 1.5f}) {
        u.time = t;
        ASSERT_TRUE(device->drawFrame(*next.window, kFormat, u, {}));
        test::spinFor(50);
    }
    test::spinFor(300);
    const QImage shot = test::rootScreenshot();
    next.window->close();

    device->setSoftLayerScaling(false);
    const QImage frame = device->renderImage(px, u, PointerTrailBuffer{});
    device->setSoftLayerScaling(true);
    ASSERT_FALSE(frame.isNull());
    expectShows(shot, before, frame, "kept-window-on-screen");
}

// A new device makes no context for the first window it draws: that window is drawn with the device's own, and
// every other window with one of its own.
TEST(OverlayPresent, TheFirstWindowDrawnIsDrawnWithTheDevicesOwnContext) {
    std::weak_ptr<GlDevice> earlier = GlDevice::shared();
    GlDevice::releaseShared();
    if (!earlier.expired()) GTEST_SKIP() << "an earlier device is still held";
    auto device = test::readyGlDevice();
    ASSERT_TRUE(device);
    Uniforms values;
    auto contextDrawing = [&](OverlayWindow& window) -> QOpenGLContext* {
        return device->drawFrame(window, kFormat, values, {}) ? QOpenGLContext::currentContext() : nullptr;
    };
    Overlay first = showOverlay(device, "vivad-ozuv:bezel:lent");
    Overlay second = showOverlay(device, "vivad-ozuv:bezel:own");
    ASSERT_TRUE(first.window && second.window);
    values = baseUniforms(first.window->drawableSizePx().toSize(), 0.0f, 1.4f);
    EXPECT_EQ(contextDrawing(*first.window), device->context());
    QOpenGLContext* own = contextDrawing(*second.window);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, device->context());
    EXPECT_EQ(own->shareGroup(), device->context()->shareGroup());
    // Drawn in turn, each stays with its own.
    EXPECT_EQ(contextDrawing(*first.window), device->context());
    EXPECT_EQ(contextDrawing(*second.window), own);

    // The first window is kept for a later glow and shown again: it is still drawn with the device's context.
    first.window.reset();
    Overlay again = showOverlay(device, "vivad-ozuv:bezel:again");
    ASSERT_TRUE(again.window);
    EXPECT_EQ(contextDrawing(*again.window), device->context());
    EXPECT_EQ(contextDrawing(*second.window), own);
}

// A glow with the screen edge and the pointer ribbon draws their two windows in turn, every frame. Each window
// keeps a context of its own in the device's share group (one context moved from window to window made the
// software renderer set up each window's buffers again, every frame), draws with the shared programs and
// buffers, and both pictures are on screen.
TEST(OverlayPresent, TwoWindowsDrawnInTurnEachKeepTheirOwnContext) {
    if (!test::fixtureComposites()) GTEST_SKIP() << "the overlay's transparency needs the fixture's compositor";
    auto device = test::readyGlDevice();
    ASSERT_TRUE(device);
    const QImage before = test::settledScreenshot();

    Overlay edge = showOverlay(device, "vivad-ozuv:bezel:turns");
    Overlay ribbon = showOverlay(device, "vivad-ozuv:pointer:turns");
    ASSERT_TRUE(edge.window && edge.window->isExposed() && ribbon.window && ribbon.window->isExposed());
    const QSize px = edge.window->drawableSizePx().toSize();
    const QRectF screen(0, 0, px.width(), px.height());
    edge.window->setAlpha(1.0);
    ribbon.window->setAlpha(1.0);

    Uniforms edgeValues = baseUniforms(px, 0.0f, 1.4f);
    Uniforms ribbonValues = baseUniforms(px, -1.0f, 1.0f);
    PointerTrailBuffer trail;
    // Far from the edge's band: the two pictures do not overlap, whichever window is above.
    const QPointF centre(px.width() / 2.0, px.height() / 2.0);
    PointerPathHistory path(centre);
    QOpenGLContext* edgeContext = nullptr;
    QOpenGLContext* ribbonContext = nullptr;
    for (int k = 0; k < 6; ++k) {
        edgeValues.time = 1.4f + 0.02f * float(k);
        ASSERT_TRUE(device->drawFrame(*edge.window, kFormat, edgeValues, {}));
        if (k == 0) edgeContext = QOpenGLContext::currentContext();
        EXPECT_EQ(QOpenGLContext::currentContext(), edgeContext) << "frame " << k;

        path.update(centre + QPointF(12.0 * k, 4.0 * k), 1.0 / 60);
        ribbonValues.time = 1.0f + float(k) / 60;
        placeRibbon(ribbonValues, trail, path, screen);
        ASSERT_TRUE(device->drawFrame(*ribbon.window, kFormat, ribbonValues, trail));
        if (k == 0) ribbonContext = QOpenGLContext::currentContext();
        EXPECT_EQ(QOpenGLContext::currentContext(), ribbonContext) << "frame " << k;
        test::spinFor(16);
    }
    ASSERT_TRUE(edgeContext && ribbonContext);
    EXPECT_NE(edgeContext, ribbonContext);
    EXPECT_EQ(edgeContext->shareGroup(), device->context()->shareGroup());
    EXPECT_EQ(ribbonContext->shareGroup(), device->context()->shareGroup());

    const QImage shot = test::settledScreenshot();
    edge.window->close();
    ribbon.window->close();

    device->setSoftLayerScaling(false);
    const QImage edgeFrame = device->renderImage(px, edgeValues, PointerTrailBuffer{});
    device->setSoftLayerScaling(true);
    const QImage ribbonFrame = device->renderImage(px, ribbonValues, trail);
    ASSERT_FALSE(edgeFrame.isNull() || ribbonFrame.isNull());
    expectShows(shot, test::laidOver(edgeFrame, before), ribbonFrame, "edge-and-ribbon-on-screen");
    // Neither picture is empty, and the ribbon's lit pixels are on screen.
    int ribbonLit = 0, ribbonShown = 0;
    for (int y = 0; y < ribbonFrame.height(); ++y)
        for (int x = 0; x < ribbonFrame.width(); ++x)
            if (qAlpha(ribbonFrame.pixel(x, y)) > 128) {
                ++ribbonLit;
                ribbonShown += before.pixel(x, y) != shot.pixel(x, y);
            }
    EXPECT_GT(ribbonLit, 20);
    EXPECT_GT(ribbonShown, ribbonLit / 2);
    EXPECT_GT(test::changedPixels(before, test::laidOver(edgeFrame, before)), px.width() * 4) << "the edge is lit";
}
