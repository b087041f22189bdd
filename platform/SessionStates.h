#pragma once
#include "platform/SessionEvents.h"

#include <set>

namespace vo {

// Several sources each say whether the machine sleeps or the screen is locked; the session is asleep while any
// sleep-like source says so and locked while any lock source says so. One source's "awake" or "unlocked" never
// overrides another's: only a change of the combined state is announced. A source that can no longer be heard
// (its service went away) is forgotten, which counts as its all-clear.
class SessionStates : public SessionEvents {
    Q_OBJECT
public:
    enum class Source {
        // Sleep-like: nothing on screen can be seen.
        systemSleep,     // the machine prepares for sleep
        sessionInactive, // another session is in front (a user switch, a text console)
        displayBlanked,  // the screen is blanked or powered down
        // Locks.
        sessionLock, // the login session's lock
        screenSaver, // the desktop's screen saver or locker
        gnomeScreenSaver,
    };
    Q_ENUM(Source)

    using SessionEvents::SessionEvents;

    void report(Source source, bool on);
    void forget(Source source) { report(source, false); }
    bool says(Source source) const { return on_.contains(source); }
    bool isAsleep() const;
    bool isLocked() const;

private:
    std::set<Source> on_;
};

} // namespace vo
