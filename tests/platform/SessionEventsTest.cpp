// Sleep, wake, lock and unlock from fake logind and screen-saver services on a private bus.
#include "platform/SessionEvents.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TestSupport.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <gtest/gtest.h>

using namespace vo;
using vo::test::PrivateBus;

class FakeLogindManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public slots:
    QDBusObjectPath GetSessionByPID(uint) { return QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/_31")); }
};

namespace {

void emitSignal(QDBusConnection& bus, const QString& path, const QString& iface, const QString& name,
                const QVariantList& args = {}) {
    QDBusMessage message = QDBusMessage::createSignal(path, iface, name);
    message.setArguments(args);
    bus.send(message);
}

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
    auto service = bus.connect("logind");
    FakeLogindManager manager;
    ASSERT_TRUE(service.registerObject("/org/freedesktop/login1", &manager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService("org.freedesktop.login1"));
    auto saver = bus.connect("saver");
    ASSERT_TRUE(saver.registerService("org.freedesktop.ScreenSaver"));

    // One private bus stands in for both the system and the session bus.
    DBusSessionEvents events(bus.connect("system"), bus.connect("session"));
    Recorder seen(events);
    test::spinFor(300);  // the session's object path is asked for asynchronously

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

TEST(DBusSessionEvents, MissingBusesAreToleratedSilently) {
    QDBusConnection nowhere = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "nowhere");
    DBusSessionEvents events(nowhere, nowhere);
    Recorder seen(events);
    test::spinFor(50);
    EXPECT_TRUE(seen.events.isEmpty());
    QDBusConnection::disconnectFromBus("nowhere");
}

#include "SessionEventsTest.moc"
