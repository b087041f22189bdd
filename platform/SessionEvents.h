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

private:
    void watchLogindSession(const QString& objectPath);
    QDBusConnection system_;
    QDBusConnection session_;
};

} // namespace vo
