/*
 * Checks `CompanionRoom`, the object between the store and the companion view, against a real
 * store with test doubles around it. `open()` builds the store and attaches a room to it; the
 * tests then change the doubles or call the room's actions and read its properties. Changes made
 * straight on a double need `refresh()`, while preferences changed through the room show up
 * without it. Time moves only through `advance()`.
 */
#include "app/ui/studio/CompanionRoom.h"

#include "tests/core/StoreTestSupport.h"

#include <QSignalSpy>

namespace vo::test {
namespace {

class CompanionRoomTest : public StoreFixture {
public:
    // A member of the derived class is destroyed before those of its base, so the room goes before
    // the fixture's store that it points to.
    std::unique_ptr<CompanionRoom> room;

    // The fixture's fields are filled in before `makeStore()`, so the store starts out with them.
    void open(ProPreferences prefs = setUpPrefs()) {
        info.companionEnabled = true;
        initialPrefs = prefs;
        makeStore();
        room = std::make_unique<CompanionRoom>();
        room->setStore(store.get());
    }
};

TEST_F(CompanionRoomTest, ReadsTheStoreAndTheLink) {
    open();
    EXPECT_TRUE(room->showPairCard());
    EXPECT_FALSE(room->showStatusRows());
    EXPECT_EQ(room->linkSymbol(), "iphone");

    companion.discovered = {"Alpha"};
    room->refresh();
    EXPECT_EQ(room->linkSummary(), "Found on Wi-Fi: \u2068Alpha\u2069");

    // Pairing publishes new preferences: the room follows without being asked.
    QSignalSpy changes(room.get(), &CompanionRoom::viewChanged);
    room->pairPhone();
    EXPECT_FALSE(room->showPairCard());
    EXPECT_TRUE(room->showStatusRows());
    EXPECT_EQ(room->linkColor(), "brandGreen");
    EXPECT_GE(changes.count(), 1);
    EXPECT_GE(companion.browsingStarts, 1);

    room->setMirror(true);
    EXPECT_TRUE(room->mirrorToPhone());
    EXPECT_EQ(room->phoneCountText(), "1 iPhone found");
    room->setMirror(false);
    // Read from the store, to show that the switch reached the preferences and not just the room.
    EXPECT_FALSE(store->prefs().mirrorToPhone);
    EXPECT_EQ(room->phoneCountText(), "");
}

// The iCloud row shows the mirror's own status line, whatever mirror the store has.
TEST_F(CompanionRoomTest, CloudRowShowsTheMirrorsOwnLine) {
    UnentitledCloudMirror unentitled;
    cloudPort = &unentitled;
    ProPreferences prefs = setUpPrefs();
    prefs.pairingIntent = PairingIntent::granted;
    open(prefs);
    EXPECT_TRUE(room->showStatusRows());
    EXPECT_EQ(room->cloudDetail(), QStringLiteral("Cloud sync is not available on Linux"));

    // `open()` makes a new store before it replaces the room, so the old room is dropped first and
    // never points to a store that is gone.
    room.reset();
    cloudPort = nullptr;
    open(prefs);
    cloud.mirrorState = CloudMirrorState::ready;
    cloud.status = "Ready \u2014 last mirrored 9:41\u202fAM";
    room->refresh();
    EXPECT_EQ(room->cloudDetail(), QString::fromStdString(cloud.status));
}

TEST_F(CompanionRoomTest, SendTestDisablesItselfUntilBothVerdictsArrive) {
    ProPreferences prefs = setUpPrefs();
    prefs.pairingIntent = PairingIntent::granted;
    open(prefs);
    QSignalSpy finished(room.get(), &CompanionRoom::testFinished);

    room->sendTest();
    EXPECT_TRUE(room->isTestingPhone());
    EXPECT_FALSE(room->hasVerdict());
    room->sendTest(); // ignored while the first runs
    // Two calls to `sendTest()` have been made, yet one play is expected: the second call must
    // have no effect, not wait its turn.
    const std::size_t plays = playback.plays.size();
    EXPECT_EQ(plays, 1u);

    advance(1.6); // no phone found: the store waits before it judges
    EXPECT_FALSE(room->isTestingPhone());
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(room->verdictWifi().startsWith("Wi-Fi: "));
    EXPECT_TRUE(room->verdictCloud().startsWith("Cloud sync: "));
    EXPECT_EQ(finished.first().at(0).toString(), room->verdictWifi());

    // A second test keeps the earlier verdict on screen until its own arrives.
    companion.denied = true;
    // Denying discovery gives the second test a different Wi-Fi verdict. Without that, the old and
    // new texts could be equal and the last check would prove nothing.
    const QString earlier = room->verdictWifi();
    room->sendTest();
    EXPECT_TRUE(room->isTestingPhone());
    EXPECT_EQ(room->verdictWifi(), earlier);
    advance(1.6);
    EXPECT_EQ(finished.count(), 2);
    EXPECT_NE(room->verdictWifi(), earlier);
}

TEST_F(CompanionRoomTest, SnapshotSourceAndTimeFormatterAreUsed) {
    open();
    room->setTimeFormatter([](double) { return std::string("09:41:00"); });
    // The supplied snapshot takes the place of the store's facts. The test reads `wifiDetail()`
    // straight afterwards without `refresh()`, so setting a source has to take effect at once.
    room->setSnapshotSource([] {
        CompanionRoomSnapshot s;
        s.pairingGranted = true;
        s.discoveredPhones = {"Alpha"};
        s.lastBroadcastAt = 1.0;
        return s;
    });
    EXPECT_EQ(room->wifiDetail(), "\u2068Alpha\u2069 · delivered 09:41:00");
}

} // namespace
} // namespace vo::test
