#pragma once
#include "app/companion/CompanionEnvironment.h"
#include "platform/NetworkThread.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakeTaskScheduler.h"
#include "tests/companion/FakePhone.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace vo::test {

// The GUI thread's time is the fake clock, moved only by the test; sockets are real, on 127.0.0.1, and tests wait
// for their events (never for time to pass).
struct CompanionFixture : ::testing::Test {
    FakeClock clock{1000.0};
    FakeTaskScheduler scheduler{clock};
    NetworkThread network;
    double wall = 1765000000.0;
    CompanionEnvironment env;

    CompanionFixture() {
        env.network = &network;
        env.scheduler = &scheduler;
        env.clock = &clock;
        env.wallClock = [this] { return wall; };
        env.timeText = [](double) { return std::string("12:00:00"); };
    }

    // Objects released from their own callbacks go before the network thread does.
    ~CompanionFixture() { QCoreApplication::sendPostedEvents(); }

    // Moves time on and lets the events it caused arrive.
    void advance(double seconds) {
        scheduler.advance(seconds);
        QCoreApplication::processEvents();
    }
};

inline constexpr const char* kID1 = "11111111-1111-1111-1111-111111111111";
inline constexpr const char* kID2 = "22222222-2222-2222-2222-222222222222";
inline constexpr const char* kID3 = "33333333-3333-3333-3333-333333333333";

inline CompanionControlFrame providedHello() {
    CompanionControlFrame f;
    f.macID = "MAC-1";
    f.macName = "Studio";
    f.nonce = "PROVIDER";
    return f;
}

inline CompanionSignalPacket makePacket(const std::string& id, const std::string& event = "done") {
    CompanionSignalPacket p;
    p.id = id;
    p.agent = "claude";
    p.event = event;
    p.paletteID = "claude";
    p.colors = {"#FFAA00"};
    p.durationMs = 2400;
    p.sentAtEpoch = 1765000000.5;
    p.senderMacName = "Studio";
    return p;
}

} // namespace vo::test
