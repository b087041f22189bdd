/*
 * Follows sleep, screen lock, session activity and screen savers over D-Bus, passing each to
 * report under its own source. Signals bring the changes, while asynchronous reads fetch the state
 * that holds at start-up, after a service gets a new owner and after waking. On the system bus,
 * logind must first name the session of this process before that session's signals can be watched.
 * Answers from logind count only if logindEpoch_ is still what it was when the question was asked.
 */
#include "platform/DBusSessionEvents.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <functional>
#include <optional>
#include <unistd.h>

namespace vo {

namespace {
const QString kLogindService = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kLockedHint = QStringLiteral("LockedHint");
const QString kActive = QStringLiteral("Active");
const QString kFreedesktopSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kFreedesktopSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kGnomeSaver = QStringLiteral("org.gnome.ScreenSaver");
const QString kGnomeSaverPath = QStringLiteral("/org/gnome/ScreenSaver");
// A call without an answer by then ends as an error, which ask ignores.
constexpr int kAskTimeoutMs = 5000;

// Asks without waiting: start-up and the event loop never wait on the bus.
void ask(QDBusConnection& bus, const QDBusMessage& message, QObject* context,
         std::function<void(const QDBusMessage&)> answered) {
    // The context owns the watcher, so an answer that arrives after the context is destroyed calls
    // nothing.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, kAskTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [answered = std::move(answered)](QDBusPendingCallWatcher* w) {
                         // Deferred, as this runs inside the watcher's own signal.
                         w->deleteLater();
                         // Errors are dropped without a call: a service that is absent or lacks
                         // the method leaves the reported state as it is.
                         if (!w->isError()) answered(w->reply());
                     });
}

// The Bool inside a reply's first argument (a plain Bool or a Variant holding one).
std::optional<bool> boolAnswer(const QDBusMessage& reply) {
    if (reply.arguments().isEmpty()) return std::nullopt;
    QVariant value = reply.arguments().constFirst();
    // Properties.Get wraps its value in a Variant, while GetActive answers with a plain Bool.
    if (value.userType() == qMetaTypeId<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    // Anything else counts as no answer; toBool alone would turn other types into a true or false
    // nobody sent.
    if (value.typeId() != QMetaType::Bool) return std::nullopt;
    return value.toBool();
}
} // namespace

DBusSessionEvents::DBusSessionEvents(QObject* parent)
    : DBusSessionEvents(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), parent) {}

DBusSessionEvents::DBusSessionEvents(QDBusConnection system, QDBusConnection session, QObject* parent)
    : SessionStates(parent), system_(system), session_(session) {
    if (system_.isConnected()) {
        // Subscribed before the current value is read further down, so a change between the two is
        // not missed.
        system_.connect(kLogindService, kLogindPath, kManagerInterface, QStringLiteral("PrepareForSleep"), this,
                        SLOT(onPrepareForSleep(bool)));
        // An owner change covers a service that starts, stops or is replaced; the new owner is
        // empty when it stopped.
        logindWatcher_ =
            new QDBusServiceWatcher(kLogindService, system_, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(logindWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString& newOwner) { logindOwnerChanged(newOwner); });
        findLogindSession();
    }
    if (session_.isConnected()) {
        session_.connect(kFreedesktopSaver, kFreedesktopSaverPath, kFreedesktopSaver, QStringLiteral("ActiveChanged"),
                         this, SLOT(onFreedesktopSaverActiveChanged(bool)));
        // The same signal is accepted from a second object path and ends in the same slot.
        session_.connect(kFreedesktopSaver, QStringLiteral("/ScreenSaver"), kFreedesktopSaver,
                         QStringLiteral("ActiveChanged"), this, SLOT(onFreedesktopSaverActiveChanged(bool)));
        session_.connect(kGnomeSaver, kGnomeSaverPath, kGnomeSaver, QStringLiteral("ActiveChanged"), this,
                         SLOT(onGnomeSaverActiveChanged(bool)));
        saverWatcher_ = new QDBusServiceWatcher(this);
        saverWatcher_->setConnection(session_);
        saverWatcher_->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
        saverWatcher_->setWatchedServices({kFreedesktopSaver, kGnomeSaver});
        connect(saverWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString& service, const QString&, const QString& newOwner) {
                    const bool gnome = service == kGnomeSaver;
                    const Source source = gnome ? Source::gnomeScreenSaver : Source::screenSaver;
                    // What the old owner said no longer holds. It is dropped first, and a new
                    // owner, if there is one, is asked afresh.
                    forget(source);
                    if (!newOwner.isEmpty())
                        readScreenSaver(source, service, gnome ? kGnomeSaverPath : kFreedesktopSaverPath);
                });
        // Started while the screen saver is on: that counts from the start.
        readScreenSaver(Source::screenSaver, kFreedesktopSaver, kFreedesktopSaverPath);
        readScreenSaver(Source::gnomeScreenSaver, kGnomeSaver, kGnomeSaverPath);
    }
}

void DBusSessionEvents::logindOwnerChanged(const QString& newOwner) {
    // Makes answers to earlier questions stale: one asked at epoch 3 and answered at epoch 4 is
    // ignored, so it can't bring back the state forgotten below.
    ++logindEpoch_;
    forget(Source::systemSleep);
    forget(Source::sessionLock);
    forget(Source::sessionInactive);
    // With logind gone there is nobody to ask; its return brings another owner change.
    if (!newOwner.isEmpty()) findLogindSession();
}

void DBusSessionEvents::findLogindSession() {
    QDBusMessage message = QDBusMessage::createMethodCall(kLogindService, kLogindPath, kManagerInterface,
                                                          QStringLiteral("GetSessionByPID"));
    // D-Bus matches argument types exactly, and this method takes an unsigned 32-bit number.
    message << quint32(getpid());
    const quint64 epoch = logindEpoch_;
    ask(system_, message, this, [this, epoch](const QDBusMessage& reply) {
        if (epoch != logindEpoch_ || reply.arguments().isEmpty()) return;
        const auto path = qdbus_cast<QDBusObjectPath>(reply.arguments().constFirst());
        if (!path.path().isEmpty()) watchLogindSession(path.path());
    });
    // Sleep concerns the whole machine, so it is read even when no session is found for this
    // process.
    readLogindManager();
}

void DBusSessionEvents::readLogindManager() {
    QDBusMessage message =
        QDBusMessage::createMethodCall(kLogindService, kLogindPath, kPropertiesInterface, QStringLiteral("Get"));
    message << kManagerInterface << QStringLiteral("PreparingForSleep");
    const quint64 epoch = logindEpoch_;
    ask(system_, message, this, [this, epoch](const QDBusMessage& reply) {
        if (epoch != logindEpoch_) return;
        if (const auto sleeping = boolAnswer(reply)) report(Source::systemSleep, *sleeping);
    });
}

void DBusSessionEvents::watchLogindSession(const QString& objectPath) {
    // After a restart logind may give the same path again. The subscriptions go by service name
    // and still hold, so only the properties are read anew.
    if (objectPath != sessionPath_) {
        if (!sessionPath_.isEmpty()) {
            system_.disconnect(kLogindService, sessionPath_, kSessionInterface, QStringLiteral("Lock"), this,
                               SLOT(onLock()));
            system_.disconnect(kLogindService, sessionPath_, kSessionInterface, QStringLiteral("Unlock"), this,
                               SLOT(onUnlock()));
            system_.disconnect(kLogindService, sessionPath_, kPropertiesInterface, QStringLiteral("PropertiesChanged"),
                               this, SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
        }
        // Must be set before the read at the end, which takes its object path from here.
        sessionPath_ = objectPath;
        system_.connect(kLogindService, objectPath, kSessionInterface, QStringLiteral("Lock"), this, SLOT(onLock()));
        system_.connect(kLogindService, objectPath, kSessionInterface, QStringLiteral("Unlock"), this,
                        SLOT(onUnlock()));
        system_.connect(kLogindService, objectPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                        SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
    }
    // Started while the screen is locked or the session is in the background: that counts from the start.
    readSessionProperties();
}

void DBusSessionEvents::readSessionProperties() {
    // Waking from sleep can lead here before the session is known; there is then nothing to read.
    if (sessionPath_.isEmpty() || !system_.isConnected()) return;
    QDBusMessage message =
        QDBusMessage::createMethodCall(kLogindService, sessionPath_, kPropertiesInterface, QStringLiteral("GetAll"));
    message << kSessionInterface;
    const quint64 epoch = logindEpoch_;
    ask(system_, message, this, [this, epoch](const QDBusMessage& reply) {
        // A session without the properties (an old logind) keeps to Lock and Unlock alone.
        if (epoch != logindEpoch_ || reply.arguments().isEmpty()) return;
        const QVariantMap properties = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
        for (const QString& name : {kLockedHint, kActive}) {
            const auto it = properties.constFind(name);
            if (it != properties.constEnd()) applySessionProperty(name, *it);
        }
    });
}

// Takes a value either bare or wrapped in a Variant and ignores it unless it is a Bool. Active is
// reported inverted, because the source stands for inactivity: Active = false reports
// sessionInactive as true.
void DBusSessionEvents::applySessionProperty(const QString& name, const QVariant& given) {
    const QVariant value =
        given.userType() == qMetaTypeId<QDBusVariant>() ? given.value<QDBusVariant>().variant() : given;
    if (value.typeId() != QMetaType::Bool) return;
    if (name == kLockedHint)
        report(Source::sessionLock, value.toBool());
    else if (name == kActive)
        report(Source::sessionInactive, !value.toBool());
}

void DBusSessionEvents::onSessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                   const QStringList& invalidated) {
    // One PropertiesChanged signal serves all interfaces of the object, so those of other
    // interfaces are passed over.
    if (interface != kSessionInterface) return;
    bool readAgain = false;
    // A property in the changed map comes with its value. One listed as invalidated comes by name
    // only and has to be fetched.
    for (const QString& name : {kLockedHint, kActive}) {
        const auto it = changed.constFind(name);
        if (it != changed.constEnd())
            applySessionProperty(name, *it);
        else if (invalidated.contains(name))
            readAgain = true;
    }
    // Done once after the loop, so two invalidated properties cost a single read.
    if (readAgain) readSessionProperties();
}

void DBusSessionEvents::readScreenSaver(Source source, const QString& service, const QString& path) {
    // For both screen savers the interface has the same name as the service, so service is passed
    // twice.
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("GetActive"));
    ask(session_, message, this, [this, source](const QDBusMessage& reply) {
        if (const auto active = boolAnswer(reply)) report(source, *active);
    });
}

void DBusSessionEvents::onPrepareForSleep(bool sleeping) {
    report(Source::systemSleep, sleeping);
    // On waking, lock and activity are read again, which picks up a change whose signal did not
    // arrive around the sleep.
    if (!sleeping) readSessionProperties();
}

// The Lock and Unlock signals share a source with LockedHint, so whichever arrives last sets the
// lock state.
void DBusSessionEvents::onLock() { report(Source::sessionLock, true); }
void DBusSessionEvents::onUnlock() { report(Source::sessionLock, false); }
// The two screen savers report under separate sources, so that one turning off is not taken for
// the other doing so.
void DBusSessionEvents::onFreedesktopSaverActiveChanged(bool active) { report(Source::screenSaver, active); }
void DBusSessionEvents::onGnomeSaverActiveChanged(bool active) { report(Source::gnomeScreenSaver, active); }

} // namespace vo
