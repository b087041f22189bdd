#pragma once
#include "platform/Environment.h"
#include "platform/HapticPerformer.h"

#include <string_view>

namespace vo {

// The taps the engine knows: approval (two generic taps 0.14 s apart), error (one level-change tap), greenlight
// (one alignment tap), none.
enum class HapticCue { none, approval, error, greenlight };

// The cue of an event word, canonicalised first ("Waiting" is approval); every other word, "done" included,
// gives none.
HapticCue hapticCueFromEvent(std::string_view event);

// Plays cues on the trackpad through the system's haptic performer, on the main thread.
class TrackpadHaptics {
public:
    TrackpadHaptics() = delete;

    // The pause between the two approval taps, seconds.
    static constexpr double approvalRepeatDelay = 0.14;

    // Whether haptics are on for the engine's own glows: VIVAD_OZUV_HAPTICS, trimmed and lower-cased, turns them
    // off ("0", "false", "off", "no", "disabled") or on ("1", "true", "on", "yes", "enabled"); unset, empty or
    // any other word keeps `defaultValue`.
    static bool hapticsOverride(bool defaultValue, const Environment& environment);

    // Plays the cue unless it is none or `enabled` is false. On the main thread the first tap happens at once;
    // from any other thread the cue is posted to the main thread and the call returns without waiting.
    static void play(HapticCue cue, bool enabled);

    // Plays the cue's pattern now. Meant for the main thread (called elsewhere it forwards to play). The second approval tap is scheduled on the main thread
    // 0.14 s later; the call returns right after the first tap. Without an application object (no event loop)
    // there is nothing to schedule on, and the second tap is left out.
    static void perform(HapticCue cue);

    // The performer taps go to: the system's unless replaced. Replacing it is for tests; pass nullptr to
    // restore the system's.
    static HapticPerformer& performer();
    static void setPerformer(HapticPerformer* performer);

    // The system's performer (on Linux: no device, verbose log line only).
    static HapticPerformer& systemPerformer();
};

} // namespace vo
