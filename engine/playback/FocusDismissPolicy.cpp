/*
 * Stateless predicates and time sums that decide when a held glow ends, how a pause shifts its
 * start and when focus is checked again. Times are in seconds on one clock, and ages count back
 * from the moment of the check. A time that is not finite never ends a glow.
 */
#include "engine/playback/FocusDismissPolicy.h"

#include <algorithm>
#include <cmath>

namespace vo::FocusDismissPolicy {

bool isValidInputAge(double a) { return std::isfinite(a) && a >= 0 && a <= maximumInputAge; }

// `elapsed - a` is the glow's age when the input happened: at elapsed 1.0 an input 0.7 s old came
// at 0.3 and is refused.
bool inputCounts(double elapsed, double a) {
    return std::isfinite(elapsed) && isValidInputAge(a) && elapsed >= minimumGlowAge && elapsed - a >= minimumGlowAge;
}

bool keepsFocusTarget(bool hold, bool holdUntilFocused, bool kept) { return hold && holdUntilFocused && kept; }

bool shouldDismissOnFocus(bool startedAlreadyFocused, bool targetFocused, bool windowExists) {
    return (!startedAlreadyFocused && targetFocused) || !windowExists;
}

bool shouldDismissOnClick(bool hasTarget, bool clickOnTarget, double elapsed) {
    return std::isfinite(elapsed) && (!hasTarget || clickOnTarget) && elapsed >= minimumGlowAge;
}

bool shouldDismissOnKey(bool hasTarget, bool targetFrontmost, double elapsed, double inputAge) {
    if (!std::isfinite(elapsed)) return false;
    return inputCounts(elapsed, inputAge) && (!hasTarget || targetFrontmost);
}

bool shouldDismissOnPointer(bool hasTarget, bool targetFrontmost, bool pointerOverTarget, double elapsed,
                            double inputAge) {
    if (!std::isfinite(elapsed)) return false;
    return inputCounts(elapsed, inputAge) &&
           (!hasTarget || (targetFrontmost && (pointerOverTarget || inputAge >= minimumMouseDownAge)));
}

// Moves the start by the length of the pause, so the age leaves the pause out: start 10, paused at
// 12, now 20 gives 18, an age of 2 as before.
double resumedStartTime(double start, double pausedAt, double now) {
    if (!std::isfinite(start) || !std::isfinite(pausedAt) || !std::isfinite(now)) return start;
    return start + std::max(0.0, now - pausedAt);
}

bool holdExpired(double now, double start, double maxHoldSeconds) {
    if (!std::isfinite(now) || !std::isfinite(start) || !std::isfinite(maxHoldSeconds)) return false;
    return now - start >= std::max(1.0, maxHoldSeconds);
}

bool focusCheckDue(double now, double last, double interval) {
    if (!std::isfinite(now) || !std::isfinite(last)) return false;
    // An unusable interval falls back to the default instead of blocking the checks.
    const double i = std::isfinite(interval) ? interval : focusCheckInterval;
    return now - last >= std::max(0.03, i);
}

} // namespace vo::FocusDismissPolicy
