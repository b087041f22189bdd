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
    bool lockedHint() const { return hint; }
    bool isActive() const { return active; }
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

} // namespace vo::test
