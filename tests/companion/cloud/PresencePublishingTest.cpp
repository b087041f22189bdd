/*
 * Checks how the mirror publishes a Mac's presence: an update keeps a template, starts the
 * heartbeat and writes one record, and each heartbeat tick writes again from that template. A
 * write first waits for the account to be ready, then fetches the record and saves it with its own
 * fields changed. The tests count fetches, modifications and pending tasks while they advance the
 * fake time, so their numbers depend on the order of the advances.
 */
#include "MirrorFixture.h"

using namespace vo;
using namespace vo::test;
using Schema = vo::cloud::CloudSchemaState;

namespace {

class PresencePublishingTest : public MirrorFixture {
protected:
    void update(const std::string& macID = "MAC-1") {
        mirror->updatePresence(macID, "Studio", "1.4", "212", 3, {"notch", "window"});
    }
};

} // namespace

TEST_F(PresencePublishingTest, AnUpdateWritesTheRecordNamedAfterTheTrimmedIdentifier) {
    startReady();
    // A blank identifier trims to nothing and is replaced by "unknown", which also names the
    // record.
    update("   ");
    advance(1);
    ASSERT_TRUE(db.records.count("mac-unknown"));
    const auto& r = db.records["mac-unknown"];
    EXPECT_EQ(r.recordType, "VeskMacPresence");
    EXPECT_EQ(*r.text("macID"), "unknown");
    EXPECT_EQ(*r.text("macName"), "Studio");
    EXPECT_EQ(*r.text("appVersion"), "1.4");
    EXPECT_EQ(*r.text("build"), "212");
    EXPECT_EQ(*r.text("platform"), "macOS");
    EXPECT_EQ(*r.integer("agents"), 3);
    EXPECT_EQ(*r.text("surfaces"), "notch,window");
    // The stamp dates from the update, one second of fake time before this check.
    EXPECT_NEAR(r.date("lastSeen")->epoch, wallNow() - 1, 1e-6);
    EXPECT_EQ(db.lastSavePolicy, CloudSavePolicy::changedKeys);
    EXPECT_TRUE(mirror->lastPresenceAt());
    EXPECT_EQ(mirror->schema(), Schema::ready());

    mirror->updatePresence(" X ", "Studio", "1.4", "212", 0, {});
    advance(1);
    EXPECT_EQ(*db.records["mac-X"].text("surfaces"), "");
}

TEST_F(PresencePublishingTest, TwoUpdatesStartOneHeartbeatAndBothWrite) {
    startReady();
    update();
    update();
    advance(1);
    EXPECT_EQ(db.modifies, 2);
    EXPECT_EQ(scheduler.pendingCount(), 1u); // the heartbeat alone
    // The time is now 299 s after the updates, just short of the tick; two more seconds pass it at
    // 300 s.
    advance(298);
    EXPECT_EQ(db.modifies, 2);
    advance(2);
    EXPECT_EQ(db.modifies, 3); // first tick 300 s after the heartbeat began
    advance(300);
    EXPECT_EQ(db.modifies, 4);
}

TEST_F(PresencePublishingTest, StoppingTheHeartbeatEndsItAndALaterUpdateStartsANewOne) {
    startReady();
    update();
    advance(100);
    mirror->stopPresenceHeartbeat();
    EXPECT_FALSE(mirror->heartbeatRunning());
    advance(1000);
    EXPECT_EQ(db.modifies, 1);
    update();
    EXPECT_TRUE(mirror->heartbeatRunning());
    advance(301);
    // One write before the stop, one from the new update and one from the new heartbeat's tick at
    // 300 s.
    EXPECT_EQ(db.modifies, 3);
}

TEST_F(PresencePublishingTest, WithoutTheEntitlementTheTemplateIsKeptAndNothingIsWritten) {
    entitled = false;
    mirror->publishPresence(); // nothing to publish yet
    update();
    ASSERT_TRUE(mirror->presenceTemplate());
    EXPECT_EQ(mirror->presenceTemplate()->macID, "MAC-1");
    mirror->publishPresence();
    advance(1000);
    EXPECT_FALSE(mirror->heartbeatRunning());
    // The sum covers the account question too, so without the entitlement no request of these
    // three kinds is made.
    EXPECT_EQ(db.accountQuestions + db.fetches + db.modifies, 0);
}

TEST_F(PresencePublishingTest, AWriteWaitsForReadinessUpToSixTimes) {
    // The account answers after 1 s: the write goes out after the third wait (1.2 s).
    db.latency = 1;
    // Nothing called start here, so the update itself must lead to the account question. The waits
    // are 0.4 s each: at 1.1 s two have passed, and the third ends at 1.2 s.
    update();
    advance(1.1);
    EXPECT_EQ(db.fetches, 0);
    advance(0.15);
    EXPECT_EQ(db.fetches, 1);
    advance(5);
    EXPECT_EQ(db.modifies, 1);
}

TEST_F(PresencePublishingTest, AnUnansweredAccountQuestionGivesUpSilentlyAndNoAccountDoesNotWait) {
    db.latency = 100;
    update();
    // Six waits of 0.4 s end at 2.4 s, so by now the write has been given up.
    advance(2.5);
    EXPECT_EQ(db.fetches, 0);
    EXPECT_EQ(scheduler.pendingCount(), 2u); // the account answer and the heartbeat; no more waits
    EXPECT_EQ(mirror->schema(), Schema::unknown());

    InMemoryCloudDatabase noAccount(scheduler);
    noAccount.account = CloudAccountStatus::noAccount;
    noAccount.latency = 0;
    // The dependencies are given by position, with no time formatter at the end. This mirror
    // shares the fixture's scheduler, so pending tasks are compared with a count taken just
    // before.
    CloudDatabaseMirror m({&noAccount, &scheduler, &clock, [this]() { return wallNow(); }, [] { return true; }, {}});
    m.start();
    advance(0);
    const auto pending = scheduler.pendingCount();
    // There is no template yet, so this adds no task; the one extra task comes from the update
    // below.
    m.publishPresence();
    m.updatePresence("M", "n", "1", "2", 0, {});
    EXPECT_EQ(scheduler.pendingCount(), pending + 1); // its heartbeat; no readiness wait
    advance(1);
    EXPECT_EQ(noAccount.fetches, 0);
}

TEST_F(PresencePublishingTest, FieldsOtherWritersAddedAreKept) {
    startReady();
    // One field the mirror doesn't write and one it does: the first must survive the save, the
    // second must be replaced.
    CloudRecord existing{"VeskMacPresence", "mac-MAC-1", {}};
    existing.fields["phoneNote"] = std::string("kept");
    existing.fields["macName"] = std::string("Old name");
    db.records["mac-MAC-1"] = existing;
    update();
    advance(1);
    EXPECT_EQ(*db.records["mac-MAC-1"].text("phoneNote"), "kept");
    EXPECT_EQ(*db.records["mac-MAC-1"].text("macName"), "Studio");
}

TEST_F(PresencePublishingTest, FailuresOfTheFetchAndTheWriteAreClassified) {
    startReady();
    db.recordFailures["mac-MAC-1"] = CloudError::withCode(12);
    update();
    advance(1);
    EXPECT_EQ(mirror->schema(), Schema::indexMissing("VeskMacPresence"));
    EXPECT_FALSE(mirror->lastPresenceAt());

    // The first failure is cleared so that the next one alone decides the result. publishPresence
    // needs no arguments, because it reuses the template kept by the update above.
    db.recordFailures.clear();
    db.fetchFailures["mac-MAC-1"] = CloudError::withCode(9);
    mirror->publishPresence();
    advance(1);
    EXPECT_EQ(mirror->mirrorState(), MirrorState::noAccount);
    EXPECT_FALSE(mirror->lastPresenceAt());
}
