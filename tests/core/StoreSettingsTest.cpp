// The studio's settings actions on the store: what each changes, saves and previews, and the slider and colour
// well paths that publish at once but write the file once per burst.
#include "tests/core/StoreTestSupport.h"

#include <QColor>
#include <QSignalSpy>

#include <cmath>

using namespace vo;
using namespace vo::test;

namespace {

// Drives a store over the fixture's fakes and checks settings actions in three places: the
// preferences in memory, the file on disk, and the glows handed to the fake playback. A test may
// change initialPrefs until it calls makeStore, which writes them to the file. Slider changes
// appear in memory at once but reach the file after a pause, so the clock must advance, or
// something else force the save, before the file is read. Write counts tell one save from several.
class StoreSettings : public StoreFixture {
protected:
    void SetUp() override { initialPrefs = setUpPrefs(); }

    // Reads the file anew on each call. When nothing decodes it returns default-constructed
    // preferences instead of failing the test, so an expectation proves a write only for a value
    // that differs from the default.
    ProPreferences saved() const {
        auto value = ProPreferences::decode(readFile(prefsPath()));
        return value ? *value : ProPreferences{};
    }
    // Makes the preferences file impossible to replace: its folder becomes a file.
    void breakSaving() {
        // Call this after makeStore, which saves initialPrefs to the same path and asserts that it
        // worked. With a plain file where the folder was, a later save has nowhere to put
        // preferences.json.
        std::filesystem::remove_all(prefsPath().parent_path());
        writeFile(prefsPath().parent_path(), "not a folder");
    }
};

TEST_F(StoreSettings, RuleDurationsFromTheSlider) {
    makeStore();
    struct Case {
        double seconds;
        std::int64_t stored;
    };
    // Seconds become milliseconds held between 300 and 15000: 1.25 is stored as 1250, 0.1 would be
    // 100 and is raised to 300, 20 would be 20000 and is cut to 15000. The NaN check below relies
    // on 20 coming last.
    for (const Case& c : {Case{1.25, 1250}, Case{0.1, 300}, Case{20, 15000}}) {
        SCOPED_TRACE(c.seconds);
        store->setEventRuleDuration(VeskEventKind::done, c.seconds);
        EXPECT_EQ(store->prefs().eventRules.at("done").durationMs, c.stored); // published at once
        advance(1);
        EXPECT_EQ(saved().eventRules.at("done").durationMs, c.stored);
    }
    const int writes = store->prefsWriteCount();
    QSignalSpy changes(store.get(), &ProStore::prefsChanged);
    // NaN is dropped whole: the 15000 of the last case stays, nothing is announced, and no write
    // is left waiting that the next second of clock time would let through.
    store->setEventRuleDuration(VeskEventKind::done, std::nan(""));
    advance(1);
    EXPECT_EQ(store->prefs().eventRules.at("done").durationMs, 15000);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(store->prefsWriteCount(), writes);
}

TEST_F(StoreSettings, ASliderBurstWritesOnceAndAlwaysBeforeTheEnd) {
    makeStore();
    const int before = store->prefsWriteCount();
    for (int tick = 0; tick < 60; ++tick) {
        // The steps run from 1.0 to 1.0 + 59 * 0.05 = 3.95 seconds across about one second of
        // clock time, and the file must end with the last of them, 3950 ms.
        store->setEventRuleDuration(VeskEventKind::error, 1.0 + tick * 0.05);
        advance(1.0 / 60);
    }
    EXPECT_EQ(store->prefsWriteCount(), before);
    advance(1);
    EXPECT_EQ(store->prefsWriteCount(), before + 1);
    EXPECT_EQ(saved().eventRules.at("error").durationMs, 3950);

    store->setEventRuleDuration(VeskEventKind::error, 2);
    store.reset(); // quitting writes what is still waiting
    EXPECT_EQ(saved().eventRules.at("error").durationMs, 2000);
}

TEST_F(StoreSettings, AnImmediateSaveAlsoSettlesAWaitingWrite) {
    makeStore();
    store->setEventRuleDuration(VeskEventKind::error, 4);
    // The haptics setter saves at once, and a save writes the whole preferences, so the 4000 ms
    // still waiting goes out with it. Nothing is left to write: another second adds none to the
    // count.
    store->setHapticsEnabled(false);
    EXPECT_EQ(saved().eventRules.at("error").durationMs, 4000);
    const int writes = store->prefsWriteCount();
    advance(1);
    EXPECT_EQ(store->prefsWriteCount(), writes);
}

TEST_F(StoreSettings, RuleSetters) {
    makeStore();
    store->setEventRuleEnabled(VeskEventKind::error, false);
    store->setEventRuleHaptics(VeskEventKind::done, true);
    store->setEventRuleHoldUntilFocused(VeskEventKind::done, true);
    store->setEventRulePalette(VeskEventKind::approval, QStringLiteral("nonsense"));
    // The rule starts on the bezel alone, so the first toggle empties its set and the second adds
    // the notch, which leaves exactly one surface.
    store->toggleEventRuleSurface(VeskEventKind::done, AuraSurface::bezel);
    store->toggleEventRuleSurface(VeskEventKind::done, AuraSurface::notch);
    const ProPreferences p = saved();
    EXPECT_FALSE(p.eventRules.at("error").enabled);
    EXPECT_TRUE(p.eventRules.at("done").hapticsEnabled);
    EXPECT_TRUE(p.eventRules.at("done").holdUntilFocused);
    EXPECT_EQ(p.eventRules.at("approval").paletteID, "approval"); // unknown ids fall back to the kind's own
    EXPECT_EQ(p.eventRules.at("done").surfaces, SurfaceSet{AuraSurface::notch});
    EXPECT_TRUE(store->eventRule(VeskEventKind::done).holdUntilFocused);
    EXPECT_EQ(QVariant::fromValue(store->eventRule(VeskEventKind::done)).value<EventRule>().qmlSurfaces(),
              QVariantList{QVariant::fromValue(Surface::Notch)});

    store->setDisplayTarget(DisplayTarget::window);
    EXPECT_EQ(saved().displayTarget, DisplayTarget::cursor);
    store->setHapticsEnabled(false);
    EXPECT_FALSE(saved().hapticsEnabled);
}

TEST_F(StoreSettings, CanvasTogglesAndPreviews) {
    makeStore();
    store->setSurfaceOnCanvas(AuraSurface::notch); // turned on: a preview on the notch alone, notch shape
    ASSERT_EQ(playback.plays.size(), 1u);
    EXPECT_EQ(playback.plays[0].options.surfaces, SurfaceList{AuraSurface::notch});
    EXPECT_EQ(playback.plays[0].options.shape, AuraShape::notch);
    EXPECT_FALSE(playback.plays[0].options.hold);
    EXPECT_FALSE(playback.plays[0].options.hapticsEnabled);
    EXPECT_TRUE(saved().activeSurfaces.count(AuraSurface::notch));
    EXPECT_EQ(store->surfaceSummary(), QStringLiteral("Camera Notch + Screen Edge + Cursor Ribbon"));

    store->setSurfaceOnCanvas(AuraSurface::notch); // turned off: nothing plays
    EXPECT_EQ(playback.plays.size(), 1u);

    // The desktop would answer 77 if asked for a window, so 9001 in the request shows that the
    // studio's own window number was used.
    desktop.window = 77;
    store->setStudioWindowNumberProvider([] { return std::optional<std::uint32_t>(9001); });
    store->setSurfaceOnCanvas(AuraSurface::window); // a halo around the studio window, bezel shape
    EXPECT_EQ(playback.plays.back().options.targetWindowID, 9001u);
    EXPECT_EQ(playback.plays.back().options.shape, AuraShape::bezel);

    store->previewSurfaces();
    const auto plays = playback.plays.size();
    // The notch is off again by now, so the set grows from bezel, pointer and window to four. The
    // replay carries all four, unlike the single-surface preview made when nothing is held.
    store->setSurfaceOnCanvas(AuraSurface::notch); // while held: the held preview is replayed on the new set
    EXPECT_EQ(playback.plays.size(), plays + 1);
    EXPECT_TRUE(playback.plays.back().options.hold);
    EXPECT_EQ(playback.plays.back().options.surfaces->size(), 4u);
}

TEST_F(StoreSettings, EnablingASurfaceFromAnEventCard) {
    initialPrefs->hasTestedGlow = true;
    makeStore();
    EXPECT_FALSE(store->setSurfaceEnabled(AuraSurface::bezel));
    EXPECT_FALSE(store->toast());
    const int writes = store->prefsWriteCount();
    EXPECT_TRUE(store->setSurfaceEnabled(AuraSurface::notch));
    EXPECT_EQ(store->toast(), "Enabled Camera Notch in Surfaces");
    EXPECT_EQ(store->prefsWriteCount(), writes + 1);
    EXPECT_EQ(playback.plays.size(), 1u);

    breakSaving();
    // A failed save does not undo the change: the call still returns true and the surface stays
    // active in memory.
    EXPECT_TRUE(store->setSurfaceEnabled(AuraSurface::window));
    // The failure stays on screen: no success message over it.
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->rfind("Could not save settings. ", 0), 0u);
    EXPECT_TRUE(store->prefs().activeSurfaces.count(AuraSurface::window));
}

TEST_F(StoreSettings, CadenceDropsOrKeepsTheMeetingSignal) {
    initialPrefs->cadence = SignalCadence::focusQuiet;
    makeStore();
    desktop.frontmost = "us.zoom.xos";
    store->handleSignalURL("vivadozuv://signal?agent=codex&event=error");
    ASSERT_TRUE(store->pendingSignal());
    // Choosing the cadence already in force must leave the held signal and its timer alone; the
    // change to calm further down drops both.
    store->setCadence(SignalCadence::focusQuiet);
    EXPECT_TRUE(store->pendingSignal());
    EXPECT_TRUE(store->hasFocusTimer());
    store->systemWillSleep();
    store->handleSignalURL("vivadozuv://signal?agent=claude&event=error");
    store->setCadence(SignalCadence::calm);
    EXPECT_FALSE(store->pendingSignal());
    EXPECT_FALSE(store->hasFocusTimer());
    EXPECT_FALSE(store->sleepDeferredSignals().empty()); // never touched here
    EXPECT_TRUE(saved().hasConfiguredCadence);
}

TEST_F(StoreSettings, OnceOnlyFlagsAndTheIconFinish) {
    makeStore();
    store->setCadenceConfigured();
    const int writes = store->prefsWriteCount();
    store->setCadenceConfigured();
    store->dismissSetupChecklist();
    store->dismissSetupChecklist();
    EXPECT_EQ(store->prefsWriteCount(), writes + 1);
    EXPECT_TRUE(saved().hasDismissedSetupChecklist);

    store->setIconFinish(IconFinish::titaniumGold);
    EXPECT_EQ(desktop.icons.back(), "titanium-gold");
    desktop.iconExists = false;
    store->setIconFinish(IconFinish::claudeGlass); // a missing image: stored anyway, no message
    EXPECT_EQ(saved().iconFinish, IconFinish::claudeGlass);
    EXPECT_FALSE(store->toast());
}

TEST_F(StoreSettings, CardPulse) {
    makeStore();
    store->pulseAgentCard("codex");
    EXPECT_TRUE(store->isAgentCardPulsing(StudioAgent::codex));
    EXPECT_FALSE(store->isAgentCardPulsing(StudioAgent::claude));
    advance(2.3);
    EXPECT_FALSE(store->isAgentCardPulsing(StudioAgent::codex));
}

} // namespace
