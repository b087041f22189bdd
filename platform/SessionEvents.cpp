/*
 * Translates D-Bus messages about sleep, the session lock and screen savers into the four signals
 * of SessionEvents. The system bus carries logind's sleep signal and, once logind has named our
 * session object, that session's lock signals; the session bus carries the screen savers. The
 * LockedHint property is also read at the start, after waking and when logind invalidates it, to
 * catch a state that no signal told us. Nothing is merged here: several sources may announce the
 * same lock, so receivers must expect repeated signals.
 */
#include "platform/SessionEvents.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <unistd.h>

namespace vo {

namespace {
const QString kLogindService = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString kLockedHint = QStringLiteral("LockedHint");
} // namespace

DBusSessionEvents::DBusSessionEvents(QObject* parent)
    : DBusSessionEvents(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), parent) {}

// Takes the buses as arguments, so a caller can supply other connections than the default pair. A
// bus that is not connected is passed over, and the other still works.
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
        // Waits at most 5000 ms for the answer. The watcher is a child of this object, so it goes
        // away with it if the reply is still pending.
        auto* watcher = new QDBusPendingCallWatcher(system_.asyncCall(ask, 5000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            QDBusPendingReply<QDBusObjectPath> reply = *w;
            // On an error or timeout sessionPath_ stays empty: the logind lock signals are then
            // not watched, while sleep and screen saver signals still arrive.
            if (reply.isValid()) watchLogindSession(reply.value().path());
            w->deleteLater();
        });
    }
    if (session.isConnected()) {
        for (const QString& service :
             {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver")}) {
            QString path = service == QStringLiteral("org.gnome.ScreenSaver")
                               ? QStringLiteral("/org/gnome/ScreenSaver")
                               : QStringLiteral("/org/freedesktop/ScreenSaver");
            // The service name doubles as the interface name. D-Bus matches signals by object
            // path, so each path needs its own subscription.
            session.connect(service, path, service, QStringLiteral("ActiveChanged"), this,
                            SLOT(onScreenSaverActiveChanged(bool)));
            // This service is also heard at the short path /ScreenSaver.
            if (service == QStringLiteral("org.freedesktop.ScreenSaver"))
                session.connect(service, QStringLiteral("/ScreenSaver"), service, QStringLiteral("ActiveChanged"), this,
                                SLOT(onScreenSaverActiveChanged(bool)));
        }
    }
}

// Subscribes before reading the property, so a lock that happens while the read is under way is
// still reported by its signal.
void DBusSessionEvents::watchLogindSession(const QString& objectPath) {
    sessionPath_ = objectPath;
    system_.connect(kLogindService, objectPath, kSessionInterface, QStringLiteral("Lock"), this, SLOT(onLock()));
    system_.connect(kLogindService, objectPath, kSessionInterface, QStringLiteral("Unlock"), this, SLOT(onUnlock()));
    system_.connect(kLogindService, objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("PropertiesChanged"), this,
                    SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
    // Started while the screen is locked: that counts from the start.
    readLockedHint(HintRead::atStart);
}

// Asks for LockedHint without blocking and emits from the reply. Does nothing until the session
// path is known, which covers a wake that comes before logind's first answer.
void DBusSessionEvents::readLockedHint(HintRead why) {
    if (sessionPath_.isEmpty() || !system_.isConnected()) return;
    QDBusMessage ask = QDBusMessage::createMethodCall(
        kLogindService, sessionPath_, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    ask << kSessionInterface << kLockedHint;
    auto* watcher = new QDBusPendingCallWatcher(system_.asyncCall(ask, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, why](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<QDBusVariant> reply = *w;
        // A session without the property (an old logind) keeps to Lock and Unlock alone.
        if (!reply.isValid()) return;
        const QVariant value = reply.value().variant();
        if (value.typeId() != QMetaType::Bool) return;
        // A locked screen is announced whatever the reason for reading. An unlocked one is left
        // out at the start, where it is no change: nobody has been told of a lock by this read.
        if (value.toBool())
            emit screenLocked();
        else if (why != HintRead::atStart)
            emit screenUnlocked();
    });
}

void DBusSessionEvents::onSessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                   const QStringList& invalidated) {
    if (interface != kSessionInterface) return;
    // PropertiesChanged either carries the new value or merely lists the name as invalidated; in
    // the second case the value has to be fetched.
    const auto it = changed.constFind(kLockedHint);
    if (it != changed.constEnd()) {
        if (it->typeId() != QMetaType::Bool) return;
        if (it->toBool())
            emit screenLocked();
        else
            emit screenUnlocked();
    } else if (invalidated.contains(kLockedHint)) {
        readLockedHint(HintRead::afterChange);
    }
}

void DBusSessionEvents::onPrepareForSleep(bool sleeping) {
    if (sleeping) {
        emit willSleep();
    } else {
        // didWake goes out first and the lock state follows with the asynchronous reply, so a
        // receiver can see the machine awake for a moment before it learns that the screen is
        // locked.
        emit didWake();
        readLockedHint(HintRead::onWake);
    }
}

void DBusSessionEvents::onLock() { emit screenLocked(); }
void DBusSessionEvents::onUnlock() { emit screenUnlocked(); }

// An active screen saver counts as a locked screen, whether or not it asks for a password.
void DBusSessionEvents::onScreenSaverActiveChanged(bool active) {
    if (active)
        emit screenLocked();
    else
        emit screenUnlocked();
}

} // namespace vo
