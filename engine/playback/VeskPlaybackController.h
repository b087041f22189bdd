#pragma once
#include "engine/ScreenEdgeGlowActuator.h"
#include "engine/playback/PlaybackPlatform.h"
#include "engine/playback/PlaybackSession.h"

#include <functional>
#include <memory>
#include <vector>

namespace vo {

// The engine's entry for the application: plays, holds, dismisses and stops glows. Keeps at most one glow
// playing (the active session) plus the one it replaced fading out, decides before a glow starts which window
// it is about and whether a requested hold is kept, and routes dismissal, sleep and wake to its sessions.
// Main thread only; never blocks. Its only failure report is `play`'s result and the unavailable callback.
class VeskPlaybackController {
public:
    using Callback = std::function<void()>;
    using TrackedWindow = WindowLocator::TrackedWindow;

    explicit VeskPlaybackController(PlaybackPlatform platform);
    ~VeskPlaybackController();
    VeskPlaybackController(const VeskPlaybackController&) = delete;
    VeskPlaybackController& operator=(const VeskPlaybackController&) = delete;

    // True while a glow is playing, held or paused.
    bool isActive() const { return active_ != nullptr; }

    // Fades the active glow out and starts this one. True when it started: then exactly one of the callbacks
    // runs later, once. False when it cannot be drawn: no callback of this request ever runs.
    bool play(const ScreenEdgeGlowActuator::Options& options, bool holdUntilFocused, bool interactionHold,
              Callback onComplete, Callback onUnavailable, double maxHoldSeconds);
    // Ends the active glow: with a 0.14 s fade, or at once.
    void dismissActive(bool fade);
    // Finishes every fading glow; pauses a held active glow, finishes a plain one.
    void pauseForSleep();
    // Resumes the active glow if it was paused.
    void resumeAfterWake();

    // The three decisions of `play` as rules of their own.
    static bool usesAppLevelFocus(bool hold, bool interactionHold) { return hold && interactionHold; }
    static bool dropsAlreadyFocusedHold(bool hold, bool holdUntilFocused, bool interactionHold, bool alreadyFocused) {
        return hold && holdUntilFocused && !interactionHold && alreadyFocused;
    }
    static bool startsAlreadyFocused(bool hasFocusTarget, bool alreadyFocused) {
        return !hasFocusTarget || alreadyFocused;
    }

    // For inspection.
    const std::shared_ptr<PlaybackSession>& active() const { return active_; }
    const std::vector<std::shared_ptr<PlaybackSession>>& dissolving() const { return dissolving_; }

private:
    void dissolveActive();
    void finishDissolving();
    bool isTargetFocused(const TrackedWindow& target, bool appOnly);

    PlaybackPlatform platform_;
    std::shared_ptr<PlaybackSession> active_;
    std::vector<std::shared_ptr<PlaybackSession>> dissolving_;
    // Sessions' end callbacks hold this weakly: a released controller simply stops hearing from them.
    std::shared_ptr<VeskPlaybackController*> self_;
};

} // namespace vo
