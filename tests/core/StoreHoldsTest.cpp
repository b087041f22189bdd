// Holds, deferral, sleep and lock, the play step's follow-ups and the phone acknowledgement, on a fake clock.
#include "tests/core/StoreTestSupport.h"

using namespace vo;
using namespace vo::test;

namespace {

// Base for the hold tests: bezel, pointer and window are active, the notch is not. Preferences and
// info are set before makeStore, while the desktop, playback and cloud fakes may change during a
// test.
class StoreHolds : public StoreFixture {
protected:
    void SetUp() override {
        initialPrefs = setUpPrefs();
        initialPrefs->activeSurfaces = {AuraSurface::bezel, AuraSurface::pointer, AuraSurface::window};
    }
    void url(const std::string& text) { store->handleSignalURL(text); }
};

TEST_F(StoreHolds, FocusTimerRetriesAMeetingDeferredSignal) {
    initialPrefs->cadence = SignalCadence::focusQuiet;
    makeStore();
    // A meeting app in front is what the focusQuiet cadence waits for. Even an error is deferred,
    // and the focus timer starts to look again later.
    desktop.frontmost = "com.microsoft.teams2";
    url("vivadozuv://signal?agent=codex&event=error");
    EXPECT_EQ(last().outcome, DeliveryOutcome::deferred);
    ASSERT_TRUE(store->hasFocusTimer());
    EXPECT_EQ(scheduler.pendingCount() >= 1, true);

    // The timer started at 0 s and ticks every 8 s. The second signal comes at 3 s, and 3 + 5 = 8
    // is the first tick. Had the second signal restarted the timer, the ticks would fall at 11 s
    // and 19 s and the checks below would fail.
    advance(3);
    url("vivadozuv://signal?agent=claude&event=error"); // replaces the first, keeps the timer's schedule
    advance(5);                                         // first tick at 8 s: meeting still in front
    EXPECT_TRUE(playback.plays.empty());
    EXPECT_TRUE(store->pendingSignal());

    desktop.frontmost = "com.apple.Terminal";
    // The meeting is over, but nothing reacts to that by itself. At 15.9 s the signal still waits
    // for the next tick.
    advance(7.9);
    EXPECT_TRUE(playback.plays.empty());
    advance(0.1); // the tick at 16 s
    ASSERT_EQ(playback.plays.size(), 1u);
    // Only one signal can be pending, so codex was dropped when claude replaced it and does not
    // play later.
    EXPECT_EQ(playback.plays[0].options.agent, "claude");
    EXPECT_EQ(last().outcome, DeliveryOutcome::delivered);
    EXPECT_FALSE(store->pendingSignal());
    EXPECT_FALSE(store->hasFocusTimer());
}

TEST_F(StoreHolds, PausingDropsAPendingSignalButKeepsASleepDeferredOne) {
    initialPrefs->cadence = SignalCadence::focusQuiet;
    makeStore();
    desktop.presenting = true;
    // This signal is deferred by the presentation and goes into the pending slot. The next one
    // arrives during sleep and goes into the sleep list, so the two are kept apart and pausing can
    // treat them differently.
    url("vivadozuv://signal?agent=codex&event=error");
    ASSERT_TRUE(store->pendingSignal());
    store->systemWillSleep();
    url("vivadozuv://signal?agent=claude&event=error");
    store->setEnabled(false);
    EXPECT_FALSE(store->pendingSignal());
    EXPECT_FALSE(store->hasFocusTimer());
    EXPECT_FALSE(store->sleepDeferredSignals().empty());
    // Ended before the wake, because a signal released during a presentation would be deferred
    // again under focusQuiet.
    desktop.presenting = false;
    store->systemDidWake(); // still plays while paused: it was decided before
    ASSERT_EQ(playback.plays.size(), 1u);
    EXPECT_EQ(playback.plays[0].options.agent, "claude");
    store->setEnabled(true);
    // 20 s is enough for two ticks of 8 s. Nothing more plays, so enabling does not bring the
    // dropped codex signal back.
    advance(20);
    EXPECT_EQ(playback.plays.size(), 1u);
}

TEST_F(StoreHolds, WakePlaysAPendingSignalAtOnceWhenNothingIsInFront) {
    initialPrefs->cadence = SignalCadence::focusQuiet;
    makeStore();
    desktop.presenting = true;
    url("vivadozuv://signal?agent=codex&event=error");
    store->systemWillSleep();
    // Sleep stops the ticking but leaves the signal in its slot, so there is still something to
    // play on waking.
    EXPECT_FALSE(store->hasFocusTimer());
    EXPECT_TRUE(store->pendingSignal());
    desktop.presenting = false;
    // Waking checks the pending signal directly and does not start a new 8 s wait, so the glow is
    // there with no time advanced.
    store->systemDidWake();
    ASSERT_EQ(playback.plays.size(), 1u);
    EXPECT_FALSE(store->hasFocusTimer());
}

TEST_F(StoreHolds, TickWithNothingPendingStopsTheTimer) {
    makeStore();
    // Started by hand with an empty slot. The first tick at 8 s finds nothing to do and must end
    // the timer, or it would run on for good.
    store->startFocusTimer();
    ASSERT_TRUE(store->hasFocusTimer());
    advance(8);
    EXPECT_FALSE(store->hasFocusTimer());
    EXPECT_TRUE(playback.plays.empty());
}

TEST_F(StoreHolds, SignalWhileLockedPlaysOnlyWhenAwakeAndUnlocked) {
    makeStore();
    store->systemWillSleep();
    store->screenDidLock();
    url("vivadozuv://signal?agent=codex");
    EXPECT_EQ(last().outcome, DeliveryOutcome::deferred);
    EXPECT_EQ(lastNote(), "Held while this computer is asleep or locked");
    store->systemDidWake(); // awake, but the lock screen is up
    EXPECT_TRUE(playback.plays.empty());
    // The engine too is resumed only when both conditions are over. Resuming on wake alone would
    // let glows run behind the lock screen.
    EXPECT_EQ(playback.resumes, 0);
    EXPECT_TRUE(store->isSystemAsleepOrLocked());
    url("vivadozuv://signal?agent=claude"); // still held back
    EXPECT_EQ(last().outcome, DeliveryOutcome::deferred);
    store->screenDidUnlock();
    ASSERT_EQ(playback.plays.size(), 1u);
    // First in, first out: codex was held first, and claude, added between wake and unlock, queues
    // behind it.
    EXPECT_EQ(playback.plays[0].options.agent, "codex");
    EXPECT_EQ(playback.resumes, 1);
    EXPECT_EQ(last().outcome, DeliveryOutcome::delivered);
    // The second waits for the first to end.
    playback.completeLatest();
    ASSERT_EQ(playback.plays.size(), 2u);
    EXPECT_EQ(playback.plays[1].options.agent, "claude");
    EXPECT_TRUE(store->sleepDeferredSignals().empty());
}

TEST_F(StoreHolds, UnlockDuringAPresentationInFocusQuietDefersAgain) {
    initialPrefs->cadence = SignalCadence::focusQuiet;
    makeStore();
    store->screenDidLock();
    url("vivadozuv://signal?agent=codex");
    // The presentation begins while the screen is locked. Unlocking judges the held signal by the
    // cadence anew, so it moves from the sleep list to the pending slot and plays at the next 8 s
    // tick.
    desktop.presenting = true;
    store->screenDidUnlock();
    EXPECT_TRUE(playback.plays.empty());
    ASSERT_TRUE(store->pendingSignal());
    EXPECT_TRUE(store->hasFocusTimer());
    desktop.presenting = false;
    advance(8);
    EXPECT_EQ(playback.plays.size(), 1u);
}

TEST_F(StoreHolds, HeldApprovalSurvivesSleepAndItsPollRestarts) {
    // Both are needed for the acknowledgement poll: the companion gives the hold a packet ID, and
    // the entitlement lets the cloud be read.
    info.companionEnabled = true;
    info.cloudEntitled = true;
    makeStore();
    url("vivadozuv://signal?agent=codex&event=approval&surfaces=window");
    ASSERT_TRUE(store->isHoldingSignal());
    ASSERT_TRUE(store->holdPacketID());
    EXPECT_TRUE(store->isAckPollRunning());
    // Sleep pauses the engine and stops the poll without ending the hold. The packet stays in
    // force, so waking can restart the poll for the same glow.
    store->systemWillSleep();
    EXPECT_FALSE(store->isAckPollRunning());
    EXPECT_TRUE(playback.paused);
    EXPECT_TRUE(store->isHoldingSignal());
    store->systemDidWake();
    EXPECT_FALSE(playback.paused);
    EXPECT_TRUE(store->isAckPollRunning());
}

TEST_F(StoreHolds, IdenticalHeldDoneRefreshesInsteadOfReplaying) {
    initialPrefs->mirrorToPhone = true;
    info.companionEnabled = true;
    makeStore();
    url("vivadozuv://signal?agent=codex&src=hook&surfaces=pointer");
    ASSERT_EQ(playback.plays.size(), 1u);
    ASSERT_TRUE(store->isHoldingSignal());
    EXPECT_EQ(companion.broadcasts.size(), 1u);
    // A refresh starts no new glow, so a changed record ID is the sign that the second signal was
    // still recorded.
    const auto firstRecord = last().id;

    advance(4);
    url("vivadozuv://signal?agent=codex&src=hook&surfaces=pointer");
    ASSERT_EQ(playback.plays.size(), 1u);
    // The phone already shows this hold, so neither the local broadcast nor the cloud gets a
    // second packet.
    EXPECT_EQ(companion.broadcasts.size(), 1u);
    EXPECT_EQ(cloud.published.size(), 1u);
    EXPECT_NE(last().id, firstRecord);
    EXPECT_EQ(last().outcome, DeliveryOutcome::delivered);
    // The confirmation ran at once: the hook's agent is verified.
    EXPECT_TRUE(store->prefs().verifiedAgentIDs.count("codex"));
    // The refresh counts for the calm cooldown.
    advance(1);
    // 5 s after the first glow but only 1 s after the refresh. It is muted because the cooldown
    // counts from the refresh.
    url("vivadozuv://signal?agent=claude");
    EXPECT_EQ(last().outcome, DeliveryOutcome::muted);

    // A different palette replays and mirrors a new packet.
    advance(3);
    // 4 s after the refresh, so past the cooldown. Agent, event and surfaces are unchanged, so the
    // new palette alone makes the signature differ.
    url("vivadozuv://signal?agent=codex&src=hook&surfaces=pointer&palette=gemini");
    EXPECT_EQ(playback.plays.size(), 2u);
    EXPECT_EQ(companion.broadcasts.size(), 2u);
}

TEST_F(StoreHolds, StudioTestDuringAnExternalHoldReplaysPlainly) {
    // Gives the studio test the same palette as the held glow, so the two look alike and the test
    // must still not be taken for a refresh.
    initialPrefs->selectedPaletteID = "hermes";
    makeStore();
    url("vivadozuv://signal?agent=hermes&surfaces=pointer");
    ASSERT_TRUE(store->isHoldingSignal());
    store->testGlowFromMenu();
    ASSERT_EQ(playback.plays.size(), 2u);
    // A studio test runs for its normal time and replaces the external hold, so afterwards nothing
    // is held.
    EXPECT_FALSE(playback.plays[1].holdUntilFocused);
    EXPECT_FALSE(store->isHoldingSignal());
}

TEST_F(StoreHolds, InteractionHoldHasNoPacketAndNoPoll) {
    info.companionEnabled = true;
    info.cloudEntitled = true;
    makeStore();
    url("vivadozuv://signal?agent=codex&event=approval&surfaces=pointer");
    // On the pointer, an approval is ended by interaction at this computer, with 900 s as the
    // limit. The phone has nothing to acknowledge, so there is no packet ID or poll even with the
    // companion on and the entitlement given.
    EXPECT_EQ(playback.plays.back().maxHoldSeconds, 900);
    EXPECT_TRUE(playback.plays.back().interactionHold);
    EXPECT_FALSE(store->holdPacketID());
    EXPECT_FALSE(store->isAckPollRunning());
}

TEST_F(StoreHolds, AcknowledgementPollReadsAtMost24TimesThenStops) {
    info.companionEnabled = true;
    info.cloudEntitled = true;
    makeStore();
    url("vivadozuv://signal?agent=codex&event=approval&surfaces=window");
    const std::string id = *store->holdPacketID();
    // The first read is due at 1.5 s: none after 1.4 s, one after 0.1 s more.
    advance(1.4);
    EXPECT_TRUE(cloud.fetches.empty());
    advance(0.1);
    EXPECT_EQ(cloud.fetches.size(), 1u);
    // Far longer than the other 23 reads take, so a 25th would show up here.
    advance(200);
    EXPECT_EQ(cloud.fetches.size(), 24u);
    EXPECT_FALSE(store->isAckPollRunning());
    EXPECT_TRUE(store->isHoldingSignal()); // the hold ends by its own limit
    for (const auto& f : cloud.fetches) EXPECT_EQ(f, id);
}

TEST_F(StoreHolds, AcknowledgementEndsOnlyTheHeldPacket) {
    info.companionEnabled = true;
    info.cloudEntitled = true;
    makeStore();
    url("vivadozuv://signal?agent=codex&event=approval&surfaces=window");
    const std::string id = *store->holdPacketID();
    // An acknowledgement for some other packet still updates the time of the last one, but it must
    // not end a hold the user has not answered.
    companion.onAcknowledged("00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(store->lastiPhoneAckAt());
    EXPECT_TRUE(store->isHoldingSignal());

    // Marked only in the fake cloud, so the store finds out through its own poll and not through
    // the companion's callback.
    cloud.acked.insert(id);
    advance(1.5); // the first read
    EXPECT_FALSE(store->isHoldingSignal());
    EXPECT_FALSE(store->holdPacketID());
    EXPECT_EQ(playback.fadedDismissals, 1);
    EXPECT_EQ(store->toast(), "Acknowledged on iPhone");
    // The count is kept and 30 s pass, to show that the poll ended with the hold and does not go
    // on reading for a finished packet.
    const auto reads = cloud.fetches.size();
    advance(30);
    EXPECT_EQ(cloud.fetches.size(), reads);
}

TEST_F(StoreHolds, NoPollWithoutEntitlementOrCompanion) {
    info.companionEnabled = true;
    info.cloudEntitled = false;
    makeStore();
    url("vivadozuv://signal?agent=codex&event=approval&surfaces=window");
    // The companion alone is enough for a packet ID. Only the reading of acknowledgements depends
    // on the entitlement.
    EXPECT_TRUE(store->holdPacketID());
    EXPECT_FALSE(store->isAckPollRunning());
}

TEST_F(StoreHolds, EngineEndsTheHold) {
    makeStore();
    url("vivadozuv://signal?agent=codex&event=approval&surfaces=window");
    ASSERT_TRUE(store->isHoldingSignal());
    // Plays the engine's part when a glow runs out. The signature must be cleared along with the
    // hold, or the identical signal below would be compared with a glow that is no longer on
    // screen.
    playback.completeLatest();
    EXPECT_FALSE(store->isHoldingSignal());
    EXPECT_FALSE(store->activeHoldSignature());
    // A later identical signal plays anew.
    url("vivadozuv://signal?agent=codex&event=approval&surfaces=window");
    EXPECT_EQ(playback.plays.size(), 2u);
}

TEST_F(StoreHolds, LateCompletionOfAnOlderHoldIsIgnored) {
    makeStore();
    url("vivadozuv://signal?agent=codex&event=approval&surfaces=window");
    // A copy of the callback, taken before the next play grows the vector. It still belongs to the
    // codex hold.
    auto olderComplete = playback.plays.back().onComplete;
    url("vivadozuv://signal?agent=claude&event=approval&surfaces=window");
    ASSERT_TRUE(store->isHoldingSignal());
    // By now claude's hold is the current one. A completion has to be tied to the glow it came
    // from, or this late call would end the wrong hold.
    olderComplete();
    EXPECT_TRUE(store->isHoldingSignal());
}

TEST_F(StoreHolds, EngineRefusalAndLateUnavailability) {
    makeStore();
    // The engine refuses at the moment of playing. Everything that would follow a glow must then
    // be missing: hold, packet ID and desktop cue.
    playback.answer = false;
    url("vivadozuv://signal?agent=codex&event=approval&surfaces=window");
    EXPECT_EQ(last().outcome, DeliveryOutcome::unavailable);
    EXPECT_EQ(store->toast(),
              "Glow preview unavailable on this display: the glow needs a compositing manager and OpenGL.");
    EXPECT_FALSE(store->isHoldingSignal());
    EXPECT_FALSE(store->holdPacketID());
    EXPECT_EQ(desktop.cues.size(), 0u);

    playback.answer = true;
    advance(4);
    url("vivadozuv://signal?agent=codex&event=error");
    ASSERT_EQ(last().outcome, DeliveryOutcome::delivered);
    advance(4); // the toast is gone
    // The engine first accepted the glow and reports the failure later. The record that said
    // delivered is corrected afterwards, and its surfaces are emptied because nothing was shown.
    playback.plays.back().onUnavailable();
    EXPECT_EQ(last().outcome, DeliveryOutcome::unavailable);
    EXPECT_TRUE(last().surfaces.empty());
    EXPECT_FALSE(store->toast()); // external: no toast
    // After an unavailable done glow, the next done is not cooled down.
    url("vivadozuv://signal?agent=codex");
    // Half a second is well within the cooldown of a done glow. Reporting it unavailable takes the
    // cooldown back, so claude's signal is delivered and not muted.
    advance(0.5);
    playback.plays.back().onUnavailable();
    url("vivadozuv://signal?agent=claude");
    EXPECT_EQ(last().outcome, DeliveryOutcome::delivered);
}

TEST_F(StoreHolds, ConfirmationAndPulseBelongToTheNewestGlow) {
    initialPrefs->cadence = SignalCadence::lively;
    makeStore();
    url("vivadozuv://signal?agent=codex&src=hook");
    advance(0.5);
    url("vivadozuv://signal?agent=claude&src=hook");
    // A glow's confirmation is delayed by a little under 0.85 s and cancelled when a newer glow
    // starts. At 0.9 s codex is past that time and claude, at 0.4 s, is not, so neither is
    // confirmed yet.
    advance(0.4); // 0.9 s after the first: its confirmation was superseded
    EXPECT_FALSE(store->pulsingAgents().count("codex"));
    EXPECT_FALSE(store->prefs().verifiedAgentIDs.count("codex"));
    advance(0.5);
    EXPECT_TRUE(store->pulsingAgents().count("claude"));
    EXPECT_TRUE(store->prefs().verifiedAgentIDs.count("claude"));
    EXPECT_TRUE(store->prefs().hasTestedGlow);
    // The card's pulse is a timed effect too and is over by now, while the verified mark stays.
    advance(2.2);
    EXPECT_TRUE(store->pulsingAgents().empty());
}

TEST_F(StoreHolds, FirstHookSignalOfAHarnessAnnouncesItOnce) {
    initialPrefs->cadence = SignalCadence::lively;
    makeStore();
    url("vivadozuv://signal?agent=Build%20Bot&src=hook");
    // Just long enough for the delayed confirmation, which sets the live flag, shows the toast and
    // starts the pulse.
    advance(0.85);
    ASSERT_TRUE(store->prefs().customAgents.size() == 1);
    EXPECT_TRUE(store->prefs().customAgents[0].isLive);
    // The name stands between U+2068 and U+2069, the Unicode isolates, so a name written right to
    // left cannot reorder the rest of the sentence.
    EXPECT_EQ(store->toast(), "\u2068Build Bot\u2069 connected and live.");
    EXPECT_TRUE(store->pulsingAgents().count("build-bot"));
    // Lets the first toast run out, so that a toast after the second signal could only be a new
    // one. The harness is already live, so none appears.
    advance(4);
    url("vivadozuv://signal?agent=Build%20Bot&src=hook");
    advance(0.85);
    EXPECT_FALSE(store->toast());
}

TEST_F(StoreHolds, LoginNudgeAfterTheFirstVerifiedAgent) {
    initialPrefs->cadence = SignalCadence::lively;
    makeStore();
    url("vivadozuv://signal?agent=codex&src=hook");
    advance(0.85);
    EXPECT_FALSE(store->showLoginVictoryNudge());
    // The nudge has a delay of its own after the confirmation: absent at 0.85 s, present by 1.75
    // s.
    advance(0.9);
    EXPECT_TRUE(store->showLoginVictoryNudge());
}

TEST_F(StoreHolds, GlowRequestFields) {
    initialPrefs->displayTarget = DisplayTarget::main;
    desktop.window = 77;
    makeStore();
    // The surfaces are given as window,bezel and come out as bezel, window, so the shape is bezel
    // whatever the order in the URL. The encoded spaces around the bundle are trimmed before the
    // desktop is asked for its window.
    url("vivadozuv://signal?agent=codex&event=error&surfaces=window,bezel&bundle=%20com.mitchellh.ghostty%20"
        "&term=ghostty&session=abc");
    const auto& o = playback.plays.back().options;
    EXPECT_EQ(o.shape, AuraShape::bezel);
    EXPECT_EQ(o.surfaces, (std::vector<AuraSurface>{AuraSurface::bezel, AuraSurface::window}));
    EXPECT_EQ(o.display, DisplayTarget::main);
    EXPECT_EQ(o.motionStyle, AuraMotionStyle::error);
    EXPECT_EQ(o.targetWindowID, 77u);
    ASSERT_FALSE(desktop.windowQueries.empty());
    EXPECT_EQ(desktop.windowQueries.back().bundle, "com.mitchellh.ghostty");
    EXPECT_EQ(desktop.windowQueries.back().term, "ghostty");
    // The window surface was asked for, so the query is marked as required.
    EXPECT_TRUE(desktop.windowQueries.back().required);

    // An empty colour list falls back to the single default colour.
    PendingSignal s;
    // Built by hand and passed straight to playGlow, without URL parsing, so that an empty colour
    // list reaches the fallback. Both colorHex and the colours list must get the default.
    s.agentKey = "codex";
    s.paletteID = "custom";
    s.colors = std::vector<std::string>{};
    s.surfaces = {AuraSurface::pointer};
    s.origin = SignalOrigin::studio;
    store->playGlow(s);
    EXPECT_EQ(playback.plays.back().options.colorHex, "#0A84FF");
    EXPECT_EQ(playback.plays.back().options.colors, std::vector<std::string>{"#0A84FF"});
    EXPECT_EQ(playback.plays.back().options.shape, AuraShape::pointer);
}

// Three answers are told apart: a window number, 0 for a window that was wanted but not found, and
// nullopt for no window target at all.
TEST_F(StoreHolds, WindowTargetRules) {
    makeStore();
    const std::vector<AuraSurface> window{AuraSurface::window};
    const std::vector<AuraSurface> pointer{AuraSurface::pointer};
    // External on the window surface, terminal not found: 0 (asked, none found).
    EXPECT_EQ(store->studioWindowTarget(window, SignalOrigin::external, std::nullopt, std::nullopt), 0u);
    // External on the pointer alone: none when not found.
    EXPECT_EQ(store->studioWindowTarget(pointer, SignalOrigin::external, std::nullopt, std::nullopt), std::nullopt);
    // The pointer can do without a window, so the desktop is still asked but the query is not
    // marked as required.
    EXPECT_FALSE(desktop.windowQueries.back().required);
    // Studio on the pointer: none, without asking.
    const auto asked = desktop.windowQueries.size();
    EXPECT_EQ(store->studioWindowTarget(pointer, SignalOrigin::studio, std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(desktop.windowQueries.size(), asked);
    // Studio on the window surface while the studio is open: the studio's own window.
    store->setStudioWindowNumberProvider([] { return std::optional<std::uint32_t>(9001); });
    // The provider's number is used as it is, so a test glow frames the studio and not some
    // terminal window.
    EXPECT_EQ(store->studioWindowTarget(window, SignalOrigin::studio, std::nullopt, std::nullopt), 9001u);
}

TEST_F(StoreHolds, LinkTestMirrorWithoutAPhoneSaysSo) {
    info.companionEnabled = true;
    makeStore();
    // The link test reaches both the local broadcast and the cloud although mirroring is off in
    // the preferences. The argument sets the broadcast's second value: 0.0 for false and 2.2 for
    // true, where the toast says the search is still going on.
    store->iPhoneLinkTestGlow(false);
    ASSERT_EQ(playback.plays.size(), 1u);
    EXPECT_EQ(cloud.published.size(), 1u);
    ASSERT_EQ(companion.broadcasts.size(), 1u);
    EXPECT_EQ(companion.broadcasts[0].second, 0.0);
    EXPECT_EQ(store->toast(), "Glow shown on this computer · No iPhone running Vivad Ozuv found on Wi-Fi.");
    store->iPhoneLinkTestGlow(true);
    EXPECT_EQ(companion.broadcasts[1].second, 2.2);
    EXPECT_EQ(store->toast(), "Glow shown on this computer · Looking for your iPhone on Wi-Fi…");
    // A plain signal with mirroring off goes nowhere.
    url("vivadozuv://signal?agent=codex&event=error");
    EXPECT_EQ(companion.broadcasts.size(), 2u);
}

TEST_F(StoreHolds, PacketCarriesTheSignal) {
    initialPrefs->mirrorToPhone = true;
    info.companionEnabled = true;
    makeStore();
    // Short colours are expanded, f00 to #FF0000, and own colours switch the palette to custom.
    // The duration is given in seconds, so 3 becomes 3000 ms in the packet.
    url("vivadozuv://signal?agent=codex&event=error&colors=f00,0f0&duration=3&session=s-1");
    ASSERT_EQ(cloud.published.size(), 1u);
    const auto& p = cloud.published[0];
    EXPECT_EQ(p.agent, "codex");
    EXPECT_EQ(p.event, "error");
    EXPECT_EQ(p.paletteID, "custom");
    EXPECT_EQ(p.colors, (std::vector<std::string>{"#FF0000", "#00FF00"}));
    EXPECT_EQ(p.durationMs, 3000);
    EXPECT_EQ(p.session, "s-1");
    EXPECT_EQ(p.senderMacName, "Studio Mac");
    EXPECT_EQ(p.sentAtEpoch, wall);
    EXPECT_FALSE(p.persistent);
}

} // namespace

namespace {

TEST_F(StoreHolds, DismissedHoldIsReplayedNotRefreshed) {
    initialPrefs->cadence = SignalCadence::lively;
    info.companionEnabled = true;
    info.cloudEntitled = true;
    makeStore();
    url("vivadozuv://signal?agent=codex&src=hook&surfaces=window,pointer");
    ASSERT_TRUE(store->isHoldingSignal());
    // Dismissing clears the signature, packet ID and poll together with the glow. A signature left
    // behind would make the next identical signal a refresh of something no longer visible.
    store->dismissHold();
    EXPECT_EQ(playback.fadedDismissals, 1);
    EXPECT_FALSE(store->isHoldingSignal());
    EXPECT_FALSE(store->activeHoldSignature());
    EXPECT_FALSE(store->holdPacketID());
    EXPECT_FALSE(store->isAckPollRunning());
    url("vivadozuv://signal?agent=codex&src=hook&surfaces=window,pointer");
    EXPECT_EQ(playback.plays.size(), 2u);
    EXPECT_TRUE(store->isHoldingSignal());
    // Safe when nothing is held.
    store->dismissHold();
    // The call before this one ended the second hold. This one finds nothing held and sends no
    // dismissal, so three calls in all give a count of 2.
    store->dismissHold();
    EXPECT_EQ(playback.fadedDismissals, 2);
}

} // namespace
