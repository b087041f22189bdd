// The studio's test glows on their own: the fixed inputs each hands to the delivery policy, which of them end the
// held preview, and the menu's test that goes straight to the play step or, without a surface, records why not.
#include "app/core/PreferencesKeeper.h"
#include "app/core/StudioTestGlows.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakeTaskScheduler.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vo;
using namespace vo::test;

namespace {

// Wires a StudioTestGlows to a host whose callbacks only append to vectors or count, so a test can
// tell by which callback a glow went out: deliver, play, record or toast. The members are built in
// the order declared, and each takes references to earlier ones, so clock, scheduler, prefs and
// glows must stay in this order.
class StudioTestGlowsTest : public ::testing::Test {
public: // the tables of cases reach in
    TempDir dir;
    FakeClock clock;
    FakeTaskScheduler scheduler{clock};
    PreferencesKeeper prefs{ProPreferences::initialValue(), dir / "preferences.json", scheduler};
    std::vector<SignalDelivery> deliveries;
    std::vector<PendingSignal> plays;
    std::vector<LastSignal> records;
    std::vector<std::string> toasts;
    // Read through the host's demoHolding callback each time it is asked, so a test can flip it
    // between two glows without building a new fixture.
    bool demoHolding = false;
    int demoStops = 0;
    StudioTestGlows glows{
        prefs, StudioTestGlowsHost{
                   .deliver = [this](const SignalDelivery& d) { deliveries.push_back(d); },
                   .play = [this](const PendingSignal& s) { plays.push_back(s); },
                   .record = [this](LastSignal r) { records.push_back(std::move(r)); },
                   .toast = [this](const std::string& text) { toasts.push_back(text); },
                   .anyScreenHasNotch = [] { return false; },
                   .demoHolding = [this] { return demoHolding; },
                   .stopDemo = [this] { ++demoStops; },
                   .bundleFor = [](const std::string& key) -> std::optional<std::string> { return "bundle-of-" + key; },
                   .wallNow = [] { return 1'800'000'000.0; },
               }};

    void SetUp() override {
        // Only codex has a palette override and custom colours, so its card must differ from the
        // selected palette, which the phone link and menu tests expect. The surfaces are written
        // pointer first here, while the expectations list the bezel first.
        prefs.publishChange([](ProPreferences& p) {
            p.hasCompletedOnboarding = true;
            p.activeSurfaces = {AuraSurface::pointer, AuraSurface::bezel};
            p.selectedPaletteID = "claude";
            p.agentPaletteOverrides["codex"] = "custom";
            p.agentCustomColors["codex"] = {"#112233", "#445566"};
        });
    }
};

// Runs each card as a row of a table and compares the whole delivery. A new field that a card
// fixes needs a column in Case and a check in the loop.
TEST_F(StudioTestGlowsTest, EachHandsThePolicyItsFixedInputs) {
    // This agent is never added to the preferences, so its id, palette and colours can reach the
    // delivery only from the argument.
    CustomAgent bot;
    bot.id = "bot";
    bot.paletteID = "custom";
    bot.customColors = {"#102030", "#405060"};
    const SurfaceList active{AuraSurface::bezel, AuraSurface::pointer};
    // An empty optional is an expectation too: the delivery must leave that field unset, which
    // differs from an empty list. The approval card leaves surfaces, palette and colours all unset
    // and has globalDefaults false, while the colour preview sets colours but no palette.
    struct Case {
        const char* name;
        std::function<void()> run;
        std::string agentKey;
        VeskEventKind event;
        std::optional<SurfaceList> surfaces;
        std::optional<std::string> palette;
        std::optional<std::vector<std::string>> colors;
        bool globalDefaults, mirrorOverride, awaitDiscovery;
    };
    const std::vector<Case> cases{
        {"a tool's card in its custom colours", [&] { glows.hook(StudioAgent::codex); }, "codex", VeskEventKind::done,
         active, "custom", std::vector<std::string>{"#112233", "#445566"}, true, false, false},
        {"a tool's card in its own palette", [&] { glows.hook(StudioAgent::claude); }, "claude", VeskEventKind::done,
         active, "claude", std::nullopt, true, false, false},
        {"a harness's card", [&] { glows.customAgent(bot); }, "bot", VeskEventKind::done, active, "custom",
         std::vector<std::string>{"#102030", "#405060"}, true, false, false},
        {"the colour preview",
         [&] {
             glows.colors({"#FF0000", "#00FF00"});
         },
         "hermes", VeskEventKind::done, active, std::nullopt, std::vector<std::string>{"#FF0000", "#00FF00"}, true,
         false, false},
        {"an event card: its own rule", [&] { glows.eventRule(VeskEventKind::approval); }, "hermes",
         VeskEventKind::approval, std::nullopt, std::nullopt, std::nullopt, false, false, false},
        {"the phone link test", [&] { glows.phoneLink(true); }, "hermes", VeskEventKind::done, active, "claude",
         std::nullopt, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the previous delivery has to go before the count below
        // can mean this case alone.
        deliveries.clear();
        c.run();
        // Has to be an ASSERT, because deliveries[0] would read past the end of an empty vector. A
        // failure ends the whole test, so later cases do not run.
        ASSERT_EQ(deliveries.size(), 1u);
        const SignalDelivery& d = deliveries[0];
        EXPECT_EQ(d.agentKey, c.agentKey);
        EXPECT_EQ(d.event, c.event);
        EXPECT_TRUE(d.bypassPolicy);
        EXPECT_EQ(d.origin, SignalOrigin::studio);
        EXPECT_EQ(d.surfaces, c.surfaces);
        EXPECT_EQ(d.palette, c.palette);
        EXPECT_EQ(d.colors, c.colors);
        EXPECT_EQ(d.useGlobalDefaults, c.globalDefaults);
        EXPECT_EQ(d.mirrorOverride, c.mirrorOverride);
        EXPECT_EQ(d.awaitCompanionDiscovery, c.awaitDiscovery);
    }
    // Not cleared inside the loop, so this one check covers every case above.
    EXPECT_TRUE(plays.empty());
}

TEST_F(StudioTestGlowsTest, TheColourPreviewNeedsTwoUsableColoursAndLeavesTheHeldPreview) {
    demoHolding = true;
    // One of the two strings is unusable, which leaves a single colour, and nothing may be
    // delivered. The next call has two usable ones and goes out.
    glows.colors({"#FF0000", "not a colour"});
    EXPECT_TRUE(deliveries.empty());
    glows.colors({"#FF0000", "#00FF00"});
    EXPECT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(demoStops, 0);
    // Every other test glow ends the held preview first, and only while it runs.
    glows.hook(StudioAgent::claude);
    glows.eventRule(VeskEventKind::error);
    glows.phoneLink(false);
    glows.fromMenu();
    // The stopDemo stub counts but leaves demoHolding true, so each of the four calls finds a
    // preview still held: 1 for the hook, 2 for the event rule, 3 for the phone link, 4 for the
    // menu. With the flag false, the next hook leaves the count at 4.
    EXPECT_EQ(demoStops, 4);
    demoHolding = false;
    glows.hook(StudioAgent::claude);
    EXPECT_EQ(demoStops, 4);
}

TEST_F(StudioTestGlowsTest, TheMenuTestPlaysAtOnceOrRecordsThatItLitNothing) {
    glows.fromMenu();
    ASSERT_EQ(plays.size(), 1u);
    // A reference into the vector, so it is read before the next fromMenu, which could add an
    // element and move the storage.
    const PendingSignal& played = plays[0];
    EXPECT_EQ(played.agent, StudioAgent::hermes);
    EXPECT_EQ(played.agentLabel, "Hermes");
    EXPECT_EQ(played.paletteID, "claude");
    EXPECT_EQ(played.surfaces, (SurfaceList{AuraSurface::bezel, AuraSurface::pointer}));
    EXPECT_EQ(played.origin, SignalOrigin::studio);
    // The bundleFor stub puts its key behind a fixed prefix, so this value shows that the lookup
    // was made with the key "hermes".
    EXPECT_EQ(played.bundleIdentifier, "bundle-of-hermes");
    EXPECT_TRUE(deliveries.empty());

    // No active surface and a done rule without surfaces: nothing plays, the record says why, a toast too.
    prefs.publishChange([](ProPreferences& p) {
        p.activeSurfaces.clear();
        p.eventRules["done"].surfaces.clear();
    });
    glows.fromMenu();
    // Still the one play from the first call, as plays is not cleared in between; the second call
    // added none.
    EXPECT_EQ(plays.size(), 1u);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].outcome, DeliveryOutcome::noSurface);
    EXPECT_EQ(records[0].agentLabel, "Hermes");
    EXPECT_TRUE(records[0].surfaces.empty());
    EXPECT_EQ(toasts, std::vector<std::string>{"Turn on at least one surface for this glow."});
}

} // namespace
