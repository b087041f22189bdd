// The D-Bus sources of low power, reduced motion and appearance, against fake services on a private bus.
#include "platform/LinuxSystemState.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TestSupport.h"
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <filesystem>
#include <gtest/gtest.h>

using namespace vo;
using vo::test::PrivateBus;

// Plays the daemon's side of the interface named in the class info: QtDBus answers property reads
// by calling activeProfile(), so a client sees whatever profile holds at that moment.
class FakePowerProfiles : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.hadess.PowerProfiles")
    Q_PROPERTY(QString ActiveProfile READ activeProfile)
public:
    QString profile = "balanced";
    QString activeProfile() const { return profile; }

    // Stores the new profile before announcing it, so a client that reads the property again on
    // the signal gets the same value. The signal is built by hand because QtDBus does not send
    // PropertiesChanged for an exported property by itself.
    void change(QDBusConnection& bus, const QString& to) {
        profile = to;
        auto msg = QDBusMessage::createSignal("/net/hadess/PowerProfiles", "org.freedesktop.DBus.Properties",
                                              "PropertiesChanged");
        // The standard signature is interface name, changed values, invalidated names. The empty
        // list still has to be sent, or the arguments would not match that signature.
        msg << QStringLiteral("net.hadess.PowerProfiles") << QVariantMap{{"ActiveProfile", to}} << QStringList{};
        bus.send(msg);
    }
};

// Inheriting QDBusContext is what lets Read answer a call with a D-Bus error instead of a value.
class FakePortalSettings : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // The two parts are joined by one space, as in "org.freedesktop.appearance color-scheme"; Read
    // builds its lookup key the same way.
    QVariantMap values; // "namespace key" → value

public slots:
    QDBusVariant Read(const QString& ns, const QString& key) {
        auto it = values.find(ns + " " + key);
        if (it == values.end()) {
            // Once an error reply is sent, QtDBus drops the slot's return value, so the empty
            // variant below never reaches the caller.
            sendErrorReply("org.freedesktop.portal.Error.NotFound", "Requested setting not found");
            return {};
        }
        // The portal's Read wraps the value in a second variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(*it)));
    }

signals:
    // The tests emit this directly. It reaches the bus only because the object is registered with
    // ExportAllSignals.
    void SettingChanged(const QString& ns, const QString& key, const QDBusVariant& value);
};

TEST(PowerProfilesLowPowerMode, FollowsTheDaemonAndTreatsAMissingOneAsOff) {
    PrivateBus bus;
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon could not start";
    auto service = bus.connect("service");

    // No daemon yet: the answer is off once the failed query has come back.
    PowerProfilesLowPowerMode lowPower(bus.connect("client"));
    // Off is also the value before any reply, so without this wait the next check would pass
    // without the failed query having been handled.
    ASSERT_TRUE(test::waitUntil([&] { return lowPower.hasAnswered(); }));
    EXPECT_FALSE(lowPower.isLowPowerModeEnabled());

    // The daemon appears in power-saver: picked up without being asked again.
    FakePowerProfiles daemon;
    daemon.profile = "power-saver";
    // The object goes up before the name: a client may query as soon as the name appears, and
    // would get an error if the path were not there yet.
    ASSERT_TRUE(service.registerObject("/net/hadess/PowerProfiles", &daemon, QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(service.registerService("net.hadess.PowerProfiles"));
    EXPECT_TRUE(test::waitUntil([&] { return lowPower.isLowPowerModeEnabled(); }));

    // The name keeps its owner from here on, so these two changes can reach the client only
    // through PropertiesChanged.
    daemon.change(service, "balanced");
    EXPECT_TRUE(test::waitUntil([&] { return !lowPower.isLowPowerModeEnabled(); }));
    daemon.change(service, "power-saver");
    EXPECT_TRUE(test::waitUntil([&] { return lowPower.isLowPowerModeEnabled(); }));

    // The daemon leaves: off again.
    service.unregisterService("net.hadess.PowerProfiles");
    EXPECT_TRUE(test::waitUntil([&] { return !lowPower.isLowPowerModeEnabled(); }));
}

TEST(PowerProfilesLowPowerMode, ReadsTheProfileAtStart) {
    PrivateBus bus;
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon could not start";
    auto service = bus.connect("service");
    FakePowerProfiles daemon;
    // The profile and the name are in place before the client exists, and no signal follows, so
    // power-saver can only come from the client's opening query.
    daemon.profile = "power-saver";
    service.registerObject("/net/hadess/PowerProfiles", &daemon, QDBusConnection::ExportAllProperties);
    service.registerService("net.hadess.PowerProfiles");

    PowerProfilesLowPowerMode lowPower(bus.connect("client"));
    EXPECT_FALSE(lowPower.isLowPowerModeEnabled()); // asking never waits for the bus
    ASSERT_TRUE(test::waitUntil([&] { return lowPower.hasAnswered(); }));
    EXPECT_TRUE(lowPower.isLowPowerModeEnabled());
}

TEST(PortalDesktopSettings, ReadsAndFollowsReducedMotionAndColourScheme) {
    PrivateBus bus;
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon could not start";
    auto service = bus.connect("service");
    FakePortalSettings portal;
    // The sense is inverted: animations disabled (false) must come out as reduced motion enabled
    // (true).
    portal.values["org.gnome.desktop.interface enable-animations"] = false;
    // The value is unsigned, as the portal sends it. 1 must read as dark, and the later change to
    // 2 as not dark.
    portal.values["org.freedesktop.appearance color-scheme"] = 1u;
    ASSERT_TRUE(service.registerObject("/org/freedesktop/portal/desktop", &portal,
                                       QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(service.registerService("org.freedesktop.portal.Desktop"));

    PortalDesktopSettings settings(bus.connect("client"));
    ASSERT_TRUE(test::waitUntil([&] { return settings.hasAnswered(); }));
    EXPECT_TRUE(settings.reduceMotionEnabled());
    EXPECT_TRUE(settings.prefersDarkAppearance());

    emit portal.SettingChanged("org.freedesktop.appearance", "color-scheme", QDBusVariant(2u));
    EXPECT_TRUE(test::waitUntil([&] { return !settings.prefersDarkAppearance(); }));
    emit portal.SettingChanged("org.gnome.desktop.interface", "enable-animations", QDBusVariant(true));
    EXPECT_TRUE(test::waitUntil([&] { return !settings.reduceMotionEnabled(); }));
    // Settings of other namespaces are ignored.
    emit portal.SettingChanged("org.gnome.desktop.a11y", "enable-animations", QDBusVariant(false));
    // Nothing observable happens when a signal is ignored, so there is no condition to wait for.
    // Events are run for a fixed time instead; had the false been accepted, reduced motion would
    // have turned on again.
    test::spinFor(100);
    EXPECT_FALSE(settings.reduceMotionEnabled());
}

TEST(PortalDesktopSettings, MissingPortalOrSettingMeansOff) {
    PrivateBus bus;
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon could not start";
    {
        // The first of two ways to have no value: nobody owns the portal's name. The block ends
        // this client before the service appears, so the second half starts with a fresh one.
        PortalDesktopSettings settings(bus.connect("client-a"));
        ASSERT_TRUE(test::waitUntil([&] { return settings.hasAnswered(); }));
        EXPECT_FALSE(settings.reduceMotionEnabled());
        EXPECT_FALSE(settings.prefersDarkAppearance());
    }
    auto service = bus.connect("service");
    FakePortalSettings portal; // knows neither setting
    service.registerObject("/org/freedesktop/portal/desktop", &portal,
                           QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
    // The second way: the portal is there, but both reads return the NotFound error. That too must
    // count as an answer, or hasAnswered() would stay false and the wait would fail.
    service.registerService("org.freedesktop.portal.Desktop");
    PortalDesktopSettings settings(bus.connect("client-b"));
    ASSERT_TRUE(test::waitUntil([&] { return settings.hasAnswered(); }));
    EXPECT_FALSE(settings.reduceMotionEnabled());
    EXPECT_FALSE(settings.prefersDarkAppearance());
}

#include "LinuxSystemStateTest.moc"
