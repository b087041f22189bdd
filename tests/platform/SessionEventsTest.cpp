// Sleep, wake, lock and unlock from fake logind and screen-saver services on a private bus, and how the sources
// combine.
#include "platform/DBusSessionEvents.h"
#include "tests/support/FakeLogind.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TestSupport.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMetaEnum>
#include <gtest/gtest.h>

using namespace vo;
using vo::test::emitSignal;
using vo::test::FakeLogind;
using vo::test::FakeLogindSession;
using vo::test::FakeSessionServices;
using vo::test::PrivateBus;

namespace {

struct Recorder {
    QStringList events;
    explicit Recorder(SessionEvents& source) {
        QObject::connect(&source, &SessionEvents::willSleep, [this] { events << "sleep"; });
        QObject::connect(&source, &SessionEvents::didWake, [this] { events << "wake"; });
        QObject::connect(&source, &SessionEvents::screenLocked, [this] { events << "lock"; });
        QObject::connect(&source, &SessionEvents::screenUnlocked, [this] { events << "unlock"; });
    }
};

} // namespace

TEST(DBusSessionEvents, MapsLogindAndTheScreenSaverOntoSleepAndLock) {
    PrivateBus bus;
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon could not start";
    FakeLogind logind(bus);
    ASSERT_TRUE(logind.start());
    auto& service = logind.service;
    auto saver = bus.connect("saver");
    ASSERT_TRUE(saver.registerService("org.freedesktop.ScreenSaver"));

    // One private bus stands in for both the system and the session bus.
    DBusSessionEvents events(bus.connect("system"), bus.connect("session"));
    Recorder seen(events);
    test::spinFor(300); // the session's object path is asked for asynchronously

    const QString manager1 = "org.freedesktop.login1.Manager";
    const QString session1 = "org.freedesktop.login1.Session";
    auto step = [&](QDBusConnection& from, const QString& path, const QString& iface, const QString& name,
                    const QVariantList& args) {
        const qsizetype before = seen.events.size();
        emitSignal(from, path, iface, name, args);
        return test::waitUntil([&] { return seen.events.size() > before; }, 3000);
    };
    EXPECT_TRUE(step(service, "/org/freedesktop/login1", manager1, "PrepareForSleep", {true}));
    EXPECT_TRUE(step(service, "/org/freedesktop/login1", manager1, "PrepareForSleep", {false}));
    EXPECT_TRUE(step(service, "/org/freedesktop/login1/session/_31", session1, "Lock", {}));
    EXPECT_TRUE(step(service, "/org/freedesktop/login1/session/_31", session1, "Unlock", {}));
    EXPECT_TRUE(step(saver, "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", {true}));
    EXPECT_TRUE(step(saver, "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", {false}));
    // Another session's lock is not ours.
    EXPECT_FALSE(step(service, "/org/freedesktop/login1/session/_99", session1, "Lock", {}));
    EXPECT_EQ(seen.events, (QStringList{"sleep", "wake", "lock", "unlock", "lock", "unlock"}));
}

TEST(DBusSessionEvents, FollowsTheSessionsLockedHintAndReadsItAgainOnWake) {
    PrivateBus bus;
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon could not start";
    FakeLogindSession session;
    session.hint = true; // started while locked
    const QString sessionPath = "/org/freedesktop/login1/session/_31";
    FakeLogind logind(bus);
    ASSERT_TRUE(logind.start(&session));
    auto& service = logind.service;

    DBusSessionEvents events(bus.connect("system"), bus.connect("session"));
    Recorder seen(events);
    ASSERT_TRUE(test::waitUntil([&] { return seen.events == QStringList{"lock"}; }, 30000))
        << seen.events.join(",").toStdString();

    const QString properties = "org.freedesktop.DBus.Properties";
    const QString session1 = "org.freedesktop.login1.Session";
    auto hintChanged = [&](const QString& iface, const QVariantMap& changed, const QStringList& invalidated = {}) {
        emitSignal(service, sessionPath, properties, "PropertiesChanged", {iface, changed, invalidated});
    };
    auto waitFor = [&](const QStringList& expected) {
        return test::waitUntil([&] { return seen.events == expected; }, 30000);
    };
    // The locker unlocks without telling logind to: only the hint says so.
    session.hint = false;
    hintChanged(session1, {{"LockedHint", false}});
    EXPECT_TRUE(waitFor({"lock", "unlock"})) << seen.events.join(",").toStdString();
    // Changes of other properties or other interfaces are not locks.
    hintChanged(session1, {{"IdleHint", true}});
    hintChanged("org.example.Other", {{"LockedHint", true}});
    // A locker driven by logind's Lock that never sets the hint nor asks for Unlock...
    emitSignal(service, sessionPath, session1, "Lock");
    EXPECT_TRUE(waitFor({"lock", "unlock", "lock"})) << seen.events.join(",").toStdString();
    // ...is cleared by the hint read on wake at the latest.
    emitSignal(service, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {true});
    emitSignal(service, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {false});
    EXPECT_TRUE(waitFor({"lock", "unlock", "lock", "sleep", "wake", "unlock"})) << seen.events.join(",").toStdString();
    // Waking onto a locked screen keeps it locked.
    session.hint = true;
    emitSignal(service, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {true});
    emitSignal(service, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {false});
    EXPECT_TRUE(waitFor({"lock", "unlock", "lock", "sleep", "wake", "unlock", "sleep", "wake", "lock"}))
        << seen.events.join(",").toStdString();
    // A hint only said to have changed is read again.
    session.hint = false;
    hintChanged(session1, {}, {"LockedHint"});
    EXPECT_TRUE(waitFor({"lock", "unlock", "lock", "sleep", "wake", "unlock", "sleep", "wake", "lock", "unlock"}))
        << seen.events.join(",").toStdString();
}

TEST(DBusSessionEvents, ASessionWithoutTheHintKeepsToLockAndUnlock) {
    // The first test's fake session exports no properties; its lock must not be cleared by the wake.
    PrivateBus bus;
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon could not start";
    FakeLogind logind(bus);
    ASSERT_TRUE(logind.start());
    auto& service = logind.service;
    DBusSessionEvents events(bus.connect("system"), bus.connect("session"));
    Recorder seen(events);
    test::spinFor(300);
    emitSignal(service, "/org/freedesktop/login1/session/_31", "org.freedesktop.login1.Session", "Lock");
    emitSignal(service, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {true});
    emitSignal(service, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {false});
    test::waitUntil([&] { return seen.events.size() >= 3; }, 30000);
    test::spinFor(300);
    EXPECT_EQ(seen.events, (QStringList{"lock", "sleep", "wake"}));
}

// Each source keeps its own state: the session is locked while any lock source says so and asleep while any
// sleep-like source (sleep, another session in front, a blanked screen) says so.
TEST(SessionStates, CombineTheirSourcesAndAnnounceOnlyChanges) {
    using S = SessionStates::Source;
    struct Step {
        S source;
        bool on;
        const char* announced; // "" for nothing
    };
    const Step steps[] = {
        {S::screenSaver, true, "lock"},   {S::sessionLock, true, ""},        {S::sessionLock, false, ""},
        {S::gnomeScreenSaver, false, ""}, {S::screenSaver, false, "unlock"}, {S::systemSleep, true, "sleep"},
        {S::displayBlanked, true, ""},    {S::systemSleep, false, ""},       {S::sessionInactive, true, ""},
        {S::displayBlanked, false, ""},   {S::sessionLock, true, "lock"},    {S::sessionInactive, false, "wake"},
        {S::sessionLock, true, ""},       {S::sessionLock, false, "unlock"},
    };
    SessionStates states;
    Recorder seen(states);
    for (const Step& step : steps) {
        SCOPED_TRACE(QMetaEnum::fromType<S>().valueToKey(int(step.source)));
        seen.events.clear();
        states.report(step.source, step.on);
        EXPECT_EQ(seen.events.join(","), QString(step.announced));
    }
    EXPECT_FALSE(states.isAsleep());
    EXPECT_FALSE(states.isLocked());
}

TEST(DBusSessionEvents, OneSourcesAllClearDoesNotEndAnothersLock) {
    FakeSessionServices services;
    if (!services.bus.ok()) GTEST_SKIP() << "dbus-daemon could not start";
    ASSERT_TRUE(services.start());
    DBusSessionEvents events(services.bus.connect("system"), services.bus.connect("session"));
    Recorder seen(events);
    test::spinFor(300);

    services.saverActiveChanged(true);
    ASSERT_TRUE(test::waitUntil([&] { return seen.events == QStringList{"lock"}; }, 30000));
    // The session's hint says unlocked while the screen saver is still on: still locked.
    services.sessionChanged({{"LockedHint", false}});
    services.sessionSignal("Unlock");
    test::spinFor(300);
    EXPECT_EQ(seen.events, QStringList{"lock"});
    services.saverActiveChanged(false);
    const QStringList lockedThenUnlocked{"lock", "unlock"};
    EXPECT_TRUE(test::waitUntil([&] { return seen.events == lockedThenUnlocked; }, 30000))
        << seen.events.join(",").toStdString();
}

// A service that leaves the bus can no longer end what it started: its state is dropped, and read again from
// the next owner of its name.
TEST(DBusSessionEvents, AServiceThatLeavesIsForgottenAndReadAgain) {
    FakeSessionServices services;
    if (!services.bus.ok()) GTEST_SKIP() << "dbus-daemon could not start";
    ASSERT_TRUE(services.start());
    auto& logind = services.logind;
    DBusSessionEvents events(services.bus.connect("system"), services.bus.connect("session"));
    Recorder seen(events);
    test::spinFor(300);
    auto waitFor = [&](const QStringList& expected) {
        return test::waitUntil([&] { return seen.events == expected; }, 30000);
    };

    // Sleep announced, then logind restarts without ever saying the machine woke.
    services.prepareForSleep(true);
    ASSERT_TRUE(waitFor({"sleep"}));
    logind.manager.sleeping = false; // the new logind is not about to sleep
    const int readsBeforeRestart = services.session.activeReads;
    ASSERT_TRUE(logind.restart());
    EXPECT_TRUE(waitFor({"sleep", "wake"})) << seen.events.join(",").toStdString();

    // A lock by logind's Lock, then a restart: the new logind's hint is what counts. The new logind's session is
    // read after it appeared; the Lock is sent once that read was answered, or the read's older hint would win.
    ASSERT_TRUE(test::waitUntil([&] { return services.session.activeReads > readsBeforeRestart; }, 30000));
    services.sessionSignal("Lock");
    ASSERT_TRUE(waitFor({"sleep", "wake", "lock"})) << seen.events.join(",").toStdString();
    ASSERT_TRUE(logind.restart());
    EXPECT_TRUE(waitFor({"sleep", "wake", "lock", "unlock"})) << seen.events.join(",").toStdString();
    // A logind that comes back still sleeping and locked is read as such.
    services.session.hint = true;
    logind.manager.sleeping = true;
    ASSERT_TRUE(logind.restart());
    EXPECT_TRUE(test::waitUntil([&] { return events.isAsleep() && events.isLocked(); }, 30000))
        << seen.events.join(",").toStdString();
    services.session.hint = false;
    logind.manager.sleeping = false;
    ASSERT_TRUE(logind.stop());
    EXPECT_TRUE(test::waitUntil([&] { return !events.isAsleep() && !events.isLocked(); }, 30000));
    seen.events.clear();

    // The screen saver reports active and exits.
    services.saverActiveChanged(true);
    ASSERT_TRUE(waitFor({"lock"}));
    ASSERT_TRUE(services.saverBus.unregisterService("org.freedesktop.ScreenSaver"));
    EXPECT_TRUE(waitFor({"lock", "unlock"})) << seen.events.join(",").toStdString();
    // One that starts already active is read as locked.
    services.saver.active = true;
    ASSERT_TRUE(services.saverBus.registerService("org.freedesktop.ScreenSaver"));
    EXPECT_TRUE(waitFor({"lock", "unlock", "lock"})) << seen.events.join(",").toStdString();
}

// A session that is not in front (another user's session, a text console) is treated like sleep.
TEST(DBusSessionEvents, ASessionInTheBackgroundCountsAsAsleep) {
    FakeSessionServices services;
    if (!services.bus.ok()) GTEST_SKIP() << "dbus-daemon could not start";
    services.session.active = false; // started while switched away
    ASSERT_TRUE(services.start());
    DBusSessionEvents events(services.bus.connect("system"), services.bus.connect("session"));
    Recorder seen(events);
    auto waitFor = [&](const QStringList& expected) {
        return test::waitUntil([&] { return seen.events == expected; }, 30000);
    };
    ASSERT_TRUE(waitFor({"sleep"})) << seen.events.join(",").toStdString();
    services.sessionChanged({{"Active", true}});
    EXPECT_TRUE(waitFor({"sleep", "wake"}));
    // Switching away while the machine also sleeps: awake only once both are over.
    services.sessionChanged({{"Active", false}});
    EXPECT_TRUE(waitFor({"sleep", "wake", "sleep"}));
    services.prepareForSleep(true);
    services.prepareForSleep(false);
    test::spinFor(300);
    EXPECT_EQ(seen.events, QStringList({"sleep", "wake", "sleep"}));
    EXPECT_TRUE(events.isAsleep());
    services.session.active = true;
    services.sessionChanged({}, {"Active"});
    EXPECT_TRUE(waitFor({"sleep", "wake", "sleep", "wake"})) << seen.events.join(",").toStdString();
}

TEST(DBusSessionEvents, MissingBusesAreToleratedSilently) {
    QDBusConnection nowhere = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "nowhere");
    DBusSessionEvents events(nowhere, nowhere);
    Recorder seen(events);
    test::spinFor(50);
    EXPECT_TRUE(seen.events.isEmpty());
    QDBusConnection::disconnectFromBus("nowhere");
}
