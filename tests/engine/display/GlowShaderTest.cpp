// The glow program on real OpenGL (Mesa llvmpipe under Xvfb): it compiles, its blocks have exactly the CPU
// layout, and each kind of surface lights the pixels it must and leaves the others clear, for every motion style.
#include "engine/render/GlDrawAreas.h"
#include "ReadyGlDevice.h"
#include "../RenderFakes.h"

#include <QColor>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using namespace vo;
using namespace vo::AuraLayout;

namespace {

std::shared_ptr<GlDevice> readyDevice() { return test::readyGlDevice(); }

Uniforms baseUniforms(int w, int h, int style, float time, float duration) {
    Uniforms u;
    u.resolution[0] = float(w);
    u.resolution[1] = float(h);
    u.time = time;
    u.duration = duration;
    u.colorCount = 3;
    u.edrHeadroom = 1;
    u.motionStyle = style;
    u.greenlightTime = -1;
    const Float4 palette[3] = {{1.0f, 0.25f, 0.1f, 1}, {0.2f, 0.6f, 1.0f, 1}, {0.9f, 0.9f, 0.2f, 1}};
    for (int i = 0; i < 8; ++i) u.colors[size_t(i)] = palette[i % 3];
    return u;
}

// Premultiplied alpha of the pixel at (x, y), y counted from the top of the drawable.
int alphaAt(const QImage& img, int x, int yFromTop) { return qAlpha(img.pixel(x, yFromTop)); }

int maxAlphaIn(const QImage& img, QRect r) {
    int m = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) m = std::max(m, alphaAt(img, x, y));
    return m;
}

// Set VO_RENDER_DUMP to a folder to keep the rendered frames as PNG files for a look by eye.
void dump(const QImage& img, const std::string& name) {
    if (const char* dir = std::getenv("VO_RENDER_DUMP"))
        img.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

const char* styleName(int style) {
    static const char* names[] = {"completion", "approval", "error", "greenlight"};
    return names[style];
}

} // namespace

TEST(GlowShader, CompilesAndItsBlocksMatchTheCpuLayout) {
    auto device = readyDevice();
    ASSERT_TRUE(device);
    EXPECT_EQ(device->uniformBlockSize("Uniforms"), 192);
    EXPECT_EQ(device->uniformBlockSize("PointerTrail"), 416);
    struct Member {
        const char* name;
        int offset;
    };
    const Member members[] = {
        {"Uniforms.resolution", 0},      {"Uniforms.time", 8},
        {"Uniforms.duration", 12},       {"Uniforms.colorCount", 16},
        {"Uniforms.reduceMotion", 20},   {"Uniforms.edrHeadroom", 24},
        {"Uniforms.cornerRadius", 28},   {"Uniforms.notchRect", 32},
        {"Uniforms.motionStyle", 48},    {"Uniforms.lightMode", 52},
        {"Uniforms.greenlightTime", 56}, {"Uniforms.notchScale", 60},
        {"Uniforms.colors[0]", 64},      {"PointerTrail.count", 0},
        {"PointerTrail.maxAge", 4},      {"PointerTrail.restAmount", 8},
        {"PointerTrail.speedNorm", 12},  {"PointerTrail.boundsMin", 16},
        {"PointerTrail.boundsMax", 24},  {"PointerTrail.points[0]", 32},
    };
    for (const auto& m : members) EXPECT_EQ(device->uniformOffset(m.name), m.offset) << m.name;
}

TEST(GlowShader, ExtendedRangeProgramIsNotAvailable) {
    auto device = readyDevice();
    ASSERT_TRUE(device);
    auto error = device->linkProgram(GlBorderAura::formatRGBA16F);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("not available"), std::string::npos);
}

TEST(GlowShader, BezelLightsTheEdgeAndLeavesTheCentreClear) {
    auto device = readyDevice();
    ASSERT_TRUE(device);
    const int W = 320, H = 200;
    for (int style = 0; style < 4; ++style) {
        for (float progress : {0.3f, 0.5f, 0.6f}) {
            SCOPED_TRACE(std::string(styleName(style)) + " at " + std::to_string(progress));
            Uniforms u = baseUniforms(W, H, style, progress * 2.0f, 2.0f);
            const QImage img = device->renderImage(QSize(W, H), u, PointerTrailBuffer{});
            ASSERT_FALSE(img.isNull());
            dump(img, std::string("bezel-") + styleName(style) + "-" + std::to_string(int(progress * 10)));
            EXPECT_GT(maxAlphaIn(img, QRect(0, H / 2 - 5, 3, 10)), 40) << "left edge";
            EXPECT_GT(maxAlphaIn(img, QRect(W - 3, H / 2 - 5, 3, 10)), 40) << "right edge";
            EXPECT_GT(maxAlphaIn(img, QRect(W / 2 - 5, 0, 10, 3)), 40) << "top edge";
            EXPECT_GT(maxAlphaIn(img, QRect(W / 2 - 5, H - 3, 10, 3)), 40) << "bottom edge";
            EXPECT_EQ(maxAlphaIn(img, QRect(W / 2 - 60, H / 2 - 40, 120, 80)), 0) << "centre";
        }
    }
}

TEST(GlowShader, TimedBezelIsDarkAtStartAndEnd) {
    auto device = readyDevice();
    ASSERT_TRUE(device);
    const int W = 160, H = 100;
    for (int style = 0; style < 3; ++style) {
        for (float t : {0.0f, 2.0f}) {
            Uniforms u = baseUniforms(W, H, style, t, 2.0f);
            const QImage img = device->renderImage(QSize(W, H), u, PointerTrailBuffer{});
            EXPECT_EQ(maxAlphaIn(img, img.rect()), 0) << styleName(style) << " t=" << t;
        }
    }
}

TEST(GlowShader, WindowAlphaScalesTheOutput) {
    auto device = readyDevice();
    ASSERT_TRUE(device);
    Uniforms u = baseUniforms(160, 100, 0, 1.0f, 2.0f);
    EXPECT_EQ(maxAlphaIn(device->renderImage(QSize(160, 100), u, PointerTrailBuffer{}, 0.0f), QRect(0, 0, 160, 100)),
              0);
    const int full =
        maxAlphaIn(device->renderImage(QSize(160, 100), u, PointerTrailBuffer{}, 1.0f), QRect(0, 0, 160, 100));
    const int half =
        maxAlphaIn(device->renderImage(QSize(160, 100), u, PointerTrailBuffer{}, 0.5f), QRect(0, 0, 160, 100));
    EXPECT_GT(full, 100);
    EXPECT_NEAR(half, full / 2.0, 2.0);
}

// A notch overlay of a synthetic notched screen at scale 2: a 200 × 32-point housing centred in a 320 × 92-point
// overlay flush with the top (the 60-point margin).
TEST(GlowShader, NotchHaloHugsTheHousing) {
    auto device = readyDevice();
    ASSERT_TRUE(device);
    const int W = 640, H = 184; // pixels
    for (int style = 0; style < 4; ++style) {
        for (float t : {0.8f, 1.0f, 1.4f}) {
            SCOPED_TRACE(std::string(styleName(style)) + " at t=" + std::to_string(t));
            Uniforms u = baseUniforms(W, H, style, t, 2.0f);
            u.notchScale = 2.0f;
            u.notchRect = {0, 400, 64, 20};
            const QImage img = device->renderImage(QSize(W, H), u, PointerTrailBuffer{});
            ASSERT_FALSE(img.isNull());
            dump(img, std::string("notch-") + styleName(style) + "-" + std::to_string(int(t * 10)));
            EXPECT_GT(maxAlphaIn(img, QRect(W / 2 - 4, 66, 8, 6)), 60) << "under the housing";
            EXPECT_GT(maxAlphaIn(img, QRect(W / 2 - 200 - 8, 10, 6, 20)), 30) << "beside the housing's left wall";
            EXPECT_EQ(maxAlphaIn(img, QRect(W / 2 - 100, 10, 200, 40)), 0) << "inside the housing";
            EXPECT_EQ(maxAlphaIn(img, QRect(W - 12, 0, 12, 20)), 0) << "past the ear clamp";
            EXPECT_EQ(maxAlphaIn(img, QRect(0, H - 1, W, 1)), 0) << "bottom edge of the overlay";
        }
    }
}

namespace {

// A pointer that moved 100 points to the right along y = 0 and now sits at the screen centre.
PointerTrailBuffer movingTrail() {
    PointerTrailBuffer tr;
    tr.count = 11;
    tr.restAmount = 0;
    tr.speedNorm = 0.5f;
    for (int k = 0; k < tr.count; ++k) tr.setPoint(k, {-10.0f * k, 0, 0.012f * k, 1.15f});
    tr.boundsMin[0] = -100 - 56;
    tr.boundsMin[1] = -56;
    tr.boundsMax[0] = 56;
    tr.boundsMax[1] = 56;
    return tr;
}

// A pointer that has not moved: one point at the screen centre.
PointerTrailBuffer restingTrail() {
    PointerTrailBuffer rest;
    rest.count = 1;
    rest.restAmount = 1;
    rest.setPoint(0, {0, 0, 0, 1});
    rest.boundsMin[0] = rest.boundsMin[1] = -56;
    rest.boundsMax[0] = rest.boundsMax[1] = 56;
    return rest;
}

} // namespace

TEST(GlowShader, PointerRibbonFollowsTheTrail) {
    auto device = readyDevice();
    ASSERT_TRUE(device);
    const int W = 400, H = 240, cx = W / 2, cy = H / 2;
    const PointerTrailBuffer tr = movingTrail();
    for (int style = 0; style < 4; ++style) {
        for (float progress : {0.3f, 0.5f, 0.6f}) {
            SCOPED_TRACE(std::string(styleName(style)) + " at " + std::to_string(progress));
            Uniforms u = baseUniforms(W, H, style, progress * 2.0f, 2.0f);
            u.notchScale = -1.0f;
            const QImage img = device->renderImage(QSize(W, H), u, tr);
            ASSERT_FALSE(img.isNull());
            dump(img, std::string("pointer-") + styleName(style) + "-" + std::to_string(int(progress * 10)));
            EXPECT_GT(maxAlphaIn(img, QRect(cx - 32, cy - 1, 4, 3)), 60) << "on the path";
            EXPECT_GT(maxAlphaIn(img, QRect(cx - 2, cy - 1, 4, 3)), 60) << "at the tip";
            EXPECT_LE(maxAlphaIn(img, QRect(cx - 20, cy - 50, 10, 4)), 8)
                << "beside the path (only the aura's faint tail)";
            EXPECT_EQ(maxAlphaIn(img, QRect(cx + 60, cy - 10, 40, 20)), 0) << "ahead of the tip";
            EXPECT_EQ(maxAlphaIn(img, QRect(0, 0, W, 40)), 0) << "outside the trail's box";
        }
    }
}

TEST(GlowShader, PointerRibbonAwayFromTheCentreAtDoubleScale) {
    // The trail's box lies in one quadrant and the pixels are twice the points: the ribbon is drawn where its
    // points are, and nothing at the mirrored place.
    auto device = readyDevice();
    ASSERT_TRUE(device);
    const int W = 400, H = 300;
    PointerTrailBuffer tr = movingTrail();
    for (int k = 0; k < tr.count; ++k) tr.setPoint(k, {40.0f - 10.0f * k, 40, 0.012f * k, 1.15f});
    for (int a = 0; a < 2; ++a) {
        tr.boundsMin[a] += 40;
        tr.boundsMax[a] += 40;
    }
    Uniforms u = baseUniforms(W, H, 0, 1.0f, 2.0f);
    u.notchScale = -2.0f;
    const QImage img = device->renderImage(QSize(W, H), u, tr);
    ASSERT_FALSE(img.isNull());
    // Point (x, y) is at pixel (W/2 + 2x, H/2 + 2y) from the bottom; image rows count from the top.
    const int tipX = W / 2 + 80, row = H - 1 - (H / 2 + 80);
    EXPECT_GT(maxAlphaIn(img, QRect(tipX - 3, row - 2, 6, 5)), 60) << "at the tip";
    EXPECT_GT(maxAlphaIn(img, QRect(tipX - 63, row - 2, 6, 5)), 60) << "on the path";
    EXPECT_EQ(maxAlphaIn(img, QRect(tipX - 70, H - 1 - row - 10, 80, 20)), 0) << "mirrored place";
}

TEST(GlowShader, PointerAtRestShowsOnlyTheEmberAndAnEmptyTrailNothing) {
    auto device = readyDevice();
    ASSERT_TRUE(device);
    const int W = 200, H = 200, cx = W / 2, cy = H / 2;
    const PointerTrailBuffer rest = restingTrail();
    Uniforms u = baseUniforms(W, H, 0, 1.0f, 2.0f);
    u.notchScale = -1.0f;
    const QImage ember = device->renderImage(QSize(W, H), u, rest);
    EXPECT_GT(alphaAt(ember, cx, cy), 60);
    EXPECT_EQ(maxAlphaIn(ember, QRect(cx + 36, cy - 2, 10, 4)), 0);

    PointerTrailBuffer empty; // count 0: an empty pointer history draws nothing
    empty.boundsMin[0] = empty.boundsMin[1] = -500;
    empty.boundsMax[0] = empty.boundsMax[1] = 500;
    EXPECT_EQ(maxAlphaIn(device->renderImage(QSize(W, H), u, empty), QRect(0, 0, W, H)), 0);
}

TEST(GlowShader, PointerAtRestIsDrawnWholeInItsSmallerArea) {
    // A single node is drawn only within the ember's reach; the same resting pointer given as two nodes at one
    // place (no ribbon either, but drawn over the trail's whole box) must look exactly the same, at every scale.
    auto device = readyDevice();
    ASSERT_TRUE(device);
    const int W = 300, H = 240;
    for (float scale : {1.0f, 2.0f}) {
        for (int style = 0; style < 4; ++style) {
            SCOPED_TRACE(std::string(styleName(style)) + " at scale " + std::to_string(scale));
            Uniforms u = baseUniforms(W, H, style, 1.3f, -1.0f);
            u.notchScale = -scale;
            PointerTrailBuffer one = restingTrail();
            one.setPoint(0, {10, -8, 0, 1});
            for (int a = 0; a < 2; ++a) {
                one.boundsMin[a] += a == 0 ? 10.0f : -8.0f;
                one.boundsMax[a] += a == 0 ? 10.0f : -8.0f;
            }
            PointerTrailBuffer two = one;
            two.count = 2;
            two.setPoint(1, {10, -8, 0.2f, 1});
            const QRect small = gldraw::pointerArea(QSize(W, H), u, one),
                        whole = gldraw::pointerArea(QSize(W, H), u, two);
            EXPECT_LT(small.width() * small.height(), whole.width() * whole.height() / 2);
            const QImage a = device->renderImage(QSize(W, H), u, one), b = device->renderImage(QSize(W, H), u, two);
            ASSERT_FALSE(a.isNull());
            dump(a, std::string("pointer-rest-") + styleName(style) + "-" + std::to_string(int(scale)));
            EXPECT_GT(maxAlphaIn(a, QRect(0, 0, W, H)), 60);
            EXPECT_TRUE(a == b) << "the ember is cut off by its area";
        }
    }
}

TEST(GlowShader, WindowHaloLiesInsideTheWindowEdge) {
    auto device = readyDevice();
    ASSERT_TRUE(device);
    const int W = 400, H = 300, cx = W / 2, cy = H / 2;
    for (int style = 0; style < 4; ++style) {
        for (float progress : {0.3f, 0.5f, 0.6f}) {
            SCOPED_TRACE(std::string(styleName(style)) + " at " + std::to_string(progress));
            Uniforms u = baseUniforms(W, H, style, progress * 2.0f, 2.0f);
            u.notchScale = windowNotchScale(1);
            u.cornerRadius = 12;
            u.notchRect = {0, 0, 100, 60}; // a 200 × 120 window at the centre
            const QImage img = device->renderImage(QSize(W, H), u, PointerTrailBuffer{});
            ASSERT_FALSE(img.isNull());
            dump(img, std::string("window-") + styleName(style) + "-" + std::to_string(int(progress * 10)));
            EXPECT_GT(maxAlphaIn(img, QRect(cx - 100, cy - 2, 3, 4)), 40) << "left edge, inside";
            EXPECT_GT(maxAlphaIn(img, QRect(cx + 97, cy - 2, 3, 4)), 40) << "right edge, inside";
            EXPECT_GT(maxAlphaIn(img, QRect(cx - 2, cy - 60, 4, 3)), 40) << "top edge, inside";
            EXPECT_EQ(maxAlphaIn(img, QRect(cx - 40, cy - 20, 80, 40)), 0) << "window centre";
            EXPECT_EQ(maxAlphaIn(img, QRect(cx - 110, cy - 2, 6, 4)), 0) << "outside the window";
            EXPECT_EQ(maxAlphaIn(img, QRect(0, 0, W, 40)), 0) << "far from the window";
        }
    }
}

TEST(GlowShader, WindowHaloWithoutAWindowOrFadedDrawsLess) {
    auto device = readyDevice();
    ASSERT_TRUE(device);
    const int W = 400, H = 300;
    Uniforms u = baseUniforms(W, H, 0, 1.0f, 2.0f);
    u.notchScale = windowNotchScale(1);
    u.cornerRadius = 12;
    u.notchRect = {0, 0, 1, 60};
    EXPECT_EQ(maxAlphaIn(device->renderImage(QSize(W, H), u, {}), QRect(0, 0, W, H)), 0) << "no window here";

    u.notchRect = {0, 0, 100, 60};
    // A pixel of the aura inside the window's left edge, below the alpha cap, so the fade shows in proportion.
    const int x = W / 2 - 100 + 5, y = H / 2;
    const int full = alphaAt(device->renderImage(QSize(W, H), u, {}), x, y);
    u.edrHeadroom = windowHaloHeadroomCode(0.5f, 1.0f);
    const int half = alphaAt(device->renderImage(QSize(W, H), u, {}), x, y);
    EXPECT_GT(full, 15);
    EXPECT_LT(full, 225);
    EXPECT_NEAR(half, full / 2.0, 2.0);
}

TEST(GlowShader, ReducedMotionAndLightModeStayWithinTheirCaps) {
    auto device = readyDevice();
    ASSERT_TRUE(device);
    const int W = 200, H = 120;
    for (int light = 0; light < 2; ++light) {
        Uniforms u = baseUniforms(W, H, 1, 0.48f, 2.0f); // the approval pulse peaks at progress 0.24
        u.lightMode = light;
        u.reduceMotion = 1;
        const int a = maxAlphaIn(device->renderImage(QSize(W, H), u, {}), QRect(0, 0, W, H));
        EXPECT_GT(a, 40);
        EXPECT_LE(a, int(std::ceil(0.90 * 255)));
        // Held: the still ribbon with reduced motion never moves: two moments give the same picture once faded in.
        u.duration = -1;
        u.time = 5.0f;
        const QImage first = device->renderImage(QSize(W, H), u, {});
        u.time = 6.3f;
        EXPECT_EQ(first, device->renderImage(QSize(W, H), u, {})) << "light=" << light;
    }
}

// From a synthetic notched screen through the item builders to pixels: the notch overlay's item values drive the
// shader so that the halo sits around the housing of that screen.
TEST(GlowShader, NotchItemOfASyntheticNotchedScreenRendersAroundItsHousing) {
    auto device = readyDevice();
    ASSERT_TRUE(device);
    vo::test::FakeDesktop d;
    d.screens.list = {FakeScreenSource::notchedScreen(1, QRectF(0, 0, 1512, 982), 2, 204, 32)};
    RenderServices services = d.services();
    services.makeDevice = [device]() -> std::shared_ptr<GlBorderAura::GpuDevice> { return device; };
    auto env = GlBorderAura::makeEnvironment({RGB::clamped(1, 0.3, 0.1), RGB::clamped(0.2, 0.6, 1)},
                                             vo::test::FakeDesktop::options(), services);
    ASSERT_TRUE(env);
    auto items = GlBorderAura::makeItems(*env, DisplayTarget::main, AuraShape::notch, std::nullopt, std::nullopt);
    ASSERT_EQ(items.size(), 1u);
    const auto& item = items[0];
    ASSERT_EQ(item.mode(), UniformMode::notch);
    const QSizeF px = item.window->drawableSizePx();
    ASSERT_EQ(px, QSizeF(648, 184)) << "324 × 92 points at scale 2";
    GlBorderAura::FrameContext ctx{device, 0, 2.0f, false, false, AuraMotionStyle::approval, [&](float) {
                                       return GlBorderAura::palette({RGB::clamped(1, 0.3, 0.1)});
                                   }};
    const auto u = GlBorderAura::frameUniforms(item, ctx, 1.0, ctx.palette(0), px, -1);
    const QImage img = device->renderImage(px.toSize(), u, item.pointerTrail);
    dump(img, "notch-item");
    const int W = img.width();
    EXPECT_GT(maxAlphaIn(img, QRect(W / 2 - 4, 66, 8, 6)), 60) << "under the housing";
    EXPECT_EQ(maxAlphaIn(img, QRect(W / 2 - 100, 10, 200, 40)), 0) << "inside the housing";
}

// A frame the renderer clears instead of drawing (a glow's first instant) is one the program would have left
// fully transparent, for every kind of surface, style, timing and switch it is claimed for.
TEST(GlowShader, FramesClearedInsteadOfDrawnAreTheProgramsOwnTransparentOnes) {
    auto device = readyDevice();
    ASSERT_TRUE(device);
    const int W = 400, H = 240;
    const PointerTrailBuffer rest = restingTrail();
    struct Kind {
        const char* name;
        float notchScale;
        Float4 vector;
        PointerTrailBuffer trail;
    };
    const Kind kinds[] = {{"notch", 2.0f, {0, 200, 64, 20}, {}},
                          {"bezel", 0.0f, {}, {}},
                          {"pointer moving", -1.0f, {}, movingTrail()},
                          {"pointer at rest", -1.0f, {}, rest},
                          {"window", windowNotchScale(1), {0, 0, 100, 60}, {}}};
    int claimed = 0;
    for (const Kind& kind : kinds)
        for (int style = 0; style < 4; ++style)
            for (float duration : {2.0f, -1.0f})
                for (int switches = 0; switches < 4; ++switches) {
                    Uniforms u = baseUniforms(W, H, style, 0.0f, duration);
                    u.notchScale = kind.notchScale;
                    u.notchRect = kind.vector;
                    u.cornerRadius = 12;
                    u.reduceMotion = switches & 1;
                    u.lightMode = (switches >> 1) & 1;
                    if (!GlDevice::isClearFrame(u)) continue;
                    ++claimed;
                    const QImage img = device->renderImage(QSize(W, H), u, kind.trail);
                    ASSERT_FALSE(img.isNull());
                    EXPECT_EQ(maxAlphaIn(img, img.rect()), 0) << kind.name << ", " << styleName(style) << ", duration "
                                                              << duration << ", switches " << switches;
                }
    // The screen edge, the ribbon and the halo in the three signal styles, timed and held, with every switch.
    EXPECT_EQ(claimed, 4 * 3 * 2 * 4);
    Uniforms later = baseUniforms(W, H, 0, 0.02f, 2.0f);
    EXPECT_FALSE(GlDevice::isClearFrame(later)) << "only the first instant";
}
