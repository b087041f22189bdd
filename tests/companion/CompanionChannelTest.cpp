/*
 * Drives one CompanionChannel against a fake phone and follows its link from connecting through
 * hello and pairing to heartbeat, loss and retry. The phone's switches decide what it answers by
 * itself; with them off, a test sends the answers by hand after moving the clock. Heartbeats and
 * retries are tasks on the fixture's scheduler, so its pending count tells whether one is alive,
 * while frames travel by socket and are awaited. A lost link is tried again after 0.4, 0.8 and 1.6
 * s, and a pong to a ping of ours is what starts that count afresh.
 */
#include "app/companion/CompanionChannel.h"
#include "tests/companion/CompanionTestSupport.h"
#include "shared/CompanionFraming.h"

using namespace vo;
using namespace vo::test;

namespace {


struct Channel : CompanionFixture {
    FakePhone phone;
    std::shared_ptr<CompanionChannel> channel;
    std::vector<PairedPhone> paired;
    std::vector<std::string> acks;
    // Filled when the channel gives up after its retries. A bye from the phone or a close() from
    // our side leaves it empty.
    std::vector<std::string> closedNames;
    int sendFailures = 0;

    void open(TcpEndpoint endpoint) {
        channel = std::make_shared<CompanionChannel>("Ana Phone", endpoint, env, providedHello);
        channel->onPaired = [this](const PairedPhone& p) { paired.push_back(p); };
        channel->onAcknowledged = [this](const std::string& id) { acks.push_back(id); };
        channel->onClosed = [this](const std::string& name) { closedNames.push_back(name); };
        channel->onSendFailed = [this] { ++sendFailures; };
        channel->connect();
    }
    void openToPhone() { open(phone.endpoint()); }

    // Waits for the phone's link `link` to have sent `count` frames of `kind`.
    bool phoneGot(CompanionControlKind kind, std::size_t count, std::size_t link = 0) {
        return waitUntil([&] { return phone.linkCount() > link && phone.controls(kind, link).size() >= count; });
    }
    bool readyAndPaired() {
        return waitUntil([&] { return channel->ready() && !paired.empty(); });
    }
};

} // namespace

TEST_F(Channel, ReadyLinkSendsOneFreshHelloAndMeasuresTheRoundTrip) {
    phone.answerHello = false;
    openToPhone();
    ASSERT_TRUE(phoneGot(CompanionControlKind::hello, 1));
    const auto hello = phone.controls(CompanionControlKind::hello, 0).front();
    ASSERT_TRUE(hello.nonce);
    // The nonce of the provided hello is replaced by a fresh one, since the round trip is measured
    // by finding the same nonce in the answer.
    EXPECT_NE(*hello.nonce, "PROVIDER");
    EXPECT_EQ(hello.macID, "MAC-1");
    EXPECT_EQ(scheduler.pendingCount(), 1u) << "one heartbeat";

    // 42.4 ms between the hello and its answer are reported as 42.
    scheduler.advance(0.0424);
    phone.helloAck(0, hello.nonce);
    ASSERT_TRUE(waitUntil([&] { return paired.size() == 1; }));
    EXPECT_EQ(paired[0].rttMs, 42);
    EXPECT_EQ(paired[0].id, "Ana Phone");
    EXPECT_EQ(paired[0].name, "Ana's iPhone");
    EXPECT_EQ(paired[0].phoneID, "PHONE-1");
    EXPECT_EQ(paired[0].lastSeen, wall);

    // A second helloAck pairs again without a new round trip; one without phoneID clears it, and a name of
    // spaces keeps the reported name.
    scheduler.advance(1.0);
    phone.phoneID.reset();
    phone.phoneName = "   ";
    phone.helloAck(0, hello.nonce);
    ASSERT_TRUE(waitUntil([&] { return paired.size() == 2; }));
    // The first answer used up the nonce. Had it matched again, the round trip would now read
    // 1042.
    EXPECT_EQ(paired[1].rttMs, 42);
    EXPECT_EQ(paired[1].phoneID, "");
    EXPECT_EQ(paired[1].name, "Ana's iPhone");
}

TEST_F(Channel, HelloAckWithoutMatchingNoncePairsWithoutRoundTrip) {
    phone.echoHelloNonce = false;
    openToPhone();
    ASSERT_TRUE(readyAndPaired());
    EXPECT_FALSE(paired[0].rttMs);
}

TEST_F(Channel, HeartbeatPingsTwiceThenReconnectsWhenNoPongComes) {
    phone.answerPings = false;
    openToPhone();
    ASSERT_TRUE(readyAndPaired());
    // The ticks at 25 and 50 s each send a ping and raise the missed count. At 75 s the count
    // stands at two, and the tick replaces the link instead of sending a third ping.
    advance(25.0);
    ASSERT_TRUE(phoneGot(CompanionControlKind::ping, 1));
    advance(25.0);
    ASSERT_TRUE(phoneGot(CompanionControlKind::ping, 2));
    EXPECT_EQ(channel->missedPongs(), 2);
    advance(25.0);
    EXPECT_FALSE(channel->ready());
    EXPECT_EQ(channel->reconnectAttempts(), 1);
    ASSERT_TRUE(waitUntil([&] { return phone.link(0).closedByDesktop; }));
    advance(0.4);
    ASSERT_TRUE(waitUntil([&] { return phone.linkCount() == 2 && channel->ready(); }));
    EXPECT_EQ(channel->reconnectAttempts(), 1) << "a connection alone does not start the count again";
    EXPECT_EQ(phone.controls(CompanionControlKind::ping, 0).size(), 2u);
}

TEST_F(Channel, PongsKeepTheLinkAndMeasureTheRoundTrip) {
    phone.answerPings = false;
    openToPhone();
    ASSERT_TRUE(readyAndPaired());
    advance(25.0);
    ASSERT_TRUE(phoneGot(CompanionControlKind::ping, 1));
    // 15.7 ms are rounded to the nearest whole number, 16.
    scheduler.advance(0.0157);
    phone.sendControl(0, CompanionControlKind::pong, phone.controls(CompanionControlKind::ping, 0)[0].nonce);
    ASSERT_TRUE(waitUntil([&] { return paired.size() == 2; }));
    EXPECT_EQ(paired[1].rttMs, 16);
    EXPECT_EQ(channel->missedPongs(), 0);

    // Nine pings without an answer: the ninth empties the table first, so an answer to the first measures nothing
    // but still clears the missed count.
    for (int i = 0; i < 9; ++i) channel->sendPing();
    // Ten in all: the heartbeat's ping has index 0, so index 1 below is the first of the nine.
    ASSERT_TRUE(phoneGot(CompanionControlKind::ping, 10));
    const auto first = phone.controls(CompanionControlKind::ping, 0)[1].nonce;
    advance(25.0);
    ASSERT_TRUE(waitUntil([&] { return channel->missedPongs() == 1; }));
    scheduler.advance(1.0);
    phone.sendControl(0, CompanionControlKind::pong, first);
    ASSERT_TRUE(waitUntil([&] { return paired.size() == 3; }));
    // If the nonce still matched, the second just advanced would alone make this at least 1000. 16
    // is the last measured value, carried over.
    EXPECT_EQ(paired[2].rttMs, 16);
    EXPECT_EQ(channel->missedPongs(), 0);
}

TEST_F(Channel, AnswersThePhonesPingsWithTheSameNonce) {
    openToPhone();
    ASSERT_TRUE(readyAndPaired());
    phone.sendControl(0, CompanionControlKind::ping, std::string("P-7"));
    phone.sendControl(0, CompanionControlKind::ping);
    ASSERT_TRUE(phoneGot(CompanionControlKind::pong, 2));
    const auto pongs = phone.controls(CompanionControlKind::pong, 0);
    EXPECT_EQ(pongs[0].nonce, "P-7");
    EXPECT_FALSE(pongs[1].nonce);
}

TEST_F(Channel, AcknowledgementsComeInOrderOnlyFromAPairedLink) {
    phone.answerHello = false;
    openToPhone();
    ASSERT_TRUE(phoneGot(CompanionControlKind::hello, 1));
    // Before the phone answered the hello, its link speaks for nobody: acks and pongs change nothing outside it.
    phone.sendControl(0, CompanionControlKind::ack, std::nullopt, std::vector<std::string>{kID1});
    phone.sendControl(0, CompanionControlKind::pong, std::string("X"));
    // This pairs even without a nonce. It follows the two early frames on the same link, so they
    // have been handled by the time the pairing shows, and the single report means the pong made
    // none.
    phone.helloAck(0, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return paired.size() == 1; }));
    EXPECT_TRUE(acks.empty());

    phone.sendControl(0, CompanionControlKind::ack);
    phone.sendControl(0, CompanionControlKind::ack, std::nullopt, std::vector<std::string>{kID1, kID2, kID3});
    ASSERT_TRUE(waitUntil([&] { return acks.size() == 3; }));
    EXPECT_EQ(acks, (std::vector<std::string>{kID1, kID2, kID3}));
}

TEST_F(Channel, ByeClosesForGood) {
    openToPhone();
    ASSERT_TRUE(readyAndPaired());
    phone.sendControl(0, CompanionControlKind::bye);
    ASSERT_TRUE(waitUntil([&] { return channel->closed(); }));
    EXPECT_FALSE(channel->ready());
    // Longer than a heartbeat and than each back-off delay: with both cancelled, no second link is
    // opened.
    advance(30.0);
    EXPECT_EQ(phone.linkCount(), 1u);
    EXPECT_TRUE(closedNames.empty());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(Channel, RefusedLinkBacksOffThreeTimesThenGivesUp) {
    const TcpEndpoint endpoint = phone.endpoint();
    phone.stopListening();
    open(endpoint);
    const double delays[] = {0.4, 0.8, 1.6};
    for (int attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(waitUntil([&] { return channel->reconnectAttempts() == attempt; })) << attempt;
        // Not before its delay.
        advance(delays[attempt - 1] - 0.01);
        // In the first round 0.39 s of 0.4 have passed and the retry has not run; the last
        // hundredth fires it, and the new refusal raises the count.
        EXPECT_EQ(channel->reconnectAttempts(), attempt);
        EXPECT_EQ(scheduler.pendingCount(), 1u);
        advance(0.01);
    }
    // The fourth refusal finds the three retries used up. The channel is then exhausted but not
    // closed, unlike after a bye, and it reports its name once.
    ASSERT_TRUE(waitUntil([&] { return !closedNames.empty(); }));
    EXPECT_EQ(closedNames, std::vector<std::string>{"Ana Phone"});
    EXPECT_TRUE(channel->exhausted());
    EXPECT_FALSE(channel->closed());
    advance(10.0);
    EXPECT_EQ(closedNames.size(), 1u);
}

TEST_F(Channel, DroppedLinkReconnectsOnceAndCloseCancelsAPendingRetry) {
    openToPhone();
    ASSERT_TRUE(readyAndPaired());
    phone.drop(0);
    ASSERT_TRUE(waitUntil([&] { return channel->reconnectAttempts() == 1; }));
    EXPECT_EQ(scheduler.pendingCount(), 1u) << "one retry, no heartbeat";
    advance(0.4);
    ASSERT_TRUE(waitUntil([&] { return phone.linkCount() == 2 && channel->ready(); }));

    phone.drop(1);
    // The link was up again but brought no pong, so the count goes on to 2 and this retry would
    // wait 0.8 s. The 5 s after close() are well past that.
    ASSERT_TRUE(waitUntil([&] { return channel->reconnectAttempts() == 2; }));
    channel->close();
    advance(5.0);
    EXPECT_EQ(phone.linkCount(), 2u);
    EXPECT_TRUE(closedNames.empty());
}

TEST_F(Channel, LateFramesOfAReplacedLinkDoNotReachItsSuccessor) {
    // With hello answers off, the new link stays unpaired, so a pairing or an ack seen at the end
    // could come from the old link alone.
    phone.answerHello = false;
    phone.answerPings = false;
    openToPhone();
    ASSERT_TRUE(phoneGot(CompanionControlKind::hello, 1));
    const auto oldNonce = phone.controls(CompanionControlKind::hello, 0)[0].nonce;
    advance(75.0); // two pings unanswered, the third tick replaces the link
    advance(0.4);
    ASSERT_TRUE(phoneGot(CompanionControlKind::hello, 1, 1));
    // The phone answers on the old socket, which the desktop already dropped.
    phone.helloAck(0, oldNonce);
    phone.sendControl(0, CompanionControlKind::ack, std::nullopt, std::vector<std::string>{kID1});
    phone.sendControl(1, CompanionControlKind::ping, std::string("marker"));
    ASSERT_TRUE(phoneGot(CompanionControlKind::pong, 1, 1));
    EXPECT_TRUE(paired.empty());
    EXPECT_TRUE(acks.empty());
    EXPECT_FALSE(channel->paired());
}

TEST_F(Channel, MisbehavingPhone) {
    openToPhone();
    ASSERT_TRUE(readyAndPaired());
    // A frame in three pieces, a non-JSON frame, an unknown kind and a signal packet sent to the desktop: the
    // link reads on and answers the one real ping.
    CompanionControlFrame ping;
    ping.kind = CompanionControlKind::ping;
    ping.nonce = "split";
    const std::string bytes = *CompanionFraming::encode(ping);
    phone.sendBytes(0, *CompanionFraming::frame("not json"));
    phone.sendBytes(0, *CompanionFraming::frame(R"({"kind":"Ping"})"));
    phone.sendBytes(0, *CompanionFraming::encode(makePacket(kID1)));
    // The first cut falls inside the four-byte length and the second one byte into the body, so
    // the channel has to put both parts together from pieces.
    phone.sendBytes(0, bytes.substr(0, 2));
    QCoreApplication::processEvents();
    phone.sendBytes(0, bytes.substr(2, 3));
    QCoreApplication::processEvents();
    phone.sendBytes(0, bytes.substr(5));
    ASSERT_TRUE(phoneGot(CompanionControlKind::pong, 1));
    EXPECT_EQ(phone.controls(CompanionControlKind::pong, 0)[0].nonce, "split");
    EXPECT_TRUE(channel->ready());
    EXPECT_EQ(phone.linkCount(), 1u);

    // A bad length: the stream cannot be read on, so the link starts over.
    phone.sendBytes(0, std::string("\x00\x01\x00\x01", 4) + "{}");
    // Read big-endian, the four bytes are 65537. The channel rejects the length by itself and does
    // not wait for that much data: just two bytes follow it.
    ASSERT_TRUE(waitUntil([&] { return channel->reconnectAttempts() == 1; }));
    EXPECT_FALSE(channel->ready());
    advance(0.4);
    ASSERT_TRUE(waitUntil([&] { return phone.linkCount() == 2 && channel->ready(); }));
}

TEST_F(Channel, PacketsGoOutOnTheLinkAndReportWhenWritten) {
    openToPhone();
    ASSERT_TRUE(readyAndPaired());
    int written = 0;
    channel->sendPacket(*CompanionFraming::encode(makePacket(kID1)), [&] { ++written; });
    ASSERT_TRUE(waitUntil([&] { return written == 1 && phone.packets().size() == 1; }));
    EXPECT_EQ(phone.packets()[0].id, kID1);
    EXPECT_EQ(sendFailures, 0);
}

TEST_F(Channel, APhoneThatBreaksEveryLinkIsGivenUpOnAfterThreeAttempts) {
    // It accepts, answers the hello, then sends a length the stream cannot go on from: connecting again each time
    // would go on for ever.
    phone.onControl = [this](std::size_t link, const CompanionControlFrame& frame) {
        // The explicit size keeps the zero bytes, the first of which would otherwise end the
        // literal at once. This runs for the hello of each new link.
        if (frame.kind == CompanionControlKind::hello) phone.sendBytes(link, std::string("\x00\x01\x00\x01{}", 6));
    };
    openToPhone();
    int attempt = 0;
    for (double delay : {0.4, 0.8, 1.6}) {
        ++attempt;
        ASSERT_TRUE(waitUntil([&] {
            // All three together mean that the bad link is down and its retry is what is pending.
            // The pending count alone would not do, as a live link has one task too, its
            // heartbeat.
            return phone.linkCount() == std::size_t(attempt) && channel->reconnectAttempts() == attempt &&
                   scheduler.pendingCount() == 1;
        })) << "attempt "
            << attempt;
        advance(delay);
    }
    ASSERT_TRUE(waitUntil([&] { return !closedNames.empty(); }));
    EXPECT_TRUE(channel->exhausted());
    EXPECT_EQ(closedNames, std::vector<std::string>{"Ana Phone"});
    // The first link and three retries. The phone answered each hello, yet that is not a healthy
    // exchange; if it were, every new link would start the count again and the channel would not
    // give up.
    EXPECT_EQ(phone.linkCount(), 4u);
    EXPECT_FALSE(channel->hadHealthyExchange());
}

TEST_F(Channel, APongToOurPingStartsTheCountOfAttemptsAgain) {
    openToPhone();
    ASSERT_TRUE(readyAndPaired());
    phone.drop(0);
    ASSERT_TRUE(waitUntil([&] { return channel->reconnectAttempts() == 1; }));
    advance(0.4);
    ASSERT_TRUE(waitUntil([&] { return phone.linkCount() == 2 && channel->ready(); }));
    EXPECT_FALSE(channel->hadHealthyExchange());
    advance(25.0);
    ASSERT_TRUE(waitUntil([&] { return channel->hadHealthyExchange(); }));
    EXPECT_EQ(channel->reconnectAttempts(), 0);
    // Without the pong this second loss would bring the count to 2 and the delay to 0.8 s.
    phone.drop(1);
    ASSERT_TRUE(waitUntil([&] { return !channel->ready(); }));
    EXPECT_EQ(channel->reconnectAttempts(), 1) << "the back-off starts from its beginning";
}

TEST_F(Channel, APhoneThatDoesNotReadLosesItsLinkBeforeMuchPilesUp) {
    // It sends ping after ping and reads none of the answers: what waits for it stays bounded and the link goes.
    openToPhone();
    ASSERT_TRUE(readyAndPaired());
    phone.stopReading(0);
    CompanionControlFrame ping;
    ping.kind = CompanionControlKind::ping;
    ping.nonce = "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF";
    std::string batch;
    // The system's socket buffers take up the first answers, so many pings are needed before
    // anything waits in the channel itself.
    for (int i = 0; i < 1000; ++i) batch += *CompanionFraming::encode(ping);
    std::size_t mostUnsent = 0;
    for (int round = 0; round < 2000 && channel->ready(); ++round) {
        phone.sendBytes(0, batch);
        // Gives the channel up to 20 ms to work through the batch and returns early if the link
        // goes. The result is not needed, since the loop condition asks again.
        waitUntil([&] { return !channel->ready(); }, 20);
        mostUnsent = std::max(mostUnsent, channel->unsentBytes());
    }
    EXPECT_FALSE(channel->ready()) << "the link is dropped";
    EXPECT_LE(mostUnsent, CompanionChannel::kMaxUnsentBytes);
    EXPECT_EQ(channel->reconnectAttempts(), 1);
    advance(0.4);
    EXPECT_TRUE(waitUntil([&] { return phone.linkCount() == 2 && channel->ready(); })) << "a fresh link follows";
}
