#pragma once
// logind on a private bus: the manager answering for our session "_31", and the session object with its
// LockedHint property.
#include "tests/support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantList>

namespace vo::test {

class FakeLogindManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
    Q_PROPERTY(bool PreparingForSleep READ preparingForSleep)
public:
    bool sleeping = false;
    bool preparingForSleep() const { return sleeping; }
public slots:
    QDBusObjectPath GetSessionByPID(uint) {
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/_31"));
    }
};

class FakeLogindSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool LockedHint READ lockedHint)
    Q_PROPERTY(bool Active READ isActive)
public:
    bool hint = false;
    bool active = true;
    // How many times a client has read the session's properties, so a test can wait until a read has been
    // answered before it sends a signal the read's answer would otherwise overtake.
    mutable int activeReads = 0;
    bool lockedHint() const { return hint; }
    bool isActive() const {
        ++activeReads;
        return active;
    }
};

// A screen saver on the session bus that answers GetActive.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    bool active = false;
public slots:
    bool GetActive() { return active; }
};

inline void emitSignal(QDBusConnection& bus, const QString& path, const QString& iface, const QString& name,
                       const QVariantList& args = {}) {
    QDBusMessage message = QDBusMessage::createSignal(path, iface, name);
    message.setArguments(args);
    bus.send(message);
}

// logind's manager on its service name, answering for our session "_31".
struct FakeLogind {
    QDBusConnection service;
    FakeLogindManager manager;
    explicit FakeLogind(PrivateBus& bus) : service(bus.connect("logind")) {}
    bool start(QObject* session = nullptr) {
        if (!service.registerObject("/org/freedesktop/login1", &manager,
                                    QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties))
            return false;
        if (session && !service.registerObject("/org/freedesktop/login1/session/_31", session,
                                               QDBusConnection::ExportAllProperties))
            return false;
        return service.registerService("org.freedesktop.login1");
    }
    // logind going away and coming back (a restart): its name changes owner twice.
    bool stop() { return service.unregisterService("org.freedesktop.login1"); }
    bool restart() { return stop() && service.registerService("org.freedesktop.login1"); }
};

// logind with our session "_31" and a freedesktop screen saver, on one private bus that stands in for both the
// system and the session bus; and the signals they send.
struct FakeSessionServices {
    PrivateBus bus;
    FakeLogindSession session;
    FakeLogind logind{bus};
    FakeScreenSaver saver;
    QDBusConnection saverBus{bus.connect("saver")};

    bool start() {
        return logind.start(&session) &&
               saverBus.registerObject("/org/freedesktop/ScreenSaver", &saver, QDBusConnection::ExportAllSlots) &&
               saverBus.registerService("org.freedesktop.ScreenSaver");
    }
    // The session's properties change (the fake answers reads with the new values from now on) and it says so.
    void sessionChanged(const QVariantMap& changed, const QStringList& invalidated = {}) {
        if (changed.contains("LockedHint")) session.hint = changed.value("LockedHint").toBool();
        if (changed.contains("Active")) session.active = changed.value("Active").toBool();
        emitSignal(logind.service, "/org/freedesktop/login1/session/_31", "org.freedesktop.DBus.Properties",
                   "PropertiesChanged", {"org.freedesktop.login1.Session", changed, invalidated});
    }
    // "Lock" or "Unlock" from the session.
    void sessionSignal(const QString& name) {
        emitSignal(logind.service, "/org/freedesktop/login1/session/_31", "org.freedesktop.login1.Session", name);
    }
    void prepareForSleep(bool sleeping) {
        logind.manager.sleeping = sleeping;
        emitSignal(logind.service, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
                   {sleeping});
    }
    void saverActiveChanged(bool active) {
        emitSignal(saverBus, "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", {active});
    }
};

} // namespace vo::test
