// The studio's settings controls on their own: what each changes and when it is written, which surfaces a toggle
// previews, and the once-only flags.
#include "app/core/ModelNames.h"
#include "app/core/PreferencesKeeper.h"
#include "app/core/PreviewPlayer.h"
#include "app/core/SettingsActions.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakeTaskScheduler.h"
#include "tests/core/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vo;
using namespace vo::test;

namespace {

// The settings actions run against a real preferences keeper and a real preview player, and only
// the outer edges are faked: the desktop, the clock and the two hosts. A call on settings changes
// the published value, may write the file and may ask the player for a preview, and tests check
// these effects separately. Members are declared in the order they depend on each other, the
// keeper first, then the player, then the settings that use both. Toasts from the player and from
// the settings land in one shared list.
class SettingsActionsTest : public ::testing::Test {
public: // the tables of cases reach in
    TempDir dir;
    FakeClock clock;
    FakeTaskScheduler scheduler{clock};
    FakeDesktop desktop;
    PreferencesKeeper prefs{ProPreferences::initialValue(), dir / "preferences.json", scheduler};
    std::vector<SurfaceList> previewed; // the surfaces of each preview handed to the engine
    std::vector<std::string> toasts;
    // Only the settings host fills this, so it shows which calls report a new cadence beyond
    // storing it.
    std::vector<SignalCadence> cadences;
    int glowsOff = 0;
    PreviewPlayer previews{prefs, scheduler, clock,
                           PreviewPlayerHost{
                               .play =
                                   [this](const GlowOptions& o) {
                                       // A request that names no surfaces is recorded as an empty
                                       // list, so it still counts as one preview.
                                       previewed.push_back(o.surfaces.value_or(SurfaceList{}));
                                       return true;
                                   },
                               .dismiss = [] {},
                               .windowTarget = [](const SurfaceList&) { return std::optional<std::uint32_t>(); },
                               .shown = [] {},
                               .demoPlayed = [](const SurfaceList&, const std::string&) {},
                               .toast = [this](const std::string& text) { toasts.push_back(text); },
                               .anyScreenHasNotch = [] { return false; },
                           }};
    SettingsActions settings{prefs, previews, desktop,
                             SettingsActionsHost{
                                 .toast = [this](const std::string& text) { toasts.push_back(text); },
                                 .cadenceChanged = [this](SignalCadence c) { cadences.push_back(c); },
                                 .glowsOff = [this] { ++glowsOff; },
                             }};

    // This asks the keeper again on each call, so a check after a change sees the newly published
    // value.
    const ProPreferences& value() const { return prefs.value(); }
};

// All rows run on one keeper, each on the state the earlier ones left, so their order matters.
// Reopening the guide, for instance, comes after the rows that set step 2 and finished onboarding,
// so it has something to undo; glows are likewise turned off before they are turned on.
TEST_F(SettingsActionsTest, EachControlChangesItsFieldAndWritesAtOnce) {
    struct Case {
        const char* name;
        std::function<void()> change;
        // The check reads the published preferences, not the file; that a write took place is
        // covered by the count.
        std::function<bool(const ProPreferences&)> changed;
    };
    const std::vector<Case> cases{
        {"cadence", [&] { settings.setCadence(SignalCadence::focusQuiet); },
         [](const ProPreferences& p) { return p.cadence == SignalCadence::focusQuiet && p.hasConfiguredCadence; }},
        {"display target", [&] { settings.setDisplayTarget(DisplayTarget::cursor); },
         [](const ProPreferences& p) { return p.displayTarget == DisplayTarget::cursor; }},
        {"haptics", [&] { settings.setHapticsEnabled(true); },
         [](const ProPreferences& p) { return p.hapticsEnabled; }},
        {"a rule off", [&] { settings.setEventRuleEnabled(VeskEventKind::error, false); },
         [](const ProPreferences& p) { return !p.eventRules.at("error").enabled; }},
        {"a rule's haptics", [&] { settings.setEventRuleHaptics(VeskEventKind::done, true); },
         [](const ProPreferences& p) { return p.eventRules.at("done").hapticsEnabled; }},
        {"a rule's hold", [&] { settings.setEventRuleHold(VeskEventKind::approval, true); },
         [](const ProPreferences& p) { return p.eventRules.at("approval").holdUntilFocused; }},
        {"a rule's palette", [&] { settings.setEventRulePalette(VeskEventKind::done, "claude"); },
         [](const ProPreferences& p) { return p.eventRules.at("done").paletteID == "claude"; }},
        // The first-run done rule lights the pointer: toggled, it leaves the rule.
        {"a rule's surface", [&] { settings.toggleEventRuleSurface(VeskEventKind::done, AuraSurface::pointer); },
         [](const ProPreferences& p) { return p.eventRules.at("done").surfaces.count(AuraSurface::pointer) == 0; }},
        {"onboarding step", [&] { settings.setOnboardingStep(2); },
         [](const ProPreferences& p) { return p.onboardingStep == 2; }},
        {"onboarding finished", [&] { settings.finishOnboarding(true); },
         [](const ProPreferences& p) { return p.hasCompletedOnboarding && p.hasConfiguredCadence; }},
        {"the setup guide again", [&] { settings.reopenOnboarding(); },
         [](const ProPreferences& p) { return !p.hasCompletedOnboarding && p.onboardingStep == 0; }},
        {"glows off", [&] { settings.setEnabled(false); }, [](const ProPreferences& p) { return !p.isEnabled; }},
        {"glows on", [&] { settings.setEnabled(true); }, [](const ProPreferences& p) { return p.isEnabled; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is taken anew for each row. The scheduler is never advanced in this test, so a
        // change that merely waited for a burst to settle would leave the count as it was and
        // fail.
        const int writes = prefs.writeCount();
        c.change();
        EXPECT_TRUE(c.changed(value()));
        EXPECT_EQ(prefs.writeCount(), writes + 1);
    }
    // Finishing onboarding also marks the cadence as configured, yet adds no entry here: the one
    // entry comes from setCadence().
    EXPECT_EQ(cadences, std::vector<SignalCadence>{SignalCadence::focusQuiet});
    EXPECT_EQ(glowsOff, 1); // turning glows off ends what waits or is held; turning them on does not
}

TEST_F(SettingsActionsTest, TheDurationSliderPublishesAtOnceAndWritesWhenTheDragSettles) {
    // The slider works in seconds and the rule stores milliseconds, so this is 1250 until the next
    // call replaces it.
    settings.setEventRuleDuration(VeskEventKind::done, 1.25);
    settings.setEventRuleDuration(VeskEventKind::done, 20);           // clamped
    settings.setEventRuleDuration(VeskEventKind::done, std::nan("")); // not a number: nothing
    // The 20 s came in as 20000 and was held to the limit of 15000. The call with no number after
    // it must leave that value alone.
    EXPECT_EQ(value().eventRules.at("done").durationMs, 15000);
    // The value is already published while nothing has been written, which is what keeps a drag
    // from saving at every step.
    EXPECT_EQ(prefs.writeCount(), 0);
    // The extra tenth of a second puts the clock clearly past the end of the wait, so the check
    // does not hang on an exact comparison of floating-point times.
    scheduler.advance(PreferencesKeeper::kSettleSeconds + 0.1);
    // The whole drag ends in a single write, not one for each accepted value.
    EXPECT_EQ(prefs.writeCount(), 1);
}

TEST_F(SettingsActionsTest, ASurfaceTurnedOnIsPreviewedAloneAndAnEventCardSaysSo) {
    // Starting from exactly one active surface makes the next two calls opposite cases: the
    // pointer is off and gets turned on, the bezel is on and gets turned off.
    prefs.publishChange([](ProPreferences& p) { p.activeSurfaces = {AuraSurface::bezel}; });
    settings.setSurfaceOnCanvas(AuraSurface::pointer); // on: previewed alone
    settings.setSurfaceOnCanvas(AuraSurface::bezel);   // off: no preview
    EXPECT_EQ(value().activeSurfaces, (SurfaceSet{AuraSurface::pointer}));
    // The bezel was still active when the pointer was turned on, yet the preview holds the pointer
    // alone. The single entry also shows that turning the bezel off previewed nothing.
    EXPECT_EQ(previewed, std::vector<SurfaceList>{{AuraSurface::pointer}});

    // The result tells whether anything changed. Asking for a surface that is already on leaves
    // the set as it is, and this call adds no toast to the list checked below.
    EXPECT_FALSE(settings.setSurfaceEnabled(AuraSurface::pointer)); // already on
    EXPECT_TRUE(settings.setSurfaceEnabled(AuraSurface::window));
    // Unlike the canvas toggle, enabling a surface never turns one off: the pointer, asked for a
    // second time, is still there.
    EXPECT_EQ(value().activeSurfaces, (SurfaceSet{AuraSurface::pointer, AuraSurface::window}));
    EXPECT_EQ(toasts, std::vector<std::string>{"Enabled Active Window in Surfaces"});
}

TEST_F(SettingsActionsTest, OnceOnlyFlagsAreWrittenOnceAndTheIconFollowsItsFinish) {
    // The second pass repeats calls whose flags are already set.
    for (int i = 0; i < 2; ++i) {
        settings.setCadenceConfigured();
        settings.dismissSetupChecklist();
        settings.markGlowTested();
    }
    EXPECT_TRUE(value().hasConfiguredCadence);
    EXPECT_TRUE(value().hasDismissedSetupChecklist);
    EXPECT_TRUE(value().hasTestedGlow);
    // Three flags with one write each make 3; if the second pass wrote as well, this would be 6.
    // The check stands before the icon change so that no other write can enter the count.
    EXPECT_EQ(prefs.writeCount(), 3);

    settings.setIconFinish(IconFinish::titaniumGold);
    EXPECT_EQ(value().iconFinish, IconFinish::titaniumGold);
    // The desktop is handed the resource name that belongs to the finish, and exactly once, so the
    // stored choice and the visible icon agree.
    EXPECT_EQ(desktop.icons, std::vector<std::string>{iconResourceName(IconFinish::titaniumGold)});
}

} // namespace
