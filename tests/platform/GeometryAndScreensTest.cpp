#include "platform/Geometry.h"
#include "platform/Screens.h"
#include <gtest/gtest.h>

using namespace vo;

TEST(Geometry, FlipBetweenTopLeftAndBottomLeftCoordinates) {
    // A second screen above-right of a 1512 × 982 primary, as the window system reports it (y down).
    const QRectF topLeft(1512, -200, 1920, 1080);
    const QRectF bottomLeft = flipVertically(topLeft, 982);
    EXPECT_EQ(bottomLeft, QRectF(1512, 102, 1920, 1080));
    EXPECT_EQ(flipVertically(bottomLeft, 982), topLeft);
    // A window 100 points below the top of the primary screen, 300 high.
    EXPECT_EQ(flipVertically(QRectF(10, 100, 400, 300), 800), QRectF(10, 400, 400, 300));
    EXPECT_DOUBLE_EQ(maxY(QRectF(10, 400, 400, 300)), 700);
}

TEST(Geometry, PointerPixelsLandInsideTheWindowsThatCoverThem) {
    // A window at top-left (100, 50), 400 × 300 on an 800-high screen; the pointer on its first and last pixel
    // rows and columns is inside its flipped frame, one pixel beyond is outside.
    const QRectF window = flipVertically(QRectF(100, 50, 400, 300), 800);
    struct Case {
        QPointF pixel;
        bool inside;
    } cases[] = {
        {{100, 50}, true},   {{499, 349}, true},  {{300, 200}, true}, {{100, 49}, false},
        {{100, 350}, false}, {{500, 200}, false}, {{99, 200}, false},
    };
    auto contains = [](const QRectF& r, QPointF p) {
        return p.x() >= minX(r) && p.x() < maxX(r) && p.y() >= minY(r) && p.y() < maxY(r);
    };
    for (const auto& c : cases)
        EXPECT_EQ(contains(window, pointFromWindowSystem(c.pixel, 800)), c.inside) << c.pixel.x() << "," << c.pixel.y();
    EXPECT_EQ(pointFromWindowSystem(QPointF(0, 0), 800), QPointF(0, 799));
    EXPECT_EQ(pointFromWindowSystem(QPointF(10, 799), 800), QPointF(10, 0));
}

TEST(Screens, BuiltinOutputNames) {
    struct Case {
        const char* name;
        bool builtin;
    } cases[] = {
        {"eDP-1", true}, {"eDP1", true},    {"LVDS-1", true}, {"DSI-1", true}, {"HDMI-1", false},
        {"DP-2", false}, {"screen", false}, {"", false},      {"xedp", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isBuiltinOutputName(c.name), c.builtin) << c.name;
}

TEST(Screens, OffscreenPlatformListsItsScreenAtTheOrigin) {
    // The offscreen platform has one screen; the seam must report it with the primary first and a sane scale.
    auto screens = ScreenSource::system().screens();
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.front().frame.topLeft(), QPointF(0, 0));
    EXPECT_GE(screens.front().backingScaleFactor, 1.0);
    ASSERT_TRUE(ScreenSource::system().mainScreen().has_value());
    EXPECT_EQ(ScreenSource::system().mainScreen()->identity, screens.front().identity);
    EXPECT_DOUBLE_EQ(screens.front().maximumPotentialEDR, 1.0);
    EXPECT_FALSE(screens.front().auxiliaryTopLeftArea.has_value());
}
