/*
 * Builds a cloud mirror whose database, scheduler and clock are fakes, so that a test moves time
 * by hand. The database runs on the scheduler and the scheduler on the clock, so one advance moves
 * request answers, waits and heartbeats together. The mirror takes the wall time and the
 * entitlement through callbacks into the fixture, so a test can change them after the mirror is
 * built.
 */
#pragma once
#include "app/companion/CloudDatabaseMirror.h"
#include "app/companion/fakes/InMemoryCloudDatabase.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakeTaskScheduler.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace vo::test {

// A mirror over the in-memory database, with time driven by a fake clock. Wall time runs with the clock.
class MirrorFixture : public ::testing::Test {
protected:
    static constexpr double kWallStart = 1765000000;

    MirrorFixture() {
        mirror = makeMirror();
        mirror->onChanged = [this]() { ++changes; };
    }

    std::unique_ptr<CloudDatabaseMirror> makeMirror() {
        CloudDatabaseMirror::Deps deps;
        deps.database = &db;
        deps.scheduler = &scheduler;
        deps.clock = &clock;
        deps.wallClock = [this]() { return wallNow(); };
        deps.isEntitled = [this]() { return entitled; };
        deps.formatTime = [](double epoch) { return "T" + std::to_string(static_cast<long long>(epoch)); };
        return std::make_unique<CloudDatabaseMirror>(deps);
    }

    // Ten seconds after construction this gives 1765000010, whatever the fake clock read at the
    // start.
    double wallNow() const { return kWallStart + (clock.now() - startClock); }
    void advance(double seconds) { scheduler.advance(seconds); }
    // A failed assertion returns from this helper, not from the test that called it.
    void startReady() {
        mirror->start();
        advance(1);
        ASSERT_EQ(mirror->mirrorState(), MirrorState::ready);
    }

    static std::string uuid(int n) {
        // 36 characters and the terminator; n = 10 ends in 00000000000A.
        char text[37];
        std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012X", n);
        return text;
    }
    CompanionSignalPacket packet(int n, double sentAt = 0) const {
        return CompanionSignalPacket{
            uuid(n),  "claude",     "done",      "claude", {"#FFAA00"}, 2400, sentAt ? sentAt : wallNow(),
            "Studio", std::nullopt, std::nullopt};
    }
    CloudRecord signalRecord(int n, std::optional<std::int64_t> acked, std::optional<double> sentAt) const {
        CloudRecord r{"VeskSignal", uuid(n), {}};
        r.fields["packet"] = std::string("{}");
        if (acked) r.fields["acked"] = *acked;
        if (sentAt) r.fields["sentAt"] = CloudDate{*sentAt};
        return r;
    }

    // The order matters: each member is built from those above it, and the mirror, declared last,
    // is destroyed while what it points to still exists.
    FakeClock clock;
    const double startClock = clock.now();
    FakeTaskScheduler scheduler{clock};
    InMemoryCloudDatabase db{scheduler};
    bool entitled = true;
    int changes = 0;
    std::unique_ptr<CloudDatabaseMirror> mirror;
};

} // namespace vo::test
