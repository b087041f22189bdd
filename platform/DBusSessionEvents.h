#pragma once
#include "platform/SessionStates.h"

#include <QDBusConnection>
#include <QString>

class QDBusServiceWatcher;

namespace vo {

// The session's sleep, lock and presence as its services report them, each as a source of its own:
// - logind on the system bus: PrepareForSleep (and the manager's PreparingForSleep when it is read again), our
//   login session's Lock and Unlock, and its LockedHint and Active properties. A session that is not Active (the
//   user switched to another session or a text console) counts like sleep.
// - The screen saver's ActiveChanged and GetActive on the session bus, freedesktop and GNOME names alike.
// A bus or service that is missing is tolerated silently: its events simply never come.
//
// logind sends Unlock only when something asks it to unlock the session, which many lockers never do; the
// session's LockedHint property is what lockers keep up to date. So where the session has it, every change of
// LockedHint counts, and it is read again on wake: a lock whose unlock never came is cleared there at the latest.
//
// A service that leaves the bus (a restart, a crash) can no longer tell us it ended what it started: its sources
// are forgotten at once, and read again from whoever owns its name next.
class DBusSessionEvents final : public SessionStates {
    Q_OBJECT
public:
    // The user's own system and session buses.
    explicit DBusSessionEvents(QObject* parent = nullptr);
    // Given buses (tests run private ones).
    DBusSessionEvents(QDBusConnection system, QDBusConnection session, QObject* parent = nullptr);

private slots:
    void onPrepareForSleep(bool sleeping);
    void onLock();
    void onUnlock();
    void onFreedesktopSaverActiveChanged(bool active);
    void onGnomeSaverActiveChanged(bool active);
    void onSessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                    const QStringList& invalidated);

private:
    void findLogindSession();
    void watchLogindSession(const QString& objectPath);
    void readLogindManager();
    void readSessionProperties();
    void readScreenSaver(Source source, const QString& service, const QString& path);
    void logindOwnerChanged(const QString& newOwner);
    void applySessionProperty(const QString& name, const QVariant& value);

    QString sessionPath_;
    QDBusConnection system_;
    QDBusConnection session_;
    // Bumped whenever logind's owner changes: answers asked of an earlier owner are ignored.
    quint64 logindEpoch_ = 0;
    QDBusServiceWatcher* logindWatcher_ = nullptr;
    QDBusServiceWatcher* saverWatcher_ = nullptr;
};

} // namespace vo
