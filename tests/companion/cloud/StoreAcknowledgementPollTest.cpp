#include "app/companion/CloudDatabaseMirror.h"
#include "app/companion/fakes/InMemoryCloudDatabase.h"
#include "tests/core/StoreTestSupport.h"

using namespace vo;
using namespace vo::test;

namespace {

// The store's acknowledgement poll over the real mirror and the in-memory database: the store mirrors a held
// signal, reads its record back 1.5 s after the hold begins and then every 5 s, and the phone's acknowledgement
// ends the glow.
class StoreAcknowledgementPoll : public StoreFixture {
protected:
    void SetUp() override {
        initialPrefs = setUpPrefs();
        initialPrefs->mirrorToPhone = true;
        initialPrefs->pairingIntent = PairingIntent::granted;
        initialPrefs->activeSurfaces = {AuraSurface::bezel, AuraSurface::pointer, AuraSurface::window};
        info.companionEnabled = true;
        info.cloudEntitled = true;
        CloudDatabaseMirror::Deps deps;
        deps.database = &db;
        deps.scheduler = &scheduler;
        deps.clock = &clock;
        deps.wallClock = [this] { return wall; };
        deps.isEntitled = [] { return true; };
        mirror = std::make_unique<CloudDatabaseMirror>(deps);
        cloudPort = mirror.get();
        makeStore();
        advance(1); // the account question is answered
        ASSERT_EQ(mirror->mirrorState(), MirrorState::ready);
    }

    void holdApproval() {
        store->handleSignalURL(std::string("vivadozuv://signal?agent=codex&event=approval&surfaces=window"));
        ASSERT_TRUE(store->isHoldingSignal());
        ASSERT_TRUE(store->holdPacketID());
        packetID = *store->holdPacketID();
    }

    InMemoryCloudDatabase db{scheduler};
    std::unique_ptr<CloudDatabaseMirror> mirror;
    std::string packetID;
};

} // namespace

TEST_F(StoreAcknowledgementPoll, ThePhonesAcknowledgementEndsTheHeldGlow) {
    holdApproval();
    advance(0.1);
    ASSERT_TRUE(db.records.count(packetID)); // mirrored
    const int fetchesBefore = db.fetches;    // presence reads, if any
    advance(1.3);
    EXPECT_EQ(db.fetches, fetchesBefore); // 1.4 s: no read yet
    advance(0.15);
    EXPECT_EQ(db.fetches, fetchesBefore + 1); // the first read at 1.5 s
    advance(5);
    EXPECT_EQ(db.fetches, fetchesBefore + 2); // then every 5 s
    EXPECT_TRUE(store->isHoldingSignal());

    ASSERT_TRUE(db.phoneAcknowledges(packetID));
    advance(4.5);
    EXPECT_TRUE(store->isHoldingSignal()); // the next read is 5 s after the last answer
    advance(1);
    EXPECT_FALSE(store->isHoldingSignal());
    EXPECT_EQ(playback.fadedDismissals, 1);
    EXPECT_EQ(store->toast(), "Acknowledged on iPhone");
    const int reads = db.fetches;
    advance(60);
    EXPECT_EQ(db.fetches, reads);
}

TEST_F(StoreAcknowledgementPoll, WithoutAnAcknowledgementThePollStopsAfter24Reads) {
    holdApproval();
    advance(0.1);
    const int fetchesBefore = db.fetches;
    advance(200);
    EXPECT_EQ(db.fetches - fetchesBefore, 24);
    EXPECT_FALSE(store->isAckPollRunning());
}

TEST_F(StoreAcknowledgementPoll, APrunedRecordIsNotAnAcknowledgementAndAnOutageDoesNotEndMirroring) {
    holdApproval();
    advance(0.1);
    db.records.erase(packetID);
    db.everyRequestFails = CloudError::withCode(CloudError::accountTemporarilyUnavailable);
    advance(1.5);
    EXPECT_TRUE(store->isHoldingSignal());
    EXPECT_EQ(mirror->mirrorState(), MirrorState::ready);
    db.everyRequestFails.reset();
    advance(5);
    EXPECT_TRUE(store->isHoldingSignal());
    EXPECT_TRUE(store->isAckPollRunning());
}
