// Palettes and previews: choosing and editing colours, the short previews they start, the held preview's
// timeline, and the welcome glow.
#include "tests/core/StoreTestSupport.h"

#include <QColor>

using namespace vo;
using namespace vo::test;

namespace {

// Drives palette choices, colour edits and previews through a store whose playback is a fake that
// records each play and can be told to refuse. SetUp provides the preferences, a test adjusts them
// before makeStore, and time moves only through advance(), so previews and timeouts fall at exact
// moments. Colour edits are checked in prefs() at once, but the clock is advanced before they are
// read back from the file.
class StorePreviews : public StoreFixture {
protected:
    // Filling initialPrefs here lets the test bodies write through it with -> before they call
    // makeStore.
    void SetUp() override { initialPrefs = setUpPrefs(); }
    // Reads the file, not the store's memory; text that does not decode gives default preferences.
    ProPreferences saved() const { return ProPreferences::decode(readFile(prefsPath())).value_or(ProPreferences{}); }
};

TEST_F(StorePreviews, ChoosingAPalettePreviewsIt) {
    initialPrefs->hasTestedGlow = false;
    makeStore();
    store->selectPalette(QStringLiteral("claude"));
    ASSERT_EQ(playback.plays.size(), 1u);
    EXPECT_EQ(playback.plays[0].options.colors, paletteColors("claude", {}));
    EXPECT_EQ(playback.plays[0].options.durationMs, store->prefs().durationMs);
    // The agent stays "hermes" though the colours are those of "claude": choosing a palette does
    // not change whom the preview plays for.
    EXPECT_EQ(playback.plays[0].options.agent, "hermes");
    EXPECT_TRUE(saved().hasTestedGlow);
    EXPECT_FALSE(store->lastSignal()); // a short preview is not recorded

    store->selectPalette(QStringLiteral("no such palette")); // stored as "hermes"; previewed with the id as given
    EXPECT_EQ(saved().selectedPaletteID, "hermes");
    EXPECT_EQ(playback.plays.size(), 2u);
}

TEST_F(StorePreviews, NoActiveSurfaceNoPreview) {
    initialPrefs->activeSurfaces.clear();
    initialPrefs->hasTestedGlow = false;
    makeStore();
    store->selectPalette(QStringLiteral("codex"));
    EXPECT_TRUE(playback.plays.empty());
    // The flag follows a glow that was really started, not the choice of a palette.
    EXPECT_FALSE(store->prefs().hasTestedGlow);
    // The welcome glow does not need an active surface, so the refusal is what this part relies
    // on.
    playback.answer = false;
    store->previewWelcomeGlow(); // a refused welcome glow marks nothing either
    EXPECT_FALSE(store->prefs().hasTestedGlow);
}

TEST_F(StorePreviews, CustomColourEdits) {
    // With "custom" selected, an edit to the custom colours starts a preview.
    initialPrefs->selectedPaletteID = "custom";
    initialPrefs->customColors = {"#FFFFFF", "#0A84FF", "#000000"};
    makeStore();
    store->setCustomColors(1, QColor(255, 0, 0));
    EXPECT_EQ(store->prefs().customColors[1], "#FF0000");
    EXPECT_EQ(playback.plays.size(), 1u);
    // Gives the edit time to reach the file; prefs() already had it.
    advance(1);
    EXPECT_EQ(saved().customColors[1], "#FF0000");

    store->setCustomColor(7, QColor(0, 255, 0)); // out of range: saved unchanged, still previewed
    advance(1);
    EXPECT_EQ(saved().customColors, (std::vector<std::string>{"#FFFFFF", "#FF0000", "#000000"}));
    EXPECT_EQ(playback.plays.size(), 2u);
    store->setCustomColors(0, QColor()); // not convertible: white
    EXPECT_EQ(store->prefs().customColors[0], "#FFFFFF");

    store->addCustomColor();
    // A new colour goes to the end of the list with this fixed starting value.
    EXPECT_EQ(store->prefs().customColors.back(), "#595959");
    while (store->prefs().customColors.size() < 6) store->addCustomColor();
    // Six colours is the most the list takes. A further add changes neither the list nor the write
    // count, so it is dropped before any save.
    const int writes = store->prefsWriteCount();
    store->addCustomColor();
    EXPECT_EQ(store->prefs().customColors.size(), 6u);
    EXPECT_EQ(store->prefsWriteCount(), writes);

    // With six colours the last valid index is 5, so 6 and -1 are both just outside and remove
    // nothing.
    store->removeCustomColor(6);
    store->removeCustomColor(-1);
    EXPECT_EQ(store->prefs().customColors.size(), 6u);
    store->removeCustomColor(0);
    EXPECT_EQ(store->prefs().customColors.size(), 5u);
    while (store->prefs().customColors.size() > 2) store->removeCustomColor(0);
    // Index 0 is valid here, but two colours is the least the list may hold, so the call does
    // nothing.
    store->removeCustomColor(0);
    EXPECT_EQ(store->prefs().customColors.size(), 2u);
}

TEST_F(StorePreviews, AColourDragPreviewsAtASteadyPaceAndShowsTheLastColour) {
    initialPrefs->selectedPaletteID = "custom";
    makeStore();
    // Sixty edits over one second, with red rising by 4 each time to 59 * 4 = 236, which is EC in
    // hex.
    for (int tick = 0; tick < 60; ++tick) {
        store->setCustomColors(0, QColor(tick * 4, 0, 0));
        advance(1.0 / 60);
    }
    // Leaves time for a preview still waiting when the drag stops; without it the last colour
    // might not have played yet.
    advance(1);
    EXPECT_LE(playback.plays.size(), 6u);
    // The lower bound matters too: waiting for the drag to end before playing would give a single
    // play, not a steady pace.
    EXPECT_GE(playback.plays.size(), 4u);
    EXPECT_EQ(playback.plays.back().options.colors.front(), "#EC0000"); // the last colour dragged to
}

TEST_F(StorePreviews, OtherSelectedPaletteEditsWithoutPreview) {
    makeStore();
    // The selected palette is left as set up instead of being switched to "custom", so the edit
    // plays nothing, even a second later.
    store->setCustomColors(0, QColor(1, 2, 3));
    advance(1);
    EXPECT_TRUE(playback.plays.empty());
}

TEST_F(StorePreviews, AgentPalettes) {
    makeStore();
    store->setAgentPalette(StudioAgent::claude, std::string("custom"), std::vector<std::string>{"#112233", "#445566"});
    EXPECT_EQ(store->agentPaletteOverride(StudioAgent::claude), QStringLiteral("custom"));
    EXPECT_EQ(store->resolvedAgentColors(StudioAgent::claude), (QStringList{"#112233", "#445566"}));
    // The accent is the first colour of the agent's resolved list.
    EXPECT_EQ(store->agentAccentColor(StudioAgent::claude), QColor(0x11, 0x22, 0x33));
    // This one-colour list is not taken up, and the earlier pair stays.
    store->setAgentPalette(StudioAgent::claude, std::string("custom"), std::vector<std::string>{"#fff"});
    EXPECT_EQ(store->resolvedAgentColors(StudioAgent::claude), (QStringList{"#112233", "#445566"}));
    store->setAgentPalette(StudioAgent::claude, std::nullopt, std::nullopt);
    // With no override the agent's own palette id is returned. It is a fallback, not a stored
    // value, as the empty saved map below shows.
    EXPECT_EQ(store->agentPaletteOverride(StudioAgent::claude), QStringLiteral("claude"));
    advance(1);
    EXPECT_TRUE(saved().agentPaletteOverrides.empty());
    EXPECT_TRUE(playback.plays.empty()); // no preview here
}

TEST_F(StorePreviews, HeldPreviewTimeline) {
    initialPrefs->durationMs = 2000;
    makeStore();
    store->previewSurfaces(); // t = 0
    ASSERT_TRUE(store->isDemoHolding());
    ASSERT_EQ(playback.plays.size(), 1u);
    EXPECT_TRUE(playback.plays[0].options.hold);
    // The held play has its own duration and ignores the 2000 ms set in the preferences.
    EXPECT_EQ(playback.plays[0].options.durationMs, 3600);
    // Unlike a short preview, the held one is recorded as the last signal, with a label but no
    // agent.
    EXPECT_EQ(last().agentLabel, "Preview Glow");
    EXPECT_EQ(last().agent, std::nullopt);
    EXPECT_EQ(last().outcome, DeliveryOutcome::delivered);

    advance(10);
    store->selectPalette(QStringLiteral("codex")); // t = 10: replayed in the new palette, 15 s from now
    EXPECT_EQ(playback.plays.size(), 2u);
    EXPECT_EQ(playback.plays[1].options.colors, paletteColors("codex", {}));
    // The first timeout, due at t = 15, passes in this step without ending the hold, since the
    // replay at t = 10 moved the end to t = 25.
    advance(14.9); // t = 24.9
    EXPECT_TRUE(store->isDemoHolding());
    advance(0.2); // t = 25.1
    EXPECT_FALSE(store->isDemoHolding());
    // One fade over the whole timeline, so the replay in the new palette did not count as a faded
    // dismissal.
    EXPECT_EQ(playback.fadedDismissals, 1);
}

TEST_F(StorePreviews, SecondPressEndsTheHoldAndTheOldTimeoutStaysVoid) {
    makeStore();
    store->previewSurfaces();
    advance(5);
    store->stopDemo();
    EXPECT_FALSE(store->isDemoHolding());
    store->previewSurfaces(); // t = 5, a new hold until t = 20
    advance(11);              // t = 16: the first press's timeout would have fired at t = 15
    EXPECT_TRUE(store->isDemoHolding());
    // Now t = 21, past the second hold's own end at t = 20.
    advance(5);
    EXPECT_FALSE(store->isDemoHolding());
}

TEST_F(StorePreviews, HeldPreviewWithoutSurfacesOrEngine) {
    initialPrefs->activeSurfaces.clear();
    makeStore();
    store->previewSurfaces();
    EXPECT_FALSE(store->isDemoHolding());
    EXPECT_EQ(store->toast(), "Turn on at least one surface above.");

    // This call toggles: here it turns the bezel on, and the same call further down turns it off.
    store->setSurfaceOnCanvas(AuraSurface::bezel);
    playback.answer = false;
    store->previewSurfaces();
    EXPECT_FALSE(store->isDemoHolding());
    EXPECT_EQ(store->toast(),
              "Glow preview unavailable on this display: the glow needs a compositing manager and OpenGL.");

    playback.answer = true;
    store->previewSurfaces();
    store->setSurfaceOnCanvas(AuraSurface::bezel); // the last surface off: the hold stops with its message
    EXPECT_FALSE(store->isDemoHolding());
    // The wording differs from the message for starting without surfaces, which tells a stopped
    // hold from one that never began.
    EXPECT_EQ(store->toast(), "Glow stopped — enable at least one surface in Surfaces.");
}

TEST_F(StorePreviews, ShortPreviewEndsTheHeldOne) {
    makeStore();
    store->previewSurfaces();
    store->previewPaletteOnSurfaces({AuraSurface::bezel}, "claude", 2200);
    EXPECT_FALSE(store->isDemoHolding());
    // The short play replaces the held one; the two do not run side by side.
    EXPECT_FALSE(playback.plays.back().options.hold);
}

TEST_F(StorePreviews, WelcomeGlow) {
    initialPrefs = ProPreferences::initialValue();
    // The glow still plays with no active surface, so its surfaces are not taken from the
    // preferences; with a notch present they are the notch and the pointer.
    initialPrefs->activeSurfaces.clear();
    initialPrefs->hapticsEnabled = true;
    desktop.notch = true;
    makeStore();
    store->previewPalette();
    ASSERT_EQ(playback.plays.size(), 1u);
    const auto& o = playback.plays[0].options;
    EXPECT_EQ(o.surfaces, (SurfaceList{AuraSurface::notch, AuraSurface::pointer}));
    EXPECT_EQ(o.shape, AuraShape::notch);
    EXPECT_TRUE(o.hapticsEnabled);
    EXPECT_EQ(o.colors, paletteColors("hermes", {}));
    // Although it played, this glow does not count as a test, unlike the preview from choosing a
    // palette, and it is not recorded as a signal.
    EXPECT_FALSE(store->prefs().hasTestedGlow);
    EXPECT_FALSE(store->lastSignal());
}

} // namespace
