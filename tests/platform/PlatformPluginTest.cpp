// Which Qt platform the application runs on: XWayland in a Wayland session, unless the user chose.
#include "platform/PlatformPlugin.h"

#include <gtest/gtest.h>

using namespace vo;

TEST(PlatformPlugin, WaylandSessionsRunOnXWaylandUnlessTheUserChose) {
    struct Case {
        Environment env;
        std::optional<std::string> expected;
    } cases[] = {
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, "xcb"},
        {{{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}}, "xcb"},
        // The user's own choice is kept, also an explicit wayland.
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}}, std::nullopt},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "offscreen"}}, std::nullopt},
        // No X server to fall back on: left to Qt.
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, std::nullopt},
        // An X11 session needs nothing.
        {{{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(platformPluginOverride(c.env), c.expected);
}
