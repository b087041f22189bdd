/*
 * Runs a CompanionBroadcaster against a scripted service discovery and fake phones reached over
 * TCP, and checks what it lists, links to, sends and says in its delivery note. The usual path is
 * browse(), show() with the full set of services, then broadcast(), which uses a ready link or
 * else a connection for one frame. Timers run on the fixture's scheduler and move when a test
 * calls advance(); socket traffic goes through the event loop and is awaited with waitUntil. A
 * test therefore has to see the network's effect before it advances past a timer which that effect
 * starts or cancels.
 */
#include "app/companion/CompanionBroadcaster.h"
#include "engine/PulseLog.h"
#include "platform/fakes/FakeServiceDiscovery.h"
#include "tests/companion/CompanionTestSupport.h"

using namespace vo;
using namespace vo::test;

namespace {

// The note carries the time of day and the tests compare it whole. It still matches for a delivery
// made after advance(2.35), so advance() leaves the fixture's wall clock where it is.
const char* kDelivered = "Delivered 12:00:00";

using State = ServiceBrowser::State;
using Error = ServiceBrowser::Error;

struct Broadcaster : CompanionFixture {
    FakeServiceDiscovery discovery;
    std::unique_ptr<CompanionBroadcaster> companion;
    // One entry for each report, not for each phone: a hello answer and a pong both add one, so
    // two phones give four entries after a test ping.
    std::vector<PairedPhone> pairedReports;
    std::vector<std::string> acks;
    int changes = 0;

    Broadcaster() {
        // Has to be in env before the broadcaster is built from it, so that startBrowsing() makes
        // a fake browser.
        env.discovery = &discovery;
        companion = std::make_unique<CompanionBroadcaster>(env);
        companion->helloProvider = providedHello;
        companion->onPhonePaired = [this](const PairedPhone& p) { pairedReports.push_back(p); };
        companion->onAcknowledged = [this](const std::string& id) { acks.push_back(id); };
        companion->onChanged = [this] { ++changes; };
    }

    // Leaves a browser in the ready state and returns it. The reference stands for that browser
    // alone: a start after a failure or a stop makes another, which is why show() asks for the
    // current one.
    FakeServiceDiscovery::Browser& browse() {
        companion->startBrowsing();
        discovery.current()->setState(State::ready);
        return *discovery.current();
    }
    // Passes on the complete list, not an addition to the last one: a name left out counts as gone
    // and loses its link. Call browse() first, since there has to be a current browser.
    void show(std::vector<std::pair<std::string, TcpEndpoint>> services) {
        std::vector<DiscoveredService> results;
        for (auto& [name, endpoint] : services) results.push_back({name, endpoint});
        discovery.current()->setResults(results);
    }
    bool pairedCount(std::size_t n) {
        return waitUntil([&] { return companion->pairedPhones().size() == n; });
    }
    // An endpoint nobody listens on.
    static TcpEndpoint refused() {
        FakePhone gone;
        auto endpoint = gone.endpoint();
        gone.stopListening();
        return endpoint;
    }
};

} // namespace

TEST_F(Broadcaster, DiscoveryListsTrimmedUniqueNames) {
    companion->helloProvider = nullptr;
    auto& browser = browse();
    EXPECT_EQ(browser.type, "_vivadozuv._tcp");
    EXPECT_EQ(browser.domain, "local.");
    EXPECT_TRUE(companion->isBrowsing());
    FakePhone phone;
    // " Bob " trims to "Bob", which makes the second "Bob" a duplicate; two spaces trim to nothing
    // and are dropped. Four services leave two names.
    show({{" Bob ", phone.endpoint()}, {"Bob", phone.endpoint()}, {"  ", phone.endpoint()}, {"ana", phone.endpoint()}});
    EXPECT_EQ(companion->discoveredPhones(), (std::vector<std::string>{"Bob", "ana"}));
    // Without a hello to send no link is opened.
    EXPECT_TRUE(companion->channels().empty());
    const int before = changes;
    show({{"ana", phone.endpoint()}, {"Bob", phone.endpoint()}});
    EXPECT_EQ(companion->discoveredPhones(), (std::vector<std::string>{"Bob", "ana"}));
    EXPECT_GE(changes, before);
}

TEST_F(Broadcaster, BrowserStatesAndReplacementOfAFailedBrowser) {
    companion->startBrowsing();
    companion->startBrowsing();
    EXPECT_EQ(discovery.made, 1);
    auto* browser = discovery.current();
    browser->setState(State::waiting, Error::other);
    EXPECT_FALSE(companion->localNetworkDenied());
    browser->setState(State::failed, Error::daemonUnavailable);
    EXPECT_TRUE(companion->localNetworkDenied());
    EXPECT_FALSE(companion->isBrowsing());
    browser->setState(State::failed, Error::other);
    EXPECT_TRUE(companion->localNetworkDenied()) << "only ready or stop clears it";

    // The daemon came back: the next start replaces the failed browser.
    companion->startBrowsing();
    EXPECT_EQ(discovery.made, 2);
    discovery.current()->setState(State::ready);
    EXPECT_FALSE(companion->localNetworkDenied());
    EXPECT_TRUE(companion->isBrowsing());
    discovery.current()->setState(State::failed, Error::denied);
    EXPECT_TRUE(companion->localNetworkDenied());
    companion->stop();
    EXPECT_FALSE(companion->localNetworkDenied());
    EXPECT_FALSE(companion->hasBrowser());
}

TEST_F(Broadcaster, PairedPhonesAreListedByNameAndLeaveWithTheirService) {
    FakePhone ana, bob;
    ana.phoneName = "ana";
    bob.phoneName = "Bob";
    browse();
    // The service name is the key of the channel, while the name listed comes from the phone's
    // hello answer. Plain byte order would put Bob before ana, since capitals come first.
    show({{"Z-bob", bob.endpoint()}, {"A-ana", ana.endpoint()}});
    ASSERT_TRUE(pairedCount(2));
    auto phones = companion->pairedPhones();
    EXPECT_EQ(phones[0].name, "ana");
    EXPECT_EQ(phones[1].name, "Bob");
    EXPECT_EQ(companion->readyChannelCount(), 2);
    EXPECT_EQ(pairedReports.size(), 2u);

    // A known phone that reports a new name keeps its place.
    bob.phoneName = "Aaron";
    bob.helloAck(0, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return pairedReports.size() == 3; }));
    phones = companion->pairedPhones();
    EXPECT_EQ(phones[1].name, "Aaron");

    show({{"A-ana", ana.endpoint()}});
    EXPECT_EQ(companion->pairedPhones().size(), 1u);
    EXPECT_EQ(companion->channels().count("Z-bob"), 0u);
    ASSERT_TRUE(waitUntil([&] { return bob.link(0).closedByDesktop; }));
}

TEST_F(Broadcaster, TestPingCountsReadyLinks) {
    EXPECT_EQ(companion->sendTestPing(), 0);
    EXPECT_EQ(companion->lastDeliveryNote(), "No live iPhone link on Wi-Fi");
    FakePhone a, b;
    browse();
    show({{"a", a.endpoint()}, {"b", b.endpoint()}});
    ASSERT_TRUE(pairedCount(2));
    companion->lastDeliveryNote();
    EXPECT_EQ(companion->sendTestPing(), 2);
    EXPECT_EQ(companion->lastDeliveryNote(), "No live iPhone link on Wi-Fi") << "left as it was";
    ASSERT_TRUE(waitUntil([&] { return pairedReports.size() == 4; })) << "each pong reports its phone";
    EXPECT_TRUE(pairedReports.back().rttMs.has_value());
}

TEST_F(Broadcaster, GivenUpPhoneIsQuarantinedThenRetried) {
    browse();
    const TcpEndpoint dead = refused();
    show({{"gone", dead}});
    ASSERT_EQ(companion->channels().size(), 1u);
    // Three back-offs, then the channel gives up.
    for (double delay : {0.4, 0.8, 1.6}) {
        // The refusal arrives through the event loop and then schedules the retry. Advancing
        // before that would find nothing to fire, and the retry would start its delay from the
        // later time.
        ASSERT_TRUE(waitUntil([&] { return scheduler.pendingCount() == 1; }));
        advance(delay);
    }
    ASSERT_TRUE(waitUntil([&] { return companion->channels().empty(); }));
    // Other updates within 15 s open nothing; 15.5 s after the give-up a fresh channel is tried.
    advance(10.0);
    show({{"gone", dead}});
    EXPECT_TRUE(companion->channels().empty());
    advance(5.5);
    EXPECT_EQ(companion->channels().size(), 1u);

    // A phone that leaves and comes back is tried at once.
    companion->stop();
    browse();
    show({{"gone", dead}});
    for (double delay : {0.4, 0.8, 1.6}) {
        ASSERT_TRUE(waitUntil([&] { return scheduler.pendingCount() >= 1 && companion->channels().size() == 1; }));
        advance(delay);
    }
    ASSERT_TRUE(waitUntil([&] { return companion->channels().empty(); }));
    // An empty result ends the quarantine of a service that left, so the next sighting opens a
    // channel with no time advanced.
    show({});
    show({{"gone", dead}});
    EXPECT_EQ(companion->channels().size(), 1u);
}

TEST_F(Broadcaster, OneRoundOpensAtMostEightLinks) {
    browse();
    FakePhone phone;
    std::vector<std::pair<std::string, TcpEndpoint>> many;
    for (int i = 0; i < 10; ++i) many.push_back({"phone " + std::to_string(i), phone.endpoint()});
    // All ten names share one endpoint and still get a channel each, as channels are kept by
    // service name. The first round stops at eight, and the same results shown again open the last
    // two.
    show(many);
    EXPECT_EQ(companion->channels().size(), 8u);
    EXPECT_EQ(companion->discoveredPhones().size(), 10u);
    show(many);
    EXPECT_EQ(companion->channels().size(), 10u);
}

TEST_F(Broadcaster, BroadcastOverAReadyLinkIsDeliveredOnceWritten) {
    FakePhone linked, unlinked;
    unlinked.answerHello = false;
    browse();
    show({{"linked", linked.endpoint()}});
    ASSERT_TRUE(pairedCount(1));
    show({{"linked", linked.endpoint()}, {"unlinked", refused()}});
    // Counts the phones the packet was sent towards, not those that got it: one is reached over
    // the link, the other has the refused endpoint.
    EXPECT_EQ(companion->broadcast(makePacket(kID1), 0), 2);
    ASSERT_TRUE(waitUntil([&] { return companion->lastDeliveryNote() == kDelivered; }));
    EXPECT_EQ(companion->lastBroadcastAt(), wall);
    ASSERT_TRUE(waitUntil([&] { return linked.packets().size() == 1; }));
    EXPECT_EQ(linked.packets()[0], makePacket(kID1));
    // 2.35 s is when a broadcast without a delivery is judged unanswered. Here the delivery to one
    // phone has settled the verdict, although the other refused.
    advance(2.35);
    EXPECT_EQ(companion->lastDeliveryNote(), kDelivered) << "the verdict came first";
}

TEST_F(Broadcaster, TransientConnectionCarriesOneFrameToAPhoneWithoutALink) {
    FakePhone phone;
    browse();
    companion->helloProvider = nullptr; // no link is opened: every send is a one-frame connection
    show({{"phone", phone.endpoint()}});
    companion->broadcast(makePacket(kID1, "approval"), 0);
    EXPECT_FALSE(companion->lastDeliveryNote()) << "no verdict before the send completes";
    ASSERT_TRUE(waitUntil([&] { return companion->lastDeliveryNote() == kDelivered; }));
    // The phone has seen the close as well as the frame, so nothing more can follow on this link
    // and the count of one is final.
    ASSERT_TRUE(waitUntil([&] { return phone.linkCount() == 1 && phone.link(0).closedByDesktop; }));
    EXPECT_EQ(phone.link(0).frames.size(), 1u);
    EXPECT_EQ(phone.packets()[0].event, "approval");
    EXPECT_TRUE(phone.controls(CompanionControlKind::hello, 0).empty());
}

TEST_F(Broadcaster, NoAnswerVerdictsBelongToTheirBatch) {
    browse();
    show({{"gone", refused()}});
    // Due for a verdict at 2.35 s. The second batch starts at 1.0 s and is due at 3.35 s, so the
    // note is still empty at 1.0 + 1.35 and is set after another 1.0.
    companion->broadcast(makePacket(kID1), 0);
    advance(1.0);
    companion->broadcast(makePacket(kID2), 0);
    advance(1.35);
    EXPECT_FALSE(companion->lastDeliveryNote()) << "the first batch was replaced";
    advance(1.0);
    EXPECT_EQ(companion->lastDeliveryNote(), "iPhone did not answer");
    // Failed one-frame connections are pruned by the next broadcast that finds a phone.
    ASSERT_TRUE(waitUntil([&] {
        // Each round adds a connection and removes those that have failed by then. Refusals come
        // in through the event loop, hence the repeats until just the newest one is left.
        companion->broadcast(makePacket(kID3), 0);
        return companion->liveConnectionCount() == 1;
    }));
}

TEST_F(Broadcaster, PacketWaitsForDiscovery) {
    browse();
    EXPECT_EQ(companion->broadcast(makePacket(kID1), 0), 0);
    EXPECT_EQ(companion->lastDeliveryNote(), "No iPhone answered on Wi-Fi");

    EXPECT_EQ(companion->broadcast(makePacket(kID1, "approval"), 2.2), 0);
    EXPECT_EQ(companion->lastDeliveryNote(), "Looking for your iPhone on Wi-Fi\u2026");
    advance(0.5);
    // A later signal while still waiting does not drop the held approval.
    EXPECT_EQ(companion->broadcast(makePacket(kID2, "done"), 2.2), 0);
    // This one has no wait, so it is not kept and its note replaces the waiting one, but the two
    // held packets stay.
    EXPECT_EQ(companion->broadcast(makePacket(kID3, "done"), 0), 0);
    EXPECT_EQ(companion->lastDeliveryNote(), "No iPhone answered on Wi-Fi");
    advance(0.5);
    FakePhone phone;
    companion->helloProvider = nullptr;
    // At 1.0 s the phone appears inside the waits of both held packets, which end at 2.2 and 2.7
    // s. They are handed over during the update, so the held count is 0 at once.
    show({{"phone", phone.endpoint()}});
    EXPECT_EQ(companion->heldPacketCount(), 0u);
    ASSERT_TRUE(waitUntil([&] { return phone.packets().size() == 2; }));
    std::vector<std::string> events;
    for (const auto& p : phone.packets()) events.push_back(p.id);
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{kID1, kID2}));
    ASSERT_TRUE(waitUntil([&] { return companion->lastDeliveryNote() == kDelivered; }));
    advance(5.0);
    EXPECT_EQ(companion->lastDeliveryNote(), kDelivered) << "the held waits ended without a note";
}

TEST_F(Broadcaster, HeldPacketIsDroppedWhenNoPhoneAppears) {
    browse();
    companion->broadcast(makePacket(kID1), 2.2);
    // 2.19 s is just inside the wait of 2.2 s, and the next hundredth ends it.
    advance(2.19);
    EXPECT_EQ(companion->heldPacketCount(), 1u);
    advance(0.01);
    EXPECT_EQ(companion->heldPacketCount(), 0u);
    EXPECT_EQ(companion->lastDeliveryNote(), "No iPhone answered on Wi-Fi");

    // stop while a packet is held: it is gone and its wait ends without a note.
    companion->broadcast(makePacket(kID2), 2.2);
    companion->stop();
    EXPECT_EQ(companion->heldPacketCount(), 0u);
    advance(3.0);
    EXPECT_EQ(companion->lastDeliveryNote(), "Looking for your iPhone on Wi-Fi\u2026");
}

TEST_F(Broadcaster, AcknowledgementsCountOnlyForPacketsSentToThatPhone) {
    FakePhone phone;
    browse();
    show({{"phone", phone.endpoint()}});
    ASSERT_TRUE(pairedCount(1));
    companion->broadcast(makePacket(kID1), 0);
    ASSERT_TRUE(waitUntil([&] { return phone.packets().size() == 1; }));
    phone.sendControl(0, CompanionControlKind::ack, std::nullopt, std::vector<std::string>{kID2, kID1});
    ASSERT_TRUE(waitUntil([&] { return !acks.empty(); }));
    // Frames on a link are handled in order, so the pong shows that the whole ack has been dealt
    // with and a wrong second entry cannot still be on its way.
    phone.sendControl(0, CompanionControlKind::ping, std::string("marker"));
    ASSERT_TRUE(waitUntil([&] { return phone.controls(CompanionControlKind::pong, 0).size() == 1; }));
    EXPECT_EQ(acks, std::vector<std::string>{kID1});
}

TEST_F(Broadcaster, PairingClearsOnlyTheNoAnswerNoteAndStopKeepsTheDeliveryNote) {
    browse();
    show({{"gone", refused()}});
    companion->broadcast(makePacket(kID1), 0);
    advance(2.35);
    ASSERT_EQ(companion->lastDeliveryNote(), "iPhone did not answer");
    FakePhone phone;
    show({{"gone", refused()}, {"phone", phone.endpoint()}});
    ASSERT_TRUE(pairedCount(1));
    EXPECT_FALSE(companion->lastDeliveryNote());

    companion->broadcast(makePacket(kID2), 0);
    ASSERT_TRUE(waitUntil([&] { return companion->lastDeliveryNote() == kDelivered; }));
    companion->stop();
    EXPECT_EQ(companion->lastDeliveryNote(), kDelivered);
    EXPECT_EQ(companion->lastBroadcastAt(), wall);
    EXPECT_TRUE(companion->discoveredPhones().empty());
    EXPECT_TRUE(companion->pairedPhones().empty());
    EXPECT_TRUE(companion->channels().empty());
    ASSERT_TRUE(waitUntil([&] { return phone.link(0).closedByDesktop; }));
}

TEST_F(Broadcaster, UnwritablePacketIsNotSentOrHeld) {
    browse();
    auto packet = makePacket(kID1);
    // 70000 bytes of name make the packet too big for a frame. It is turned away before anything
    // is recorded: even with a wait of 2.2 s and no phone, there is no waiting note.
    packet.senderMacName = std::string(70000, 'x');
    EXPECT_EQ(companion->broadcast(packet, 2.2), 0);
    EXPECT_FALSE(companion->lastDeliveryNote());
    EXPECT_EQ(companion->heldPacketCount(), 0u);
}

TEST_F(Broadcaster, APhoneGivenUpOnAgainAndAgainIsRetriedEverLater) {
    struct Case {
        int giveUps;
        double retryAfter;
    };
    // The delay doubles from 15.5 s with each give-up in a row, up to 248 s at the fifth. Without
    // that ceiling the ninth would be 15.5 times 256, or 3968 s.
    for (const Case& c : std::vector<Case>{{1, 15.5}, {2, 31.0}, {3, 62.0}, {4, 124.0}, {5, 248.0}, {9, 248.0}})
        EXPECT_DOUBLE_EQ(CompanionBroadcaster::retryAfterGivingUp(c.giveUps), c.retryAfter) << c.giveUps;

    browse();
    const TcpEndpoint dead = refused();
    show({{"gone", dead}});
    // Takes one channel through all its retries, 2.8 s of scheduled time. It returns a bool
    // because gtest's ASSERT macros return no value and so do not compile in a lambda that has a
    // result.
    auto giveUp = [&] {
        for (double delay : {0.4, 0.8, 1.6}) {
            if (!waitUntil([&] { return scheduler.pendingCount() >= 1 && companion->channels().size() == 1; }))
                return false;
            advance(delay);
        }
        return waitUntil([&] { return companion->channels().empty(); });
    };
    ASSERT_TRUE(giveUp());
    advance(15.5);
    ASSERT_EQ(companion->channels().size(), 1u);
    ASSERT_TRUE(giveUp());
    // The second give-up in a row waits twice as long.
    advance(15.5);
    show({{"gone", dead}});
    EXPECT_TRUE(companion->channels().empty());
    advance(15.5);
    EXPECT_EQ(companion->channels().size(), 1u);
}

TEST_F(Broadcaster, AcknowledgementsOfUnsentPacketsAreLoggedOnlyAFewTimesAMinute) {
    FakePhone phone;
    browse();
    show({{"phone", phone.endpoint()}});
    ASSERT_TRUE(pairedCount(1));
    const bool wasVerbose = PulseLog::isVerbose();
    PulseLog::setVerbose(true);
    constexpr int kAcks = 200;
    const std::string log = captureStderr([&] {
        std::vector<std::string> ids;
        // Counting up from 100000000000 keeps the last group at twelve digits, so each id has the
        // usual 36 characters of a UUID.
        for (int i = 0; i < kAcks; ++i) ids.push_back("00000000-0000-0000-0000-" + std::to_string(100000000000 + i));
        phone.sendControl(0, CompanionControlKind::ack, std::nullopt, ids);
        // The pong to this marker comes after the acks in the same stream have been handled, which
        // keeps their log lines inside the capture.
        phone.sendControl(0, CompanionControlKind::ping, std::string("marker"));
        waitUntil([&] { return phone.controls(CompanionControlKind::pong, 0).size() == 1; });
        // A minute later a line says how many were left out.
        clock.advance(61);
        phone.sendControl(0, CompanionControlKind::ack, std::nullopt, std::vector<std::string>{kID3});
        phone.sendControl(0, CompanionControlKind::ping, std::string("marker 2"));
        waitUntil([&] { return phone.controls(CompanionControlKind::pong, 0).size() == 2; });
    });
    PulseLog::setVerbose(wasVerbose);
    int lines = 0;
    for (std::size_t at = 0; (at = log.find("which was not sent to it", at)) != std::string::npos; ++at) ++lines;
    // The 200 acks use up the lines of the first minute; the one extra comes from the kID3 ack
    // after 61 s.
    EXPECT_EQ(lines, CompanionBroadcaster::kLogLinesPerMinute + 1) << log;
    EXPECT_NE(
        log.find("(" + std::to_string(kAcks - CompanionBroadcaster::kLogLinesPerMinute) + " more like this left out)"),
        std::string::npos)
        << log;
    EXPECT_TRUE(acks.empty());
}
