#pragma once

namespace vo {

// The rules that end a held glow when the user attends to the agent, with their thresholds. The playback
// session applies the same logic inline; these are the rules on their own.
namespace FocusDismissPolicy {

// The glow must be this old, and input must come at least this long after the glow started or resumed.
inline constexpr double minimumGlowAge = 0.35;
// Only input at most this old counts.
inline constexpr double maximumInputAge = 1.0;
// A mouse-down not over the agent's window counts only when at least this old.
inline constexpr double minimumMouseDownAge = 0.08;
// Minimum time between two periodic focus checks.
inline constexpr double focusCheckInterval = 0.12;

// Finite, not negative, at most 1 s.
bool isValidInputAge(double inputAge);
// The input counts: valid, the glow at least 0.35 s old and the input at least 0.35 s after its start.
bool inputCounts(double elapsed, double inputAge);

bool keepsFocusTarget(bool holdRequested, bool holdUntilFocusedRequested, bool holdKept);
bool shouldDismissOnFocus(bool startedAlreadyFocused, bool targetFocused, bool windowExists);
bool shouldDismissOnClick(bool hasTarget, bool clickOnTarget, double elapsed);
bool shouldDismissOnKey(bool hasTarget, bool targetFrontmost, double elapsed, double inputAge);
bool shouldDismissOnPointer(bool hasTarget, bool targetFrontmost, bool pointerOverTarget, double elapsed,
                            double inputAge);
double resumedStartTime(double start, double pausedAt, double now);
bool holdExpired(double now, double start, double maxHoldSeconds);
bool focusCheckDue(double now, double last, double interval);

} // namespace FocusDismissPolicy
} // namespace vo
