#pragma once
#include <QDBusConnection>
#include <QObject>

namespace vo {

// What the session reports about sleep and the screen lock. Sleep and lock are separate states: a machine can
// wake to a locked screen.
class SessionEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SessionEvents() override = default;

signals:
    void willSleep();
    void didWake();
    void screenLocked();
    void screenUnlocked();
};

// logind's PrepareForSleep and the session's Lock/Unlock on the system bus, and the screen saver's ActiveChanged
// on the session bus. A bus or service that is missing is tolerated silently: its events simply never come.
//
// logind sends Unlock only when something asks it to unlock the session, which many lockers never do; the
// session's LockedHint property is what lockers keep up to date. So where the session has it, every change of
// LockedHint counts as a lock or an unlock, and it is read again on wake: a lock whose unlock never came is
// cleared there at the latest.
class DBusSessionEvents final : public SessionEvents {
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
    void onScreenSaverActiveChanged(bool active);
    void onSessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                    const QStringList& invalidated);

private:
    enum class HintRead { atStart, onWake, afterChange };
    void watchLogindSession(const QString& objectPath);
    void readLockedHint(HintRead why);
    QString sessionPath_;
    QDBusConnection system_;
    QDBusConnection session_;
};

} // namespace vo
