// The session's lock and unlock, from a fake logind on a private bus, reaching the real store: a lock that the
// locker never reports as ended through logind is cleared by the session's LockedHint.
#include "app/core/AppDelegate.h"
#include "app/core/StoreDelegateBridge.h"
#include "platform/DBusSessionEvents.h"
#include "tests/core/StoreTestSupport.h"
#include "tests/support/FakeLogind.h"

using namespace vo;
using namespace vo::test;

TEST_F(StoreFixture, SessionLockAndLockedHintReachTheStore) {
    PrivateBus bus;
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon could not start";
    FakeLogindSession session;
    FakeLogind logind(bus);
    ASSERT_TRUE(logind.start(&session));
    const QString path = "/org/freedesktop/login1/session/_31";
    const QString iface = "org.freedesktop.login1.Session";

    initialPrefs = setUpPrefs();
    makeStore();
    StoreDelegateBridge bridge(*store);
    QObject context;
    DBusSessionEvents events(bus.connect("system"), bus.connect("session"));
    followSessionEvents(events, bridge, &context);
    test::spinFor(300); // the session's object is asked for asynchronously

    // A locker that sets the hint: locked, then unlocked without any Unlock from logind.
    session.hint = true;
    emitSignal(logind.service, path, "org.freedesktop.DBus.Properties", "PropertiesChanged",
               {iface, QVariantMap{{"LockedHint", true}}, QStringList{}});
    EXPECT_TRUE(test::waitUntil([&] { return store->isSystemAsleepOrLocked(); }));
    session.hint = false;
    emitSignal(logind.service, path, "org.freedesktop.DBus.Properties", "PropertiesChanged",
               {iface, QVariantMap{{"LockedHint", false}}, QStringList{}});
    EXPECT_TRUE(test::waitUntil([&] { return !store->isSystemAsleepOrLocked(); }));

    // logind's Lock with a locker that never asks for Unlock: signals wait until the wake reads the hint again.
    emitSignal(logind.service, path, iface, "Lock");
    EXPECT_TRUE(test::waitUntil([&] { return store->isSystemAsleepOrLocked(); }));
    store->handleSignalURL(std::string("vivadozuv://signal?agent=codex&event=approval"));
    EXPECT_FALSE(store->sleepDeferredSignals().empty());
    emitSignal(logind.service, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {true});
    emitSignal(logind.service, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {false});
    EXPECT_TRUE(test::waitUntil([&] { return !store->isSystemAsleepOrLocked(); }));
    // The glow that waited is shown now.
    EXPECT_TRUE(store->sleepDeferredSignals().empty());
    EXPECT_FALSE(playback.plays.empty());
}

// Odd orders from the session's services never leave signals waiting for good, and a session in the background
// holds them like sleep.
TEST_F(StoreFixture, SignalsWaitOnlyWhileSomeSourceStillSaysSo) {
    PrivateBus bus;
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon could not start";
    FakeLogindSession session;
    FakeLogind logind(bus);
    ASSERT_TRUE(logind.start(&session));
    auto saver = bus.connect("saver");
    ASSERT_TRUE(saver.registerService("org.freedesktop.ScreenSaver"));
    const QString path = "/org/freedesktop/login1/session/_31";

    initialPrefs = setUpPrefs();
    makeStore();
    StoreDelegateBridge bridge(*store);
    QObject context;
    DBusSessionEvents events(bus.connect("system"), bus.connect("session"));
    followSessionEvents(events, bridge, &context);
    test::spinFor(300);
    auto signal = [&](const char* url) { store->handleSignalURL(std::string(url)); };

    // Locked by logind, which then restarts and never says Unlock.
    emitSignal(logind.service, path, "org.freedesktop.login1.Session", "Lock");
    ASSERT_TRUE(test::waitUntil([&] { return store->isSystemAsleepOrLocked(); }));
    signal("vivadozuv://signal?agent=codex&event=approval");
    ASSERT_TRUE(logind.restart());
    EXPECT_TRUE(test::waitUntil([&] { return !store->isSystemAsleepOrLocked(); }));
    EXPECT_EQ(playback.plays.size(), 1u);

    // Asleep, then logind restarts: the next signal plays.
    emitSignal(logind.service, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {true});
    ASSERT_TRUE(test::waitUntil([&] { return store->isSystemAsleepOrLocked(); }));
    ASSERT_TRUE(logind.restart());
    EXPECT_TRUE(test::waitUntil([&] { return !store->isSystemAsleepOrLocked(); }));
    signal("vivadozuv://signal?agent=claude&event=error");
    EXPECT_EQ(playback.plays.size(), 2u);

    // The screen saver is on when the hint says unlocked: the signal waits for the screen saver.
    emitSignal(saver, "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", {true});
    ASSERT_TRUE(test::waitUntil([&] { return store->isSystemAsleepOrLocked(); }));
    emitSignal(logind.service, path, "org.freedesktop.DBus.Properties", "PropertiesChanged",
               {"org.freedesktop.login1.Session", QVariantMap{{"LockedHint", false}}, QStringList{}});
    test::spinFor(300);
    signal("vivadozuv://signal?agent=gemini");
    EXPECT_EQ(playback.plays.size(), 2u);
    // ...and it exits without a word: the signal plays.
    ASSERT_TRUE(saver.unregisterService("org.freedesktop.ScreenSaver"));
    EXPECT_TRUE(test::waitUntil([&] { return playback.plays.size() == 3u; }));

    // Switched to another session: the signal waits as during sleep, and plays on the way back.
    emitSignal(logind.service, path, "org.freedesktop.DBus.Properties", "PropertiesChanged",
               {"org.freedesktop.login1.Session", QVariantMap{{"Active", false}}, QStringList{}});
    ASSERT_TRUE(test::waitUntil([&] { return store->isSystemAsleepOrLocked(); }));
    signal("vivadozuv://signal?agent=claude");
    EXPECT_EQ(last().outcome, DeliveryOutcome::deferred);
    playback.completeLatest();
    emitSignal(logind.service, path, "org.freedesktop.DBus.Properties", "PropertiesChanged",
               {"org.freedesktop.login1.Session", QVariantMap{{"Active", true}}, QStringList{}});
    EXPECT_TRUE(test::waitUntil([&] { return playback.plays.size() == 4u; }));
    EXPECT_EQ(playback.plays.back().options.agent, "claude");
}
