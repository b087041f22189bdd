// The studio's previews on their own: which surfaces a short preview lights, the held preview's life, and the pace
// of previews while a colour is dragged.
#include "app/core/PreviewPlayer.h"
#include "app/core/DeliveryPolicy.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakeTaskScheduler.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vo;
using namespace vo::test;

namespace {

// A real player runs on a real preferences keeper, while its host is a set of lambdas that record
// what the player asks for. Tests set the preferences with setActive(), call the player, then read
// the recorded plays, toasts and counters. Time moves through the scheduler, which the keeper and
// the player share. The player is declared last because it takes the keeper, scheduler and clock,
// and its callbacks write to the members above it; it is also destroyed first.
class PreviewPlayerTest : public ::testing::Test {
public: // the tables of cases reach in
    TempDir dir;
    FakeClock clock;
    FakeTaskScheduler scheduler{clock};
    PreferencesKeeper prefs{ProPreferences::initialValue(), dir / "preferences.json", scheduler};
    std::vector<GlowOptions> plays;
    // This is the answer the host gives to a request to play; false stands for a glow that could
    // not start.
    bool starts = true;
    int dismissals = 0;
    int shown = 0;
    std::vector<std::pair<SurfaceList, std::string>> demos;
    std::vector<std::string> toasts;
    PreviewPlayer player{
        prefs, scheduler, clock,
        PreviewPlayerHost{
            .play =
                [this](const GlowOptions& o) {
                    // The request is recorded before the answer is given, so plays grows even when
                    // the glow does not start.
                    plays.push_back(o);
                    return starts;
                },
            .dismiss = [this] { ++dismissals; },
            .windowTarget = [](const SurfaceList&) { return std::optional<std::uint32_t>(7); },
            .shown = [this] { ++shown; },
            .demoPlayed = [this](const SurfaceList& s, const std::string& id) { demos.emplace_back(s, id); },
            .toast = [this](const std::string& text) { toasts.push_back(text); },
            .anyScreenHasNotch = [] { return false; },
        }};

    // The change is published without being saved, and a held preview does not replay because of
    // it; a test has to call the player for that. The duration of 2000 differs from the 1800 asked
    // for in the short previews and lies below the least duration of a held one, so each source
    // can be told apart.
    void setActive(SurfaceSet surfaces, std::string paletteID = "hermes") {
        prefs.publishChange([&](ProPreferences& p) {
            p.activeSurfaces = surfaces;
            p.selectedPaletteID = paletteID;
            p.durationMs = 2000;
        });
    }
};

TEST_F(PreviewPlayerTest, AShortPreviewLightsOnlyTheActiveSurfacesInTheirOrder) {
    setActive({AuraSurface::pointer, AuraSurface::bezel});
    struct Case {
        SurfaceList asked;
        SurfaceList lit; // empty: nothing plays
    };
    // The first case is asked for in one order and lit in the other, so the order does not come
    // from the caller. The second drops the inactive window, and the third has nothing left to
    // light.
    for (const Case& c :
         {Case{{AuraSurface::pointer, AuraSurface::bezel}, {AuraSurface::bezel, AuraSurface::pointer}},
          Case{{AuraSurface::window, AuraSurface::pointer}, {AuraSurface::pointer}}, Case{{AuraSurface::notch}, {}}}) {
        plays.clear();
        player.previewPaletteOnSurfaces(c.asked, "claude", 1800);
        if (c.lit.empty()) {
            EXPECT_TRUE(plays.empty());
            continue;
        }
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].surfaces, std::optional(c.lit));
        // The duration passed by the caller wins over the 2000 in the preferences.
        EXPECT_EQ(plays[0].durationMs, 1800);
        EXPECT_FALSE(plays[0].hold);
        // The colours belong to the palette that was asked for, not to the selected "hermes".
        EXPECT_EQ(plays[0].colors, paletteColors("claude", prefs.value().customColors));
        EXPECT_EQ(plays[0].targetWindowID, std::optional<std::uint32_t>(7));
    }
    // Two of the three cases lit something; the notch case must not count as shown.
    EXPECT_EQ(shown, 2);
    starts = false;
    player.previewPaletteOnSurfaces({AuraSurface::bezel}, "claude", 1800);
    EXPECT_EQ(shown, 2); // a preview that did not start shows nothing
}

TEST_F(PreviewPlayerTest, TheHeldPreviewFollowsChangesAndStopsFifteenSecondsAfterItsLastReplay) {
    setActive({AuraSurface::bezel});
    QSignalSpy holding(&player, &PreviewPlayer::demoHoldingChanged);
    player.previewSurfaces();
    ASSERT_TRUE(player.isDemoHolding());
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].hold);
    EXPECT_EQ(plays[0].durationMs, PreviewPlayer::kDemoLeastDurationMs); // raised from 2000
    EXPECT_EQ(demos.back(), std::make_pair(SurfaceList{AuraSurface::bezel}, std::string("hermes")));

    scheduler.advance(10);
    // Publishing comes first, because the replay below takes its surfaces and palette from the
    // preferences.
    setActive({AuraSurface::bezel, AuraSurface::pointer}, "codex");
    player.previewChange({AuraSurface::pointer}, "codex"); // replays the held preview, not a short one
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[1].hold);
    EXPECT_EQ(demos.back().second, "codex");
    scheduler.advance(10);
    EXPECT_TRUE(player.isDemoHolding()); // 20 s after the start, 10 s after the replay
    // This makes 15 s since the replay and 25 s since the start, so the hold ends here.
    scheduler.advance(5);
    EXPECT_FALSE(player.isDemoHolding());
    EXPECT_EQ(dismissals, 1);
    // One announcement came when the hold began and one when it ended; the replay in between made
    // none.
    EXPECT_EQ(holding.count(), 2);

    player.stopDemo(); // not holding: nothing to dismiss
    EXPECT_EQ(dismissals, 1);
}

TEST_F(PreviewPlayerTest, TheHeldPreviewEndsWithAToastWhenItCannotGlow) {
    struct Case {
        const char* name;
        // The action gets the fixture as an argument because the table's lambdas capture nothing.
        std::function<void(PreviewPlayerTest&)> act;
        std::string toast;
        // A dismissal is expected only where a glow was already showing, which is the last case.
        int dismissals;
    };
    const std::vector<Case> cases{
        {"no surface to start with", [](PreviewPlayerTest& t) { t.setActive({}); },
         "Turn on at least one surface above.", 0},
        {"the glow does not start", [](PreviewPlayerTest& t) { t.starts = false; },
         "Glow preview unavailable on this display: the glow needs a compositing manager and OpenGL.", 0},
        {"the last surface turned off",
         [](PreviewPlayerTest& t) {
             t.player.previewSurfaces();
             t.setActive({});
             t.player.refreshDemoHold();
         },
         "Glow stopped — enable at least one surface in Surfaces.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one player and one set of counters, so each starts again from one active
        // surface, a host that can play, and empty records.
        setActive({AuraSurface::notch});
        starts = true;
        dismissals = 0;
        toasts.clear();
        c.act(*this);
        // The first two actions merely set up the obstacle, so the preview is started here. The
        // third has started and ended its own and left a toast; starting another would add a
        // second toast.
        if (!player.isDemoHolding() && toasts.empty()) player.previewSurfaces();
        EXPECT_FALSE(player.isDemoHolding());
        EXPECT_EQ(toasts, std::vector<std::string>{c.toast});
        EXPECT_EQ(dismissals, c.dismissals);
        scheduler.advance(20); // no timer of an ended hold stops anything later
        EXPECT_EQ(dismissals, c.dismissals);
    }
}

TEST_F(PreviewPlayerTest, ADraggedColourPreviewsAtASteadyPaceAndAlwaysShowsTheLastChange) {
    std::vector<int> ran;
    for (int i = 0; i < 10; ++i) {
        // The index is captured by value because the action may run later, after the loop has
        // moved on.
        player.throttled([&ran, i] { ran.push_back(i); });
        scheduler.advance(0.05);
    }
    // The drag covers ten changes in half a second; this extra second lets a change that is still
    // waiting run.
    scheduler.advance(1);
    // The first at once, then one per interval, each the latest change at its time; the last one always.
    ASSERT_FALSE(ran.empty());
    EXPECT_EQ(ran.front(), 0);
    EXPECT_EQ(ran.back(), 9);
    // Bounds are checked instead of an exact number, so the test does not depend on where the
    // interval falls among the ten changes. Running every change would give 10 and fail.
    EXPECT_LE(ran.size(), 3u);
    EXPECT_GE(ran.size(), 2u);
}

TEST_F(PreviewPlayerTest, TheWelcomeGlowUsesTheDefaultsBeforeAnySurfaceIsOn) {
    setActive({});
    player.previewWelcomeGlow();
    ASSERT_EQ(plays.size(), 1u);
    // The false matches the host's answer that no screen has a notch.
    EXPECT_EQ(plays[0].surfaces, std::optional(requestedSurfaces(defaultActiveSurfaces(false))));
    EXPECT_EQ(plays[0].hapticsEnabled, prefs.value().hapticsEnabled);
    EXPECT_EQ(shown, 0); // the welcome glow is no test of the user's setup
}

} // namespace
