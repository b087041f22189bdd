// What the store knows of a held glow on its own: its token and signature, and the poll that asks the cloud mirror
// whether the phone acknowledged it.
#include "app/core/GlowHold.h"
#include "tests/core/StoreTestSupport.h"

#include <QSignalSpy>

using namespace vo;
using namespace vo::test;

namespace {

class GlowHoldTest : public ::testing::Test {
public: // the tables of cases reach in
    // Members are built in the order they are declared. The hold takes the clock, scheduler and
    // cloud, and the spies need the hold, so this order has to stay.
    FakeClock clock{100.0};
    FakeTaskScheduler scheduler{clock};
    FakeCloud cloud;
    bool pollAllowed = true;
    // The lambda reads pollAllowed whenever the hold asks, so a test can change the answer midway.
    GlowHold hold{scheduler, clock, cloud, [this] { return pollAllowed; }};
    QSignalSpy acknowledged{&hold, &GlowHold::acknowledged};
    QSignalSpy holdingChanged{&hold, &GlowHold::holdingChanged};

    HoldSignature signature(std::string agent = "claude") {
        HoldSignature s;
        s.agentKey = std::move(agent);
        s.surfaces = {AuraSurface::window};
        return s;
    }
    // A held glow mirrored as `packet`, started.
    std::uint64_t holdWith(const std::string& packet, bool pollAck = true) {
        // Lets go of any earlier hold, so that a test can call this repeatedly. The packet is set
        // and the token drawn before started(), and the token is what completed() later expects.
        hold.release();
        hold.setPacket(packet);
        const auto token = hold.prepare();
        hold.started(signature(), pollAck);
        return token;
    }
};

TEST_F(GlowHoldTest, APollReadsAfterOneAndAHalfSecondsThenEveryFiveAndGivesUpAfterTwentyFourReads) {
    holdWith("P1");
    EXPECT_TRUE(hold.isHolding());
    EXPECT_TRUE(hold.isAckPollRunning());
    scheduler.advance(1.4);
    EXPECT_TRUE(cloud.fetches.empty());
    scheduler.advance(0.1);
    EXPECT_EQ(cloud.fetches.size(), 1u);
    // Thirty intervals are more than the poll uses, so the count shows that it stopped by itself.
    scheduler.advance(GlowHold::kAckReadIntervalSeconds * 30);
    EXPECT_EQ(cloud.fetches.size(), 1u + GlowHold::kAckFurtherReads);
    EXPECT_FALSE(hold.isAckPollRunning());
    EXPECT_TRUE(hold.isHolding()); // giving up polling keeps the glow
    EXPECT_EQ(acknowledged.count(), 0);
}

// Whether read by the poll or pushed, an acknowledgement of the held packet gives one signal,
// drops the packet and stops the poll. One for another packet changes none of these, yet still
// updates lastAckAt().
TEST_F(GlowHoldTest, AnAcknowledgementEndsTheHoldOnlyForItsPacket) {
    struct Case {
        const char* name;
        std::function<void(GlowHoldTest&)> acknowledge;
        bool ends;
    };
    const std::vector<Case> cases{
        {"read by the poll",
         [](GlowHoldTest& t) {
             t.cloud.acked.insert("P1");
             t.scheduler.advance(GlowHold::kAckFirstReadSeconds);
         },
         true},
        {"pushed by the phone", [](GlowHoldTest& t) { t.hold.acknowledge("P1"); }, true},
        {"another packet", [](GlowHoldTest& t) { t.hold.acknowledge("P0"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cloud.acked.clear();
        acknowledged.clear();
        holdWith("P1");
        const double before = clock.now();
        c.acknowledge(*this);
        EXPECT_GE(hold.lastAckAt().value_or(0), before); // any acknowledgement counts as a sign of the phone
        EXPECT_EQ(acknowledged.count(), c.ends ? 1 : 0);
        EXPECT_EQ(hold.packetID().has_value(), !c.ends);
        EXPECT_EQ(hold.isAckPollRunning(), !c.ends);
        hold.end();
        // Moves time on, so that an acknowledgement from this row is older than the next row's
        // `before` and cannot satisfy its check.
        scheduler.advance(200);
    }
}

TEST_F(GlowHoldTest, OnlyTheLatestHeldGlowsCompletionEndsTheHold) {
    const auto first = holdWith("P1");
    const auto second = holdWith("P2");
    // The first glow was replaced by the second, so its late completion carries an old token and
    // must leave the current hold alone.
    hold.completed(first);
    EXPECT_TRUE(hold.isHolding());
    EXPECT_EQ(hold.signature(), signature());
    hold.completed(second);
    EXPECT_FALSE(hold.isHolding());
    EXPECT_FALSE(hold.signature());
    EXPECT_FALSE(hold.packetID());
    EXPECT_FALSE(hold.isAckPollRunning());
}

TEST_F(GlowHoldTest, ThePollWaitsOutSleepAndRunsOnlyWhenAllowed) {
    holdWith("P1");
    hold.cancelAckPoll();
    scheduler.advance(60);
    EXPECT_TRUE(cloud.fetches.empty());
    hold.resumeAckPoll();
    // After a resume the poll waits the first-read delay again; the 60 s spent cancelled are not
    // made up by an immediate read.
    scheduler.advance(GlowHold::kAckFirstReadSeconds);
    EXPECT_EQ(cloud.fetches, std::vector<std::string>{"P1"});

    pollAllowed = false;
    holdWith("P2");
    EXPECT_FALSE(hold.isAckPollRunning());
    // Permission is asked on resuming as well as on starting, so a resume cannot get round it.
    hold.resumeAckPoll();
    EXPECT_FALSE(hold.isAckPollRunning());

    pollAllowed = true;
    holdWith("P3", /*pollAck=*/false); // an interaction hold: the phone does not end it
    EXPECT_FALSE(hold.isAckPollRunning());
    hold.release();
    hold.resumeAckPoll(); // nothing held: nothing to poll for
    EXPECT_FALSE(hold.isAckPollRunning());
}

} // namespace
