#include "platform/SessionEvents.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <unistd.h>

namespace vo {

namespace {
const QString kLogindService = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
} // namespace

DBusSessionEvents::DBusSessionEvents(QObject* parent)
    : DBusSessionEvents(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), parent) {}

DBusSessionEvents::DBusSessionEvents(QDBusConnection system, QDBusConnection session, QObject* parent)
    : SessionEvents(parent), system_(system), session_(session) {
    if (system.isConnected()) {
        system.connect(kLogindService, kLogindPath, QStringLiteral("org.freedesktop.login1.Manager"),
                       QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
        // Our own session object: asked asynchronously so that start-up never waits on the bus.
        QDBusMessage ask = QDBusMessage::createMethodCall(kLogindService, kLogindPath,
                                                          QStringLiteral("org.freedesktop.login1.Manager"),
                                                          QStringLiteral("GetSessionByPID"));
        ask << quint32(getpid());
        auto* watcher = new QDBusPendingCallWatcher(system_.asyncCall(ask, 5000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            QDBusPendingReply<QDBusObjectPath> reply = *w;
            if (reply.isValid()) watchLogindSession(reply.value().path());
            w->deleteLater();
        });
    }
    if (session.isConnected()) {
        for (const QString& service : {QStringLiteral("org.freedesktop.ScreenSaver"),
                                       QStringLiteral("org.gnome.ScreenSaver")}) {
            QString path = service == QStringLiteral("org.gnome.ScreenSaver")
                               ? QStringLiteral("/org/gnome/ScreenSaver")
                               : QStringLiteral("/org/freedesktop/ScreenSaver");
            session.connect(service, path, service, QStringLiteral("ActiveChanged"), this,
                            SLOT(onScreenSaverActiveChanged(bool)));
            if (service == QStringLiteral("org.freedesktop.ScreenSaver"))
                session.connect(service, QStringLiteral("/ScreenSaver"), service, QStringLiteral("ActiveChanged"),
                                this, SLOT(onScreenSaverActiveChanged(bool)));
        }
    }
}

void DBusSessionEvents::watchLogindSession(const QString& objectPath) {
    const QString iface = QStringLiteral("org.freedesktop.login1.Session");
    system_.connect(kLogindService, objectPath, iface, QStringLiteral("Lock"), this, SLOT(onLock()));
    system_.connect(kLogindService, objectPath, iface, QStringLiteral("Unlock"), this, SLOT(onUnlock()));
}

void DBusSessionEvents::onPrepareForSleep(bool sleeping) {
    if (sleeping)
        emit willSleep();
    else
        emit didWake();
}

void DBusSessionEvents::onLock() { emit screenLocked(); }
void DBusSessionEvents::onUnlock() { emit screenUnlocked(); }

void DBusSessionEvents::onScreenSaverActiveChanged(bool active) {
    if (active)
        emit screenLocked();
    else
        emit screenUnlocked();
}

} // namespace vo
