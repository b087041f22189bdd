/*
 * Drives a StudioFrame against a store built from chosen preferences, then checks the frame's
 * getters, the store, or the calls its collaborators recorded. Preferences and fixture fields such
 * as info and hooks are set first, open() then builds the store and the frame, and the test acts
 * on them. Tests move time with advance(), so delayed work, such as the end of a glow or the
 * clearing of a room request, happens at exact points.
 */
#include "app/ui/studio/StudioFrame.h"

#include "tests/core/StoreTestSupport.h"

#include <QSignalSpy>

namespace vo::test {
namespace {

// frame belongs to the derived class, so at the end of a test it is destroyed before the base's
// store and scheduler, which it was given as plain pointers. It still needs the store then:
// destroying it on the phone room stops the companion.
class StudioFrameTest : public StoreFixture {
public:
    std::unique_ptr<StudioFrame> frame;

    void open(ProPreferences prefs = setUpPrefs()) {
        initialPrefs = prefs;
        makeStore();
        frame = std::make_unique<StudioFrame>();
        // The scheduler comes first because setStore can act at once on a waiting room request,
        // and clearing that request is a scheduled step.
        frame->setScheduler(&scheduler);
        frame->setStore(store.get());
    }
};

TEST_F(StudioFrameTest, TestOnceKeepsGlowingUntilOneSecondPointTwoAfterTheLatestPress) {
    open();
    frame->testOnce();
    ASSERT_EQ(playback.plays.size(), 1u);
    EXPECT_TRUE(frame->isGlowing());
    advance(0.8);
    frame->testOnce();
    EXPECT_EQ(playback.plays.size(), 2u);
    // The first press's task comes due at 1.2 s and must leave the label alone.
    advance(1.19);
    EXPECT_TRUE(frame->isGlowing());
    // The second press came at 0.8 s and glows until 2.0 s. The clock now stands at 1.99 s, and
    // this step to 2.01 s crosses that end.
    advance(0.02);
    EXPECT_FALSE(frame->isGlowing());
}

TEST_F(StudioFrameTest, TestOnceWithoutSurfaceShowsTheToastAndStartsNothing) {
    ProPreferences prefs = setUpPrefs();
    prefs.activeSurfaces.clear();
    open(prefs);
    frame->testOnce();
    EXPECT_TRUE(playback.plays.empty());
    EXPECT_FALSE(frame->isGlowing());
    EXPECT_EQ(store->toastText(), "Turn on at least one surface above.");

    // Replaces the toast left by testOnce, so the next check passes only if the shortcut shows the
    // text itself.
    store->showToast("other");
    frame->holdPreviewShortcut();
    EXPECT_EQ(store->toastText(), "Turn on at least one surface above.");
    EXPECT_FALSE(frame->hasActiveSurface());
}

TEST_F(StudioFrameTest, HelpTextFollowsTheDoneRule) {
    ProPreferences prefs = setUpPrefs();
    prefs.eventRules.at("done").durationMs = 2500;
    open(prefs);
    EXPECT_EQ(frame->testOnceHelp(), "Play a single glow (2.5 s)");
}

TEST_F(StudioFrameTest, KeysAreInertDuringOnboarding) {
    ProPreferences prefs = setUpPrefs();
    prefs.hasCompletedOnboarding = false;
    // With no surface, Ctrl+D would show the toast once onboarding is complete, so an empty toast
    // proves the key was ignored.
    prefs.activeSurfaces.clear();
    open(prefs);
    frame->holdPreviewShortcut();
    frame->escapeShortcut();
    EXPECT_TRUE(store->toastText().isEmpty());
    EXPECT_FALSE(frame->escapeEnabled());
    EXPECT_FALSE(frame->onboardingComplete());
}

TEST_F(StudioFrameTest, EscapeDismissesAHeldSignal) {
    ProPreferences prefs = setUpPrefs();
    prefs.activeSurfaces.insert(AuraSurface::window);
    open(prefs);
    EXPECT_FALSE(frame->escapeEnabled());
    store->handleSignalURL(std::string("vivadozuv://signal?agent=claude&event=approval&surfaces=window"));
    ASSERT_TRUE(store->isHoldingSignal());
    EXPECT_TRUE(frame->escapeEnabled());
    frame->escapeShortcut();
    EXPECT_FALSE(store->isHoldingSignal());
    EXPECT_FALSE(frame->escapeEnabled());
}

TEST_F(StudioFrameTest, RoomRequestsSwitchAndAreClearedAfterwards) {
    open();
    QSignalSpy roomChanges(frame.get(), &StudioFrame::roomChanged);
    store->openStudioRoom(StudioRoom::agents);
    EXPECT_EQ(frame->room(), Room::Agents);
    EXPECT_EQ(frame->title(), "Agents");
    EXPECT_EQ(frame->subtitle(), "Every tool, one quiet signal.");
    EXPECT_EQ(roomChanges.count(), 1);
    // The switch has already happened, but the request stays in the store until the scheduler
    // runs; advance(0) runs the step that clears it without moving the clock.
    ASSERT_TRUE(store->roomRequest().has_value());
    advance(0);
    EXPECT_FALSE(store->roomRequest().has_value());

    // The room already on screen: no change, and the request is still taken.
    store->openStudioRoom(StudioRoom::agents);
    advance(0);
    EXPECT_EQ(roomChanges.count(), 1);
    EXPECT_FALSE(store->roomRequest().has_value());
}

TEST_F(StudioFrameTest, ARequestPublishedBeforeTheWindowOpensIsTaken) {
    initialPrefs = setUpPrefs();
    makeStore();
    store->openStudioRoom(StudioRoom::palettes);
    StudioFrame late;
    late.setScheduler(&scheduler);
    late.setStore(store.get());
    EXPECT_EQ(late.room(), Room::Palettes);
    advance(0);
    EXPECT_FALSE(store->roomRequest().has_value());
}

TEST_F(StudioFrameTest, UnknownRoomNumbersChangeNothing) {
    open();
    frame->switchRoom(static_cast<Room::Kind>(6));
    frame->setRoom(static_cast<Room::Kind>(-1));
    EXPECT_EQ(frame->room(), Room::Surfaces);
    // The companion is off here, so the rail leaves this room out, yet the switch still accepts
    // it.
    frame->switchRoom(Room::IPhone);
    EXPECT_EQ(frame->roomIndex(), 5);
}

TEST_F(StudioFrameTest, CanvasActions) {
    open();
    frame->toggleSurface(Surface::Notch);
    EXPECT_TRUE(store->prefs().activeSurfaces.count(AuraSurface::notch));
    frame->toggleSurface(Surface::Kind(9)); // names no surface: nothing changes
    EXPECT_TRUE(store->prefs().activeSurfaces.count(AuraSurface::notch));
    frame->selectDisplayTarget(Monitors::Cursor);
    EXPECT_EQ(store->prefs().displayTarget, DisplayTarget::cursor);
    frame->setHapticsEnabled(true);
    EXPECT_TRUE(store->prefs().hapticsEnabled);
}

TEST_F(StudioFrameTest, HoldPreviewStartsAndStopsTheDemo) {
    open();
    frame->holdPreviewClicked();
    EXPECT_TRUE(store->isDemoHolding());
    EXPECT_EQ(frame->holdPreviewHelp(), "Stop the steady glow now (Ctrl+D · Esc)");
    EXPECT_TRUE(frame->escapeEnabled());
    frame->escapeShortcut();
    EXPECT_FALSE(store->isDemoHolding());
    frame->holdPreviewShortcut();
    EXPECT_TRUE(store->isDemoHolding());
    frame->holdPreviewShortcut();
    EXPECT_FALSE(store->isDemoHolding());
}

TEST_F(StudioFrameTest, CadenceVisitReadsTheLoginItemEachTime) {
    open();
    loginItem.current = LoginItemStatus::enabled;
    frame->switchRoom(Room::Cadence);
    EXPECT_TRUE(store->launchAtLoginEnabled());
    loginItem.current = LoginItemStatus::notRegistered;
    frame->switchRoom(Room::Events);
    // The login item has changed, but entering Events does not read it, so the store still gives
    // the value from the last cadence visit.
    EXPECT_TRUE(store->launchAtLoginEnabled());
    frame->switchRoom(Room::Cadence);
    EXPECT_FALSE(store->launchAtLoginEnabled());
}

TEST_F(StudioFrameTest, PhoneRoomRestartsTheCompanionOncePerVisit) {
    info.companionEnabled = true;
    ProPreferences prefs = setUpPrefs();
    prefs.pairingIntent = PairingIntent::granted;
    prefs.mirrorToPhone = false;
    open(prefs);
    // Drops whatever calls opening made, so the lists below count only the visits.
    companion.calls.clear();

    frame->switchRoom(Room::IPhone);
    EXPECT_TRUE(store->isViewingCompanionRoom());
    frame->switchRoom(Room::Agents);
    EXPECT_FALSE(store->isViewingCompanionRoom());
    frame->switchRoom(Room::IPhone);
    EXPECT_EQ(companion.calls, (std::vector<std::string>{"startBrowsing", "stop", "startBrowsing"}));

    // The window hidden, shown, and closed: each a leave or a visit.
    frame->setActive(false);
    frame->setActive(true);
    // Destroying the frame while on the phone room counts as leaving it, which adds the sixth
    // call: three visits, each a start and a stop.
    frame.reset();
    EXPECT_EQ(companion.calls,
              (std::vector<std::string>{"startBrowsing", "stop", "startBrowsing", "stop", "startBrowsing", "stop"}));
    EXPECT_FALSE(store->isViewingCompanionRoom());
}

TEST_F(StudioFrameTest, PhoneRoomDoesNotRestartWhenAlreadyViewing) {
    info.companionEnabled = true;
    open();
    // Set before the calls are cleared, because setting it may itself start the companion; what is
    // left to check is that entering the room adds nothing.
    store->setViewingCompanionRoom(true);
    companion.calls.clear();
    frame->switchRoom(Room::IPhone);
    EXPECT_TRUE(companion.calls.empty());
}

TEST_F(StudioFrameTest, VisibleRoomsFollowTheCompanionSwitch) {
    open();
    EXPECT_EQ(frame->visibleRooms().size(), 5);
    info.companionEnabled = true;
    open();
    const QVariantList rooms = frame->visibleRooms();
    ASSERT_EQ(rooms.size(), 6);
    // value() gives a default RailRoomView if the entry holds another type, so a wrong entry fails
    // these comparisons.
    EXPECT_EQ(rooms.last().value<RailRoomView>().room, Room::IPhone);
    EXPECT_EQ(rooms.last().value<RailRoomView>().title, "iPhone");
    EXPECT_EQ(rooms.last().value<RailRoomView>().key, "iphone");
    EXPECT_EQ(rooms.first().value<RailRoomView>().symbol, "laptopcomputer");
}

TEST_F(StudioFrameTest, PausePillFollowsTheGlowsSwitch) {
    open();
    QSignalSpy changes(frame.get(), &StudioFrame::stateChanged);
    EXPECT_EQ(frame->pausePill().stateWord, "Vesk On");
    EXPECT_EQ(frame->pausePill().actionWord, "Pause");
    frame->togglePause();
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(frame->pausePill(),
              (PausePillView{"Paused", "Resume", "Resume ambient glows", "Vivad Ozuv is paused. Resume."}));
}

TEST_F(StudioFrameTest, PendingAgentsReadTheStore) {
    hooks.detected = {StudioAgent::claude, StudioAgent::codex, StudioAgent::gemini};
    ProPreferences prefs = setUpPrefs();
    prefs.connectedAgentIDs = {"codex"};
    open(prefs);
    // Three detected tools less the connected codex leave claude and gemini, given as ids in
    // detection order.
    EXPECT_EQ(frame->pendingAgents(), (QStringList{"claude", "gemini"}));
}

} // namespace
} // namespace vo::test
