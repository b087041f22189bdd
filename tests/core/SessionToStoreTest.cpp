// The session's lock and unlock, from a fake logind on a private bus, reaching the real store: a lock that the
// locker never reports as ended through logind is cleared by the session's LockedHint.
#include "app/core/AppDelegate.h"
#include "app/core/StoreDelegateBridge.h"
#include "platform/SessionEvents.h"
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
    EXPECT_TRUE(store->sleepDeferredSignal());
    emitSignal(logind.service, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {true});
    emitSignal(logind.service, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {false});
    EXPECT_TRUE(test::waitUntil([&] { return !store->isSystemAsleepOrLocked(); }));
    // The glow that waited is shown now.
    EXPECT_FALSE(store->sleepDeferredSignal());
    EXPECT_FALSE(playback.plays.empty());
}
