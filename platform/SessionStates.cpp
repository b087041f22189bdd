/*
 * Merges reports from several sources into one sleep state and one lock state. report() compares
 * both states before and after changing the set, so repeated reports emit nothing. With
 * systemSleep and displayBlanked both on, clearing one stays silent; clearing the second emits
 * didWake.
 */
#include "platform/SessionStates.h"

#include <algorithm>

namespace vo {

namespace {
bool isSleepLike(SessionStates::Source source) {
    using S = SessionStates::Source;
    return source == S::systemSleep || source == S::sessionInactive || source == S::displayBlanked;
}
} // namespace

bool SessionStates::isAsleep() const { return std::any_of(on_.begin(), on_.end(), isSleepLike); }

// Whatever is not sleep-like counts as a lock, including any Source added later without extending
// isSleepLike.
bool SessionStates::isLocked() const {
    return std::any_of(on_.begin(), on_.end(), [](Source s) { return !isSleepLike(s); });
}

void SessionStates::report(Source source, bool on) {
    const bool wasAsleep = isAsleep();
    const bool wasLocked = isLocked();
    if (on)
        on_.insert(source);
    else
        on_.erase(source);
    // One report changes one source, so at most one of the two combined states.
    if (isAsleep() != wasAsleep) {
        if (isAsleep())
            emit willSleep();
        else
            emit didWake();
    }
    if (isLocked() != wasLocked) {
        if (isLocked())
            emit screenLocked();
        else
            emit screenUnlocked();
    }
}

} // namespace vo
