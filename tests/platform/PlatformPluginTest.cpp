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

TEST(PlatformPlugin, WhatKeepsTheApplicationFromAGraphicalSession) {
    enum Says { nothing, noSession, noXWayland };
    struct Case {
        Environment env;
        Says says;
    } cases[] = {
        {{{"DISPLAY", ":0"}}, nothing},
        {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, nothing},
        // A Wayland session without XWayland: the overlays cannot be X11 windows there.
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, noXWayland},
        {{{"XDG_SESSION_TYPE", "wayland"}}, noXWayland},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "xcb"}}, noXWayland},
        // Platforms the user chose.
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}}, nothing},
        {{{"QT_QPA_PLATFORM", "wayland"}}, noSession},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, nothing},
        {{{"QT_QPA_PLATFORM", "xcb"}}, noSession},
        {{}, noSession},
    };
    for (const auto& c : cases) {
        const auto problem = graphicalSessionProblem(c.env);
        EXPECT_EQ(hasGraphicalSession(c.env), c.says == nothing);
        switch (c.says) {
        case nothing: EXPECT_FALSE(problem); break;
        case noSession: EXPECT_EQ(problem, std::string(kNoGraphicalSession)); break;
        case noXWayland:
            ASSERT_TRUE(problem);
            EXPECT_NE(problem->find("needs an X11 display"), std::string::npos) << *problem;
            EXPECT_NE(problem->find("XWayland"), std::string::npos) << *problem;
            break;
        }
    }
}
