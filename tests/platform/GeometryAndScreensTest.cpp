#include "platform/Geometry.h"
#include "platform/Screens.h"
#include <gtest/gtest.h>

using namespace vo;

TEST(Geometry, FlipBetweenTopLeftAndBottomLeftCoordinates) {
    // A second screen above-right of a 1512 × 982 primary, as the window system reports it (y down).
    const Rect topLeft{1512, -200, 1920, 1080};
    const Rect bottomLeft = flipVertically(topLeft, 982);
    EXPECT_EQ(bottomLeft, (Rect{1512, 102, 1920, 1080}));
    EXPECT_EQ(flipVertically(bottomLeft, 982), topLeft);
    // The primary screen itself maps onto itself.
    EXPECT_EQ(flipVertically(Rect{0, 0, 1512, 982}, 982), (Rect{0, 0, 1512, 982}));
}

TEST(Geometry, ContainsIsHalfOpenAndIntersectionOfDisjointIsEmpty) {
    const Rect r{0, 0, 100, 50};
    EXPECT_TRUE(r.contains({0, 0}));
    EXPECT_TRUE(r.contains({99.9, 49.9}));
    EXPECT_FALSE(r.contains({100, 10}));
    EXPECT_FALSE(r.contains({10, 50}));
    EXPECT_TRUE(r.intersected(Rect{100, 0, 10, 10}).isEmpty());
    EXPECT_EQ(r.intersected(Rect{50, 25, 100, 100}), (Rect{50, 25, 50, 25}));
}

TEST(Screens, BuiltinOutputNames) {
    struct Case { const char* name; bool builtin; } cases[] = {
        {"eDP-1", true}, {"eDP1", true}, {"LVDS-1", true}, {"DSI-1", true},
        {"HDMI-1", false}, {"DP-2", false}, {"screen", false}, {"", false}, {"xedp", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isBuiltinOutputName(c.name), c.builtin) << c.name;
}
