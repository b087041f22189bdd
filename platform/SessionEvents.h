#pragma once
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

} // namespace vo
