// The store's start-up, toasts, companion wiring and the menu and studio actions.
#include "tests/core/StoreTestSupport.h"

using namespace vo;
using namespace vo::test;

namespace {

using StoreLifecycle = StoreFixture;

// initialPrefs is left unset, so the store finds no preferences and has to make its own.
TEST_F(StoreLifecycle, FirstLaunchMakesAndSavesAMachineIdentifier) {
    makeStore();
    const std::string id = store->prefs().macID;
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id, QString::fromStdString(id).toUpper().toStdString());
    // The file is read without settleFileWrites, so the first save has to be on disk by the time
    // makeStore returns.
    EXPECT_EQ(loadPreferences(dir.path()).value.macID, id);
    EXPECT_FALSE(store->lastSignal());
    EXPECT_EQ(store->prefs().activeSurfaces, ProPreferences::initialValue().activeSurfaces);
}

// initialPrefs stays unset, so the store meets the broken file written here and turns to the copy
// in the other folder. That copy already has a macID, so nothing needs saving and the broken file
// keeps its bytes.
TEST_F(StoreLifecycle, BrokenPreferencesFallBackToTheLegacyCopy) {
    ProPreferences legacy = setUpPrefs();
    legacy.selectedPaletteID = "gemini";
    std::error_code ec;
    legacy.save(dir / "ZudadUvizIri" / "preferences.json", ec);
    // save reports through ec, and without this check a legacy copy that was never written would
    // look like a failed fallback.
    ASSERT_FALSE(ec);
    writeFile(prefsPath(), "{ not json");
    makeStore();
    EXPECT_EQ(store->prefs().selectedPaletteID, "gemini");
    EXPECT_EQ(store->prefs().macID, legacy.macID); // present: no save at start
    EXPECT_EQ(readFile(prefsPath()), "{ not json");
}

// The record is cut-off JSON. It is renamed with .corrupt added, which keeps its bytes and frees
// the usual path for the next record.
TEST_F(StoreLifecycle, UndecodableLastSignalIsMovedAside) {
    writeFile(lastSignalPath(), "[1,2");
    makeStore();
    EXPECT_FALSE(store->lastSignal());
    EXPECT_FALSE(std::filesystem::exists(lastSignalPath()));
    EXPECT_TRUE(std::filesystem::exists(lastSignalPath().string() + ".corrupt"));
}

TEST_F(StoreLifecycle, LastSignalSurvivesARestart) {
    initialPrefs = setUpPrefs();
    makeStore();
    store->handleSignalURL(std::string("vivadozuv://signal?agent=codex&event=error"));
    const LastSignal recorded = *store->lastSignal();
    store.reset();
    // With initialPrefs empty, the second store starts from what the first one left in the folder.
    // Nothing in this test settles the file writes, so the record must reach the disk before the
    // new store reads it.
    initialPrefs.reset();
    makeStore();
    ASSERT_TRUE(store->lastSignal());
    EXPECT_EQ(store->lastSignal()->id, recorded.id);
    EXPECT_EQ(store->lastSignal()->outcome, DeliveryOutcome::delivered);
}

// "one" is shown at 0 s and "two" at 2 s. At 3.5 s the clearing of "one" has come due but must
// leave "two" alone; at 5.2 s "two" is 3.2 s old and gone. Clearing without comparing tokens would
// cut "two" short.
TEST_F(StoreLifecycle, ANewerToastGetsItsFullTime) {
    makeStore();
    store->showToast("one");
    advance(2);
    store->showToast("two");
    advance(1.5); // the first toast's clearing finds a newer token
    EXPECT_EQ(store->toast(), "two");
    advance(1.7);
    EXPECT_FALSE(store->toast());
}

TEST_F(StoreLifecycle, CompanionStartsOnlyWhenGrantedMirroredAndEnabled) {
    struct Case {
        bool granted, mirror, enabled, starts;
    };
    // The first case meets the three conditions and each of the others fails exactly one, so a
    // condition that is no longer checked shows up as a start too many.
    const Case cases[] = {
        {true, true, true, true}, {true, true, false, false}, {false, true, true, false}, {true, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.granted << c.mirror << c.enabled);
        initialPrefs = setUpPrefs();
        initialPrefs->pairingIntent = c.granted ? PairingIntent::granted : PairingIntent::never;
        initialPrefs->mirrorToPhone = c.mirror;
        info.companionEnabled = c.enabled;
        // New fakes bring the counters back to zero for each case. The store of the case before is
        // already gone by then, because the loop ends by resetting it.
        companion = FakeCompanion();
        cloud = FakeCloud();
        makeStore();
        EXPECT_EQ(companion.browsingStarts, c.starts ? 1 : 0);
        EXPECT_EQ(cloud.starts, c.starts ? 1 : 0);
        EXPECT_EQ(cloud.presenceUpdates, c.starts ? 1 : 0);
        store.reset();
    }
}

TEST_F(StoreLifecycle, StartUpReadsScreensPathsDetectionAndLogin) {
    initialPrefs = setUpPrefs();
    initialPrefs->connectedAgentIDs = {"claude", "codex"};
    hooks.paths[StudioAgent::claude] = "/home/u/.claude/settings.json";
    hooks.paths[StudioAgent::gemini] = "/home/u/.gemini/settings.json";
    hooks.detected = {StudioAgent::codex};
    desktop.screens = 2;
    desktop.notch = true;
    loginItem.current = LoginItemStatus::enabled;
    makeStore();
    // A path is listed only for an agent that is connected and has one: codex is connected without
    // a path and gemini has a path without being connected, so claude alone remains.
    EXPECT_EQ(store->connectedPaths(),
              (std::map<std::string, std::string>{{"claude", "/home/u/.claude/settings.json"}}));
    EXPECT_EQ(store->detectedAgents(), std::vector<StudioAgent>{StudioAgent::codex});
    EXPECT_EQ(store->screenCount(), 2);
    EXPECT_TRUE(store->hasNotchedDisplay());
    EXPECT_TRUE(store->launchAtLoginEnabled());

    // Any change of the screens is followed, not only a screen added or removed: a resolution, scale or
    // arrangement change can make a notched screen the one that counts.
    int changes = 0;
    QObject::connect(store.get(), &ProStore::hasNotchedDisplayChanged, [&] { ++changes; });
    desktop.screens = 1;
    desktop.notch = false;
    screenEvents.notify();
    EXPECT_EQ(store->screenCount(), 1);
    EXPECT_FALSE(store->hasNotchedDisplay());
    EXPECT_EQ(changes, 1);
    screenEvents.notify();
    // The second notification brings the same values, so the signal is not emitted again: it
    // follows the value and not the event.
    EXPECT_EQ(changes, 1);
    // The store stops listening when it goes.
    store.reset();
    EXPECT_EQ(screenEvents.observerCount(), 0u);
}

TEST_F(StoreLifecycle, HelloFrameAndPresence) {
    initialPrefs = setUpPrefs();
    initialPrefs->activeSurfaces = {AuraSurface::pointer, AuraSurface::window, AuraSurface::notch};
    // These three ids are what the agents number counts, in the hello frame and in the presence
    // alike.
    initialPrefs->connectedAgentIDs = {"claude", "codex", "gemini"};
    info.version = "2.1";
    info.build = "7";
    makeStore();
    const CompanionControlFrame frame = companion.helloProvider();
    EXPECT_EQ(frame.kind, CompanionControlKind::hello);
    EXPECT_EQ(frame.v, 1);
    EXPECT_EQ(frame.macID, initialPrefs->macID);
    EXPECT_EQ(frame.macName, "Studio Mac");
    EXPECT_EQ(frame.agents, 3);
    // The preferences list pointer, window, notch, yet the frame has notch first and pointer last,
    // so the order sent does not depend on the order in which surfaces were chosen.
    EXPECT_EQ(frame.surfaces, (std::vector<std::string>{"notch", "window", "pointer"}));
    EXPECT_EQ(frame.appVersion, "2.1");
    EXPECT_EQ(frame.build, "7");
    EXPECT_TRUE(frame.nonce && frame.nonce->size() == 36);
    EXPECT_FALSE(frame.phoneID);
    store->publishPresence();
    ASSERT_TRUE(cloud.lastPresence);
    EXPECT_EQ(cloud.lastPresence->surfaces, (std::vector<std::string>{"notch", "window", "pointer"}));
    EXPECT_EQ(cloud.lastPresence->agents, 3);

    // A name made of blanks counts as none, so the host name is used instead.
    desktop.localizedName = "  ";
    EXPECT_EQ(store->macDisplayName(), "studio-mac.local");

    // With the store gone the callbacks are inert.
    store.reset();
    // The store takes its callback back when it is destroyed; the companion lives longer and would
    // otherwise call into an object that is gone.
    EXPECT_FALSE(companion.helloProvider);
}

TEST_F(StoreLifecycle, PairingTheFirstPhoneAndLaterOnes) {
    initialPrefs = setUpPrefs();
    info.companionEnabled = true;
    makeStore();
    PairedPhone phone;
    phone.name = "Ada's iPhone";
    // Calling the callback plays the part of a phone that has just paired. The first pairing turns
    // mirroring on, saves it, starts browsing and publishes presence.
    companion.onPhonePaired(phone);
    EXPECT_TRUE(store->prefs().hasEverPairedPhone);
    EXPECT_TRUE(store->prefs().mirrorToPhone);
    EXPECT_EQ(companion.browsingStarts, 1);
    EXPECT_EQ(cloud.presencePublishes, 1);
    EXPECT_EQ(store->toast(), "Paired with Ada's iPhone · Wi-Fi");
    EXPECT_TRUE(loadPreferences(dir.path()).value.mirrorToPhone);

    store->showToast("No iPhone found on Wi-Fi — open Vivad Ozuv on your iPhone on the same Wi-Fi.");
    advance(100);
    // Shown again because the first toast has expired in the 100 s. Once a phone pairs, its text
    // is no longer true, so pairing takes it down, and a later pairing puts no greeting in its
    // place.
    store->showToast("No iPhone found on Wi-Fi — open Vivad Ozuv on your iPhone on the same Wi-Fi.");
    companion.onPhonePaired(phone);
    EXPECT_EQ(cloud.presencePublishes, 1); // within 300 s
    EXPECT_FALSE(store->toast());
    // This makes 100 + 200 = 300 s since the first publication, which is just enough. The interval
    // counts from that publication: the pairing at 100 s published nothing and did not restart it.
    advance(200);
    companion.onPhonePaired(phone);
    EXPECT_EQ(cloud.presencePublishes, 2);
}

// The store is off, the screen locked, the desktop presenting and the done rule set to hold, each
// of which could stop, delay or hold an ordinary signal. The test glow plays regardless, yet takes
// its 3300 ms from the done rule.
TEST_F(StoreLifecycle, MenuTestGlowSkipsThePolicyAndNeverHolds) {
    initialPrefs = setUpPrefs();
    initialPrefs->isEnabled = false;
    initialPrefs->activeSurfaces = {AuraSurface::pointer, AuraSurface::bezel, AuraSurface::window, AuraSurface::notch};
    initialPrefs->eventRules["done"].holdUntilFocused = true;
    initialPrefs->eventRules["done"].hapticsEnabled = false;
    initialPrefs->eventRules["done"].durationMs = 3300;
    initialPrefs->hapticsEnabled = true;
    initialPrefs->cadence = SignalCadence::focusQuiet;
    makeStore();
    store->screenDidLock();
    desktop.presenting = true;
    store->testGlowFromMenu();
    ASSERT_EQ(playback.plays.size(), 1u);
    const auto& call = playback.plays[0];
    EXPECT_FALSE(call.holdUntilFocused);
    EXPECT_FALSE(call.options.hold);
    // A done signal from a URL used the bezel alone in the intake tests; the menu's glow takes the
    // four active surfaces, in an order that differs from the one set above.
    EXPECT_EQ(call.options.surfaces, (std::vector<AuraSurface>{AuraSurface::notch, AuraSurface::bezel,
                                                               AuraSurface::window, AuraSurface::pointer}));
    EXPECT_EQ(call.options.durationMs, 3300);
    EXPECT_EQ(call.options.agent, "hermes");
    // The done rule turns haptics off while the general switch is on, and here the general switch
    // decides.
    EXPECT_EQ(desktop.doneHaptics, 1);
    EXPECT_EQ(last().outcome, DeliveryOutcome::delivered);
    EXPECT_EQ(last().paletteName, paletteDisplayName(initialPrefs->selectedPaletteID));
}

TEST_F(StoreLifecycle, MenuTestGlowWithoutSurfaces) {
    initialPrefs = setUpPrefs();
    initialPrefs->activeSurfaces.clear();
    makeStore();
    store->testGlowFromMenu();
    EXPECT_TRUE(playback.plays.empty());
    // With nothing to draw on, the engine is not called at all, and the outcome is noSurface, not
    // unavailable.
    EXPECT_EQ(last().outcome, DeliveryOutcome::noSurface);
    EXPECT_EQ(store->toast(), "Turn on at least one surface for this glow.");
}

TEST_F(StoreLifecycle, PausingEndsTheHoldAndDropsThePendingSignal) {
    initialPrefs = setUpPrefs();
    makeStore();
    store->handleSignalURL(std::string("vivadozuv://signal?agent=codex&event=approval&surfaces=pointer"));
    ASSERT_TRUE(store->isHoldingSignal());
    store->setEnabled(false);
    EXPECT_FALSE(store->isHoldingSignal());
    // Pausing fades the glow out, whereas stopOnTerminate takes it down at once.
    EXPECT_EQ(playback.fadedDismissals, 1);
    EXPECT_FALSE(store->prefs().isEnabled);
    EXPECT_FALSE(loadPreferences(dir.path()).value.isEnabled);
}

TEST_F(StoreLifecycle, ResetToFirstRun) {
    initialPrefs = setUpPrefs();
    initialPrefs->connectedAgentIDs = {"claude"};
    initialPrefs->iconFinish = IconFinish::titaniumGold;
    hooks.paths[StudioAgent::claude] = "/x";
    makeStore();
    store->handleSignalURL(std::string("vivadozuv://signal?agent=claude"));
    // The record must be on disk first, or its absence after the reset would prove nothing.
    store->settleFileWrites();
    ASSERT_TRUE(std::filesystem::exists(lastSignalPath()));
    const std::string oldID = store->prefs().macID;
    store->setLaunchedByURL(true);
    store->resetToFirstRun();
    // Settling again makes sure that no write still under way brings the record back after the
    // reset removed it.
    store->settleFileWrites();
    EXPECT_NE(store->prefs().macID, oldID);
    EXPECT_FALSE(store->prefs().macID.empty());
    EXPECT_FALSE(std::filesystem::exists(lastSignalPath()));
    EXPECT_FALSE(store->lastSignal());
    EXPECT_TRUE(store->prefs().connectedAgentIDs.empty());
    EXPECT_TRUE(store->connectedPaths().empty());
    EXPECT_EQ(hooks.forgotten.size(), 7u);
    EXPECT_EQ(desktop.icons.back(), "hermes-glass");
    EXPECT_EQ(store->toast(), "Reset to first run.");
    EXPECT_FALSE(store->launchedByURL());
    EXPECT_EQ(companion.stops, 1);
    EXPECT_EQ(loadPreferences(dir.path()).value.macID, store->prefs().macID);
}

TEST_F(StoreLifecycle, FailedSavesNeverShowSuccess) {
    initialPrefs = setUpPrefs();
    info.companionEnabled = true;
    makeStore();
    // A plain file where the folder should be: every save fails.
    std::filesystem::remove_all(prefsPath().parent_path());
    writeFile(prefsPath().parent_path(), "not a folder");

    // Reset, pairing and pausing must each show this same text in place of their usual toast or
    // silence. The change itself still counts in memory, as the checks after each step show.
    const std::string failed = "Could not save settings. " + prefsPath().parent_path().string() +
                               " is not a folder. preferences.json was left as it was; your changes are kept until "
                               "the next save.";
    store->resetToFirstRun();
    EXPECT_EQ(store->toast(), failed);
    EXPECT_TRUE(store->prefs().macID.size() == 36); // kept in memory

    // Four seconds let the toast expire, so the next check sees a new toast and not the last one.
    advance(4);
    PairedPhone phone;
    phone.name = "Phone";
    companion.onPhonePaired(phone);
    EXPECT_EQ(store->toast(), failed);
    EXPECT_TRUE(store->prefs().mirrorToPhone);

    advance(4);
    store->setEnabled(false);
    EXPECT_EQ(store->toast(), failed);
    EXPECT_FALSE(store->prefs().isEnabled);
}

// A save that fails while the studio is closed (a signal or a background change) is not lost: the studio shows
// it when it next opens.
TEST_F(StoreLifecycle, AFailedSaveWhileTheStudioIsClosedShowsAtTheNextOpening) {
    initialPrefs = setUpPrefs();
    makeStore();
    store->setStudioShown(false);
    std::filesystem::remove_all(prefsPath().parent_path());
    writeFile(prefsPath().parent_path(), "not a folder");

    store->setEnabled(false);
    EXPECT_FALSE(store->toast());
    // A minute is far longer than a toast lives, so the message seen on opening was kept for it
    // and is not a leftover.
    advance(60);
    store->setStudioShown(true);
    ASSERT_TRUE(store->toast());
    // rfind from position 0 can match only at the start, so this is a prefix test and leaves the
    // end of the message open.
    EXPECT_EQ(store->toast()->rfind(
                  "Could not save settings. " + prefsPath().parent_path().string() + " is not a folder.", 0),
              0u);
}

TEST_F(StoreLifecycle, RoomRequestsAreAlwaysNew) {
    makeStore();
    store->openStudioRoom(StudioRoom::palettes);
    // A copy to compare with. Both requests name the same room, and if they were equal, an
    // observer that compares values would miss the second one.
    const auto first = *store->roomRequest();
    store->openStudioRoom(StudioRoom::palettes);
    EXPECT_EQ(store->roomRequest()->room, StudioRoom::palettes);
    EXPECT_NE(*store->roomRequest(), first);
}

TEST_F(StoreLifecycle, SetupGuideRestartsOnboarding) {
    initialPrefs = setUpPrefs();
    initialPrefs->onboardingStep = 3;
    makeStore();
    int opened = 0;
    QObject::connect(store.get(), &ProStore::openStudioRequested, [&] { ++opened; });
    store->openSetupGuide();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(store->prefs().hasCompletedOnboarding);
    EXPECT_EQ(store->prefs().onboardingStep, 0);
}

TEST_F(StoreLifecycle, LinkTestToasts) {
    struct Case {
        int pinged, ready;
        CloudMirrorState state;
        CloudSchemaState schema;
        const char* toast;
    };
    // The number of phones pinged decides first: one gives the singular, two the plural with the
    // number. With none, the cloud message needs both the mirror and the schema ready; a missing
    // index or an unsigned mirror falls back to the Wi-Fi hint.
    const Case cases[] = {
        {1, 1, CloudMirrorState::ready, CloudSchemaState::ready, "Link test sent to your iPhone."},
        {2, 2, CloudMirrorState::ready, CloudSchemaState::ready, "Link test sent to 2 iPhones."},
        {0, 0, CloudMirrorState::ready, CloudSchemaState::ready,
         "No iPhone on Wi-Fi — cloud sync is active, so it still reaches your iPhone when it is away."},
        {0, 0, CloudMirrorState::ready, CloudSchemaState::indexMissing,
         "No iPhone found on Wi-Fi — open Vivad Ozuv on your iPhone on the same Wi-Fi."},
        {0, 0, CloudMirrorState::unavailableUnsigned, CloudSchemaState::unknown,
         "No iPhone found on Wi-Fi — open Vivad Ozuv on your iPhone on the same Wi-Fi."},
    };
    // One store serves the five cases, so sendLinkTest must ask the fakes anew at each call and
    // not keep an earlier answer.
    makeStore();
    for (const auto& c : cases) {
        companion.pingAnswer = c.pinged;
        companion.ready = c.ready;
        cloud.mirrorState = c.state;
        cloud.schema = c.schema;
        EXPECT_EQ(store->sendLinkTest(), c.pinged);
        EXPECT_EQ(store->toast(), c.toast);
    }
}

TEST_F(StoreLifecycle, PhoneTestOfTheIPhoneRoom) {
    initialPrefs = setUpPrefs();
    info.companionEnabled = true;
    makeStore();
    std::optional<std::pair<std::string, std::string>> lines;
    store->companionRoomClosure([&](std::string wifi, std::string icloud) { lines.emplace(wifi, icloud); });
    EXPECT_EQ(store->prefs().pairingIntent, PairingIntent::granted);
    EXPECT_EQ(playback.plays.size(), 1u);
    // With no phone discovered the answer is held back, and the callback has run once 1.5 s have
    // passed.
    EXPECT_FALSE(lines);
    advance(1.5);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->first, "Wi-Fi: no iPhone found — open Vivad Ozuv on your iPhone on the same Wi-Fi.");
    EXPECT_EQ(lines->second, "Cloud sync: not available on Linux.");

    companion.discovered = {"a", "b", "c"};
    lines.reset();
    store->companionRoomClosure([&](std::string wifi, std::string icloud) { lines.emplace(wifi, icloud); });
    // Phones are already discovered this time, so the answer comes within the call, with no time
    // passing.
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->first, "Wi-Fi: found 3 iPhones — open Vivad Ozuv on iPhone to finish the pair.");
}

TEST_F(StoreLifecycle, ShutdownPublishesPresenceBeforeStopping) {
    makeStore();
    companion.calls.clear();
    // Both fakes now write to one list, which is what lets the order between cloud and companion
    // be compared.
    cloud.log = &companion.calls;
    store->shutdownCompanion();
    EXPECT_EQ(cloud.heartbeatCancels, 1);
    EXPECT_EQ(companion.calls, (std::vector<std::string>{"publishPresence", "stop"}));
}

TEST_F(StoreLifecycle, StopOnTerminateEndsTheGlowAtOnce) {
    initialPrefs = setUpPrefs();
    makeStore();
    store->handleSignalURL(std::string("vivadozuv://signal?agent=codex&event=approval&surfaces=pointer"));
    store->stopOnTerminate();
    EXPECT_FALSE(store->isHoldingSignal());
    EXPECT_EQ(playback.immediateDismissals, 1);
}

TEST_F(StoreLifecycle, WakeRefreshesTheCompanion) {
    initialPrefs = setUpPrefs();
    initialPrefs->pairingIntent = PairingIntent::granted;
    initialPrefs->mirrorToPhone = true;
    info.companionEnabled = true;
    makeStore();
    // Start-up has already browsed once; emptying the list leaves only what sleep and wake do.
    companion.calls.clear();
    store->systemWillSleep();
    store->systemDidWake();
    EXPECT_EQ(companion.calls, (std::vector<std::string>{"stop", "startBrowsing"}));
    EXPECT_EQ(cloud.presencePublishes, 1);
}

} // namespace

namespace {

TEST_F(StoreLifecycle, PairingAndMirroringSwitches) {
    initialPrefs = setUpPrefs();
    info.companionEnabled = true;
    makeStore();
    store->grantPairing();
    EXPECT_EQ(store->prefs().pairingIntent, PairingIntent::granted);
    EXPECT_EQ(companion.browsingStarts, 1);
    EXPECT_EQ(cloud.starts, 1);
    EXPECT_EQ(cloud.presenceUpdates, 1);

    store->setMirrorToPhone(true);
    EXPECT_TRUE(store->prefs().mirrorToPhone);
    EXPECT_EQ(companion.browsingStarts, 2);

    // Off: the link stops unless the iPhone room is open; the mirror is left running.
    store->setMirrorToPhone(false);
    EXPECT_EQ(companion.stops, 1);
    // With the room open, restartCompanion browses although mirroring is off, so the stops stay at
    // one while the browsing starts go from two to three.
    store->setViewingCompanionRoom(true);
    store->restartCompanion();
    EXPECT_EQ(companion.browsingStarts, 3);
    EXPECT_EQ(companion.stops, 1);
    EXPECT_FALSE(loadPreferences(dir.path()).value.mirrorToPhone);
}

TEST_F(StoreLifecycle, MirroringOnGrantsPairingButStartsNothingWhenTheCompanionIsOff) {
    initialPrefs = setUpPrefs();
    // Unlike in the test above, companionEnabled is not turned on here. The grant is still stored,
    // so the choice is not lost, but browsing never starts and restartCompanion stops the link
    // instead.
    makeStore();
    store->setMirrorToPhone(true);
    EXPECT_EQ(store->prefs().pairingIntent, PairingIntent::granted);
    EXPECT_EQ(companion.browsingStarts, 0);
    store->restartCompanion();
    EXPECT_EQ(companion.stops, 1);
}

} // namespace

namespace {

TEST_F(StoreLifecycle, PublishedStateIsReadableAsProperties) {
    initialPrefs = setUpPrefs();
    initialPrefs->connectedAgentIDs = {"claude"};
    hooks.paths[StudioAgent::claude] = "/home/u/.claude/settings.json";
    hooks.detected = {StudioAgent::claude, StudioAgent::codex};
    makeStore();
    int prefsChanges = 0, lastChanges = 0;
    QObject::connect(store.get(), &ProStore::prefsChanged, [&] { ++prefsChanges; });
    QObject::connect(store.get(), &ProStore::lastSignalChanged, [&] { ++lastChanges; });

    // The pointer is fetched once and read again after setEnabled, so the object behind the
    // property must stay the same and follow the store's changes.
    const auto* prefs = store->property("prefs").value<PreferencesObject*>();
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->selectedPaletteID(), QString::fromStdString(initialPrefs->selectedPaletteID));
    EXPECT_EQ(prefs->macID(), QString::fromStdString(initialPrefs->macID));
    // Before the first signal the property holds an invalid QVariant, not a record with default
    // values.
    EXPECT_FALSE(store->property("lastSignal").isValid());
    EXPECT_EQ(store->connectedPaths().at("claude"), "/home/u/.claude/settings.json");
    EXPECT_EQ(store->detectedAgents(), (std::vector<StudioAgent>{StudioAgent::claude, StudioAgent::codex}));

    store->handleSignalURL(std::string("vivadozuv://signal?agent=codex&event=error"));
    EXPECT_EQ(lastChanges, 1);
    EXPECT_EQ(store->property("lastSignal").value<LastSignal>().outcome, DeliveryOutcome::delivered);
    store->setEnabled(false);
    // The codex signal came without src=hook and changed no preferences, so the pause alone
    // accounts for this one change.
    EXPECT_EQ(prefsChanges, 1);
    EXPECT_FALSE(prefs->isEnabled());
    store->openStudioRoom(StudioRoom::agents);
    EXPECT_EQ(store->property("roomRequest").value<StudioRoomRequest>().room, StudioRoom::agents);
    EXPECT_EQ(store->property("isHoldingSignal").toBool(), false);
}

} // namespace
