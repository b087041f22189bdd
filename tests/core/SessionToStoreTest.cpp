// The session's sleep, lock and presence, from fake logind and screen-saver services on a private bus, reaching
// the real store: a lock that the locker never reports as ended through logind is cleared by the session's
// LockedHint, and no order of the services' events leaves signals waiting for good.
#include "app/core/AppDelegate.h"
#include "app/core/StoreDelegateBridge.h"
#include "platform/DBusSessionEvents.h"
#include "tests/core/StoreTestSupport.h"
#include "tests/support/FakeLogind.h"

#include <memory>

using namespace vo;
using namespace vo::test;

namespace {

// The real store following the fake session services through the application's own wiring.
class SessionToStore : public StoreFixture {
protected:
    FakeSessionServices services;
    std::unique_ptr<StoreDelegateBridge> bridge;
    std::unique_ptr<DBusSessionEvents> events;
    QObject context;

    bool follow() {
        if (!services.start()) return false;
        initialPrefs = setUpPrefs();
        makeStore();
        bridge = std::make_unique<StoreDelegateBridge>(*store);
        events = std::make_unique<DBusSessionEvents>(services.bus.connect("system"), services.bus.connect("session"));
        followSessionEvents(*events, *bridge, &context);
        test::spinFor(300); // the session's object is asked for asynchronously
        return true;
    }
    void signal(const char* url) { store->handleSignalURL(std::string(url)); }
    bool quiet() const { return store->isSystemAsleepOrLocked(); }
};

TEST_F(SessionToStore, SessionLockAndLockedHintReachTheStore) {
    if (!services.bus.ok()) GTEST_SKIP() << "dbus-daemon could not start";
    ASSERT_TRUE(follow());

    // A locker that sets the hint: locked, then unlocked without any Unlock from logind.
    services.sessionChanged({{"LockedHint", true}});
    EXPECT_TRUE(test::waitUntil([&] { return quiet(); }));
    services.sessionChanged({{"LockedHint", false}});
    EXPECT_TRUE(test::waitUntil([&] { return !quiet(); }));

    // logind's Lock with a locker that never asks for Unlock: signals wait until the wake reads the hint again.
    services.sessionSignal("Lock");
    EXPECT_TRUE(test::waitUntil([&] { return quiet(); }));
    signal("vivadozuv://signal?agent=codex&event=approval");
    EXPECT_FALSE(store->sleepDeferredSignals().empty());
    services.prepareForSleep(true);
    services.prepareForSleep(false);
    EXPECT_TRUE(test::waitUntil([&] { return !quiet(); }));
    // The glow that waited is shown now.
    EXPECT_TRUE(store->sleepDeferredSignals().empty());
    EXPECT_FALSE(playback.plays.empty());
}

// Odd orders from the session's services never leave signals waiting for good, and a session in the background
// holds them like sleep.
TEST_F(SessionToStore, SignalsWaitOnlyWhileSomeSourceStillSaysSo) {
    if (!services.bus.ok()) GTEST_SKIP() << "dbus-daemon could not start";
    ASSERT_TRUE(follow());

    // Locked by logind, which then restarts and never says Unlock.
    services.sessionSignal("Lock");
    ASSERT_TRUE(test::waitUntil([&] { return quiet(); }));
    signal("vivadozuv://signal?agent=codex&event=approval");
    ASSERT_TRUE(services.logind.restart());
    EXPECT_TRUE(test::waitUntil([&] { return !quiet(); }));
    EXPECT_EQ(playback.plays.size(), 1u);

    // Asleep, then logind restarts: the next signal plays.
    services.prepareForSleep(true);
    ASSERT_TRUE(test::waitUntil([&] { return quiet(); }));
    services.logind.manager.sleeping = false; // the new logind is not about to sleep
    ASSERT_TRUE(services.logind.restart());
    EXPECT_TRUE(test::waitUntil([&] { return !quiet(); }));
    signal("vivadozuv://signal?agent=claude&event=error");
    EXPECT_EQ(playback.plays.size(), 2u);

    // The screen saver is on when the hint says unlocked: the signal waits for the screen saver.
    services.saverActiveChanged(true);
    ASSERT_TRUE(test::waitUntil([&] { return quiet(); }));
    services.sessionChanged({{"LockedHint", false}});
    test::spinFor(300);
    signal("vivadozuv://signal?agent=gemini");
    EXPECT_EQ(playback.plays.size(), 2u);
    // ...and it exits without a word: the signal plays.
    ASSERT_TRUE(services.saverBus.unregisterService("org.freedesktop.ScreenSaver"));
    EXPECT_TRUE(test::waitUntil([&] { return playback.plays.size() == 3u; }));

    // Switched to another session: the signal waits as during sleep, and plays on the way back.
    services.sessionChanged({{"Active", false}});
    ASSERT_TRUE(test::waitUntil([&] { return quiet(); }));
    signal("vivadozuv://signal?agent=claude&event=approval");
    EXPECT_EQ(last().outcome, DeliveryOutcome::deferred);
    playback.completeLatest();
    services.sessionChanged({{"Active", true}});
    EXPECT_TRUE(test::waitUntil([&] { return playback.plays.size() == 4u; }));
    EXPECT_EQ(playback.plays.back().options.agent, "claude");
}

} // namespace
