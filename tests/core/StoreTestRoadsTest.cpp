// The studio's test glows: each plays at once whatever the pause, lock or meeting state, is never held, and is
// refused only for want of surfaces.
#include "tests/core/StoreTestSupport.h"

using namespace vo;
using namespace vo::test;

namespace {

// Runs the five test glows from one table, so that the rules they share are checked on all of
// them, and then checks where their durations, surfaces and colours come from. SetUp makes the
// approval rule hold until focused, so a glow that took over that setting would show up as held.
// Pauses, locks and meetings are entered after makeStore, through the store or the fake desktop,
// and results are read from the fake playback's record and the last signal.
class StoreTestRoads : public StoreFixture {
protected:
    void SetUp() override {
        initialPrefs = setUpPrefs();
        CustomAgent bot;
        bot.id = "bot";
        bot.displayName = "Night Bot";
        bot.paletteID = "custom";
        bot.customColors = {"#102030", "#405060"};
        initialPrefs->customAgents = {bot};
        initialPrefs->eventRules["approval"].holdUntilFocused = true;
    }
};

struct Road {
    const char* name;
    std::function<void(ProStore&)> run;
    const char* label;
    std::optional<StudioAgent> agent;
};

// Built once and shared by the tests. Roads that name no agent are expected under Hermes, while
// the custom agent is expected under its display name and with no StudioAgent.
const std::vector<Road>& roads() {
    static const std::vector<Road> all = {
        {"hook test", [](ProStore& s) { s.hookTestGlow(StudioAgent::codex); }, "Codex", StudioAgent::codex},
        {"custom agent test", [](ProStore& s) { s.customAgentTestGlow(QStringLiteral("bot")); }, "Night Bot",
         std::nullopt},
        {"colour preview",
         [](ProStore& s) {
             s.studioTestGlow({"#FF0000", "#00FF00"});
         },
         "Hermes", StudioAgent::hermes},
        {"event rule", [](ProStore& s) { s.eventRuleTestGlow(VeskEventKind::approval); }, "Hermes",
         StudioAgent::hermes},
        {"phone link", [](ProStore& s) { s.iPhoneLinkTestGlow(true); }, "Hermes", StudioAgent::hermes},
    };
    return all;
}

TEST_F(StoreTestRoads, EachPlaysAtOnceAndNeverHolds) {
    const std::vector<std::pair<const char*, std::function<void(StoreTestRoads&)>>> states = {
        {"paused", [](StoreTestRoads& f) { f.store->setEnabled(false); }},
        {"locked", [](StoreTestRoads& f) { f.store->screenDidLock(); }},
        {"asleep", [](StoreTestRoads& f) { f.store->systemWillSleep(); }},
        {"meeting in quiet cadence",
         [](StoreTestRoads& f) {
             // The cadence does not reach the next state, because makeStore writes initialPrefs
             // afresh, but the frontmost application stays set on the fake desktop.
             f.store->setCadence(SignalCadence::focusQuiet);
             f.desktop.frontmost = "us.zoom.xos";
         }},
        {"rule switched off", [](StoreTestRoads& f) { f.store->setEventRuleEnabled(VeskEventKind::approval, false); }},
    };
    for (const auto& [stateName, enter] : states) {
        for (const auto& road : roads()) {
            SCOPED_TRACE(std::string(stateName) + " / " + road.name);
            makeStore();
            playback.clear();
            enter(*this);
            road.run(*store);
            ASSERT_EQ(playback.plays.size(), 1u);
            const auto& play = playback.plays[0];
            EXPECT_FALSE(play.holdUntilFocused);
            EXPECT_FALSE(play.interactionHold);
            EXPECT_FALSE(play.options.hold);
            EXPECT_FALSE(store->isHoldingSignal());
            EXPECT_EQ(last().outcome, DeliveryOutcome::delivered);
            EXPECT_EQ(last().agentLabel, road.label);
            EXPECT_EQ(last().agent, road.agent);
            // The old store must be gone before makeStore runs again. Assigning over it would
            // build the new one while the old still lives on the same fakes and folder, and a
            // write it had waiting would land after the new preferences were saved.
            store.reset();
        }
    }
}

TEST_F(StoreTestRoads, InputsOfEachMember) {
    initialPrefs->durationMs = 4000;
    initialPrefs->hapticsEnabled = true;
    initialPrefs->eventRules["approval"].durationMs = 2600;
    initialPrefs->eventRules["approval"].surfaces = {AuraSurface::pointer};
    initialPrefs->eventRules["approval"].paletteID = "agent";
    initialPrefs->agentPaletteOverrides["hermes"] = "claude";
    info.companionEnabled = true;
    makeStore();

    store->hookTestGlow(StudioAgent::cursor);
    // This reference points into the vector of plays and holds only until the next glow grows it,
    // so the later checks call back() again.
    auto& p = playback.plays.back();
    EXPECT_EQ(p.options.durationMs, 4000);
    EXPECT_EQ(p.options.surfaces, (SurfaceList{AuraSurface::bezel, AuraSurface::pointer}));
    EXPECT_EQ(p.options.colors, paletteColors("grok", {}));
    EXPECT_EQ(desktop.windowQueries.size(), 0u); // studio origin: no agent window is looked for on the pointer
    EXPECT_TRUE(cloud.published.empty());

    store->eventRuleTestGlow(VeskEventKind::approval); // the rule's surfaces, duration, and Hermes's palette
    EXPECT_EQ(playback.plays.back().options.durationMs, 2600);
    EXPECT_EQ(playback.plays.back().options.surfaces, SurfaceList{AuraSurface::pointer});
    // The rule's palette is "agent", which leads to Hermes, whose override leads to "claude":
    // hence claude's colours and not Hermes's own.
    EXPECT_EQ(playback.plays.back().options.colors, paletteColors("claude", {}));
    EXPECT_EQ(playback.plays.back().options.motionStyle, AuraMotionStyle::approval);

    store->customAgentTestGlow(QStringLiteral("bot"));
    EXPECT_EQ(playback.plays.back().options.colors, (std::vector<std::string>{"#102030", "#405060"}));
    EXPECT_EQ(playback.plays.back().options.agent, "bot");

    store->iPhoneLinkTestGlow(true); // mirrored although mirroring is off, waiting for the phone
    // One broadcast in all, so the three glows before this one sent nothing to the phone.
    ASSERT_EQ(companion.broadcasts.size(), 1u);
    EXPECT_DOUBLE_EQ(companion.broadcasts[0].second, 2.2);
    // The packet carries the palette selected in the preferences, not Hermes's override.
    EXPECT_EQ(companion.broadcasts[0].first.paletteID, initialPrefs->selectedPaletteID);
}

TEST_F(StoreTestRoads, ColourPreviewNeedsTwoColoursAndUsesSix) {
    makeStore();
    // Only one of the two is a colour, and the call ends without a message or a record.
    store->studioTestGlow({"#FF0000", "nope"});
    EXPECT_TRUE(playback.plays.empty());
    EXPECT_FALSE(store->lastSignal());
    EXPECT_FALSE(store->toast());
    store->studioTestGlow({"#000001", "#000002", "#000003", "#000004", "#000005", "#000006", "#000007"});
    ASSERT_EQ(playback.plays.size(), 1u);
    EXPECT_EQ(playback.plays[0].options.colors.size(), 6u);
    EXPECT_EQ(last().paletteName, "Custom");
}

TEST_F(StoreTestRoads, WithoutSurfacesEachIsRefusedWithTheToast) {
    // The rules still name the bezel, but a rule's surface that is not active counts for nothing,
    // so the event rule glow is refused too.
    initialPrefs->activeSurfaces.clear();
    makeStore();
    for (const auto& road : roads()) {
        SCOPED_TRACE(road.name);
        road.run(*store);
        EXPECT_TRUE(playback.plays.empty());
        EXPECT_EQ(last().outcome, DeliveryOutcome::noSurface);
        EXPECT_EQ(lastNote(), "");
        EXPECT_EQ(store->toast(), "Turn on at least one surface for this glow.");
    }
}

TEST_F(StoreTestRoads, BeforeOnboardingOnlyThePhoneLinkIsRefused) {
    // Replaces what SetUp prepared with first-run preferences. With no surface active the phone
    // link is refused, but the hook test falls back to bezel and pointer.
    initialPrefs = ProPreferences::initialValue();
    initialPrefs->activeSurfaces.clear();
    makeStore();
    store->iPhoneLinkTestGlow(true);
    EXPECT_EQ(last().outcome, DeliveryOutcome::noSurface);
    EXPECT_EQ(lastNote(), "No surfaces selected for Done in Events");
    store->hookTestGlow(StudioAgent::claude);
    ASSERT_EQ(playback.plays.size(), 1u);
    EXPECT_EQ(playback.plays[0].options.surfaces, (SurfaceList{AuraSurface::bezel, AuraSurface::pointer}));
}

TEST_F(StoreTestRoads, EachButTheColourPreviewEndsTheDemoFirst) {
    makeStore();
    for (const auto& road : roads()) {
        SCOPED_TRACE(road.name);
        store->previewSurfaces();
        ASSERT_TRUE(store->isDemoHolding());
        road.run(*store);
        EXPECT_EQ(store->isDemoHolding(), std::string(road.name) == "colour preview");
        // The colour preview leaves the demo running, so it is stopped here for the next road to
        // start from a fresh one.
        store->stopDemo();
    }
}

} // namespace
