/*
 * Checks the studio window's decisions as plain functions: each test passes in values and compares
 * what comes back, with no store, window or clock involved. Tests with several cases keep them in
 * a local table and stream the row's name or input, so a failure says which row broke. The tests
 * share no state.
 */
#include "app/ui/studio/StudioFrameRules.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

StudioRoomRequest request(StudioRoom room) { return StudioRoomRequest{"9F1C7A52-0000-4000-8000-000000000001", room}; }

TEST(StudioFrameRules, RoomRequests) {
    struct Case {
        const char* name;
        std::optional<StudioRoomRequest> request;
        StudioRoom current;
        RoomRequestOutcome expected;
    };
    // The outcome pairs the room to switch to with a flag that is set in each case that has a
    // request. Asking for cadence while cadence is on screen gives no room but still true, so the
    // request counts as handled.
    const Case cases[] = {
        {"no request", std::nullopt, StudioRoom::surfaces, {}},
        {"another room", request(StudioRoom::agents), StudioRoom::surfaces, {StudioRoom::agents, true}},
        {"the phone room", request(StudioRoom::iphone), StudioRoom::cadence, {StudioRoom::iphone, true}},
        {"the room on screen", request(StudioRoom::cadence), StudioRoom::cadence, {std::nullopt, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(roomRequestOutcome(c.request, c.current), c.expected) << c.name;
}

TEST(StudioFrameRules, HeaderTextsFollowTheRoomTable) {
    EXPECT_EQ(studioRoomTitle(StudioRoom::iphone), "iPhone");
    EXPECT_EQ(studioRoomSubtitle(StudioRoom::surfaces), "Where the vesk appears.");
    EXPECT_EQ(studioRoomSubtitle(StudioRoom::palettes), "Choose the light your work glows in.");
    EXPECT_EQ(studioRoomSubtitle(StudioRoom::iphone), "Mirror alerts to your iPhone.");
    // Runs over the whole table, so a room added to kAllStudioRooms without a subtitle or a symbol
    // fails here even if no exact text is listed above.
    for (StudioRoom room : kAllStudioRooms) {
        EXPECT_FALSE(studioRoomSubtitle(room).empty());
        EXPECT_FALSE(railSymbol(room).empty());
    }
}

TEST(StudioFrameRules, TestOnceHelpShowsTheDoneDurationWithOneDecimal) {
    // One decimal is kept even when it is zero (20000 ms gives 20.0 s), and the value is rounded,
    // not cut: 3660 ms is 3.66 s and reads 3.7.
    const std::pair<std::int64_t, const char*> cases[] = {
        {2500, "Play a single glow (2.5 s)"}, {2200, "Play a single glow (2.2 s)"},
        {100, "Play a single glow (0.1 s)"},  {20000, "Play a single glow (20.0 s)"},
        {3660, "Play a single glow (3.7 s)"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(testOnceHelpText(ms), text) << ms;
}

TEST(StudioFrameRules, HoldPreviewHelpNamesTheLinuxKeys) {
    EXPECT_EQ(holdPreviewHelpText(false), "Hold a steady glow for 15 seconds (Ctrl+D · Esc to stop)");
    EXPECT_EQ(holdPreviewHelpText(true), "Stop the steady glow now (Ctrl+D · Esc)");
}

TEST(StudioFrameRules, KeysAndPreviewButton) {
    using A = StudioKeyAction;
    struct Case {
        const char* name;
        StudioKeyState state; // onboarding complete, surface, demo, held signal
        A button, ctrlD, escape;
    };
    // The button ignores onboarding, while both keys do nothing until it is complete. Without a
    // surface the button does nothing, but Ctrl+D answers with a toast. A held signal changes only
    // Escape, which dismisses it even when no surface is on.
    const Case cases[] = {
        {"onboarding: keys inert", {false, true, true, true}, A::stopDemo, A::none, A::none},
        {"onboarding, nothing on", {false, true, false, false}, A::previewSurfaces, A::none, A::none},
        {"idle", {true, true, false, false}, A::previewSurfaces, A::previewSurfaces, A::none},
        {"no surface", {true, false, false, false}, A::none, A::noSurfaceToast, A::none},
        {"no surface while a signal is held", {true, false, false, true}, A::none, A::noSurfaceToast, A::dismissHold},
        {"demo holding", {true, true, true, false}, A::stopDemo, A::stopDemo, A::stopDemo},
        {"signal held", {true, true, false, true}, A::previewSurfaces, A::previewSurfaces, A::dismissHold},
        // Both at once: one Escape, and it stops the demo first.
        {"demo and signal held", {true, true, true, true}, A::stopDemo, A::stopDemo, A::stopDemo},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(holdPreviewButtonAction(c.state), c.button) << c.name;
        EXPECT_EQ(holdPreviewShortcutAction(c.state), c.ctrlD) << c.name;
        EXPECT_EQ(escapeShortcutAction(c.state), c.escape) << c.name;
    }
}

TEST(StudioFrameRules, PendingAgentsLeaveOutConnectedAndLiveTools) {
    using S = StudioAgent;
    struct Case {
        const char* name;
        std::vector<S> detected;
        std::set<std::string> connected;
        std::set<S> live;
        std::vector<S> expected;
    };
    // Being connected or being live is enough on its own to drop a tool. The result is a vector,
    // so the comparison also checks order: codex, claude, hermes must not come back sorted.
    const Case cases[] = {
        {"nothing detected", {}, {"claude"}, {S::claude}, {}},
        {"all pending, detection order kept",
         {S::codex, S::claude, S::hermes},
         {},
         {},
         {S::codex, S::claude, S::hermes}},
        {"connected but not live is left out", {S::claude, S::codex}, {"claude"}, {}, {S::codex}},
        {"live but not connected is left out", {S::claude, S::codex}, {}, {S::codex}, {S::claude}},
        {"every tool connected or live", {S::claude, S::codex, S::gemini}, {"claude", "gemini"}, {S::codex}, {}},
        {"a connected id that was not detected changes nothing", {S::opencode}, {"cursor"}, {}, {S::opencode}},
    };
    for (const Case& c : cases) {
        auto isLive = [&](S agent) { return c.live.count(agent) != 0; };
        EXPECT_EQ(pendingDetectedAgents(c.detected, c.connected, isLive), c.expected) << c.name;
    }
}

TEST(StudioFrameRules, RailPillAndHintDots) {
    // The state word tells what is so now and the action word what a press would do, so true pairs
    // Vesk On with Pause.
    EXPECT_EQ(pausePillTexts(true), (PausePillTexts{"Vesk On", "Pause", "Pause all ambient glows until resumed",
                                                    "Vivad Ozuv is on. Pause."}));
    EXPECT_EQ(pausePillTexts(false),
              (PausePillTexts{"Paused", "Resume", "Resume ambient glows", "Vivad Ozuv is paused. Resume."}));
    EXPECT_TRUE(agentsHintDot(0));
    EXPECT_FALSE(agentsHintDot(1));
    // Fresh installation: the dot shows; configuring the cadence or dismissing the checklist removes it.
    EXPECT_TRUE(cadenceHintDot(false, false));
    EXPECT_FALSE(cadenceHintDot(true, false));
    EXPECT_FALSE(cadenceHintDot(false, true));
}

TEST(StudioFrameRules, VersionText) {
    EXPECT_EQ(appVersionString(std::string("2.4")), "v2.4");
    EXPECT_EQ(appVersionString(std::string("0.1.0")), "v0.1.0");
    // A missing version and an empty one both fall back to 1.0.0, so neither leaves a bare v.
    EXPECT_EQ(appVersionString(std::nullopt), "v1.0.0");
    EXPECT_EQ(appVersionString(std::string()), "v1.0.0");
}

TEST(StudioFrameRules, VisibleRoomsWithTheCompanionOnAndOff) {
    const std::vector<StudioRoom> all(kAllStudioRooms.begin(), kAllStudioRooms.end());
    EXPECT_EQ(visibleRooms(true), all);
    // Spelled out because the list above takes its order from kAllStudioRooms itself and would
    // accept a reordered table; here the five rooms and their order are fixed.
    const std::vector<StudioRoom> five = {StudioRoom::surfaces, StudioRoom::cadence, StudioRoom::events,
                                          StudioRoom::palettes, StudioRoom::agents};
    EXPECT_EQ(visibleRooms(false), five);
}

} // namespace
} // namespace vo
