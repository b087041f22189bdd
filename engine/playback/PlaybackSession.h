#pragma once
#include "engine/ScreenEdgeGlowActuator.h"
#include "engine/playback/PlaybackPlatform.h"
#include "engine/window/WindowLocator.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vo {

// One live glow: its overlays, the frame timer that drives them, the fade-out, the hold with its limit, the
// focus and input watchers that can end a hold, and pause and resume across sleep. Created by the playback
// controller only; it never restarts once finished. Main thread only; every timer and observer callback holds
// the session weakly. Releasing a session that has not finished stops its timer, removes its observers and
// closes its windows without calling any callback.
class PlaybackSession : public std::enable_shared_from_this<PlaybackSession> {
public:
    using Callback = std::function<void()>;
    using TrackedWindow = WindowLocator::TrackedWindow;

    static constexpr double fadeSeconds = 0.14;
    // A glow that has put nothing on screen by this age, or by the end of a shorter timed glow, is unavailable,
    // unless a frame of it is still on its way (its window is being mapped): that one is waited for, up to
    // `firstFrameLimitSeconds` after the glow began, far longer than a loaded desktop takes to map a window.
    static constexpr double unavailableAfterSeconds = 0.6;
    static constexpr double firstFrameLimitSeconds = 15.0;
    static constexpr double minimumDurationSeconds = 0.3;
    // A screen-edge or notch glow that has faded in changes slowly (its waves drift a few dozen points a second),
    // whether held or timed: from this age on it is drawn at `steadyFramesPerSecond`. The fade-in, the dismissal's
    // fade-out and glows that follow the pointer or a window keep the screen's rate while what they follow moves.
    static constexpr double steadyAfterSeconds = 0.6;
    static constexpr int steadyFramesPerSecond = 30;
    // The glow's first frame is its picture one refresh after its start, drawn at once: the picture at the start
    // itself is transparent (every glow rises from nothing), and with it first the first frame that shows anything
    // would wait for the timer's next tick (on a loaded desktop, longer than a refresh).
    static constexpr double firstFrameLeadSeconds = 1.0 / 60;

    struct Request {
        ScreenEdgeGlowActuator::Options options;
        Callback onComplete;
        Callback onUnavailable;
        std::optional<TrackedWindow> windowTarget;
        double maxHoldSeconds = 120;
        std::optional<TrackedWindow> focusTarget;
        bool startedAlreadyFocused = false;
        bool interactionHold = false;
    };

    // Null when the glow cannot be drawn (no colour, no GPU set-up, no overlay); the request's callbacks are
    // then dropped without being called and nothing stays on screen.
    static std::shared_ptr<PlaybackSession> create(PlaybackPlatform& platform, Request request);
    ~PlaybackSession();
    PlaybackSession(const PlaybackSession&) = delete;
    PlaybackSession& operator=(const PlaybackSession&) = delete;

    void startTimer();
    int64_t renderFrame(double opacity, double now);
    void tick(double now);
    void beginFade();
    void finish();
    void finishUnavailable();
    void pause();
    void resume();
    void checkFocus(double now);
    void handleClick(double now);
    void rebuildItems(double now);

    // Installed by the controller; runs first at every end.
    void setOnEnd(Callback onEnd) { onEnd_ = std::move(onEnd); }

    const ScreenEdgeGlowActuator::Options& options() const { return options_; }
    bool isFinished() const { return finished_; }
    bool isFading() const { return fadeStart_.has_value(); }
    bool isPaused() const { return pausedAt_.has_value(); }
    bool isTimerRunning() const { return timer_ && timer_->isActive(); }
    bool isSteady() const { return steady_; }
    // Whether the glow has been held at its start past `unavailableAfterSeconds`, waiting for its first frame.
    bool isWaitingForFirstFrame() const { return waitingForFirstFrame_; }
    double startTime() const { return startTime_; }
    double duration() const { return duration_; }
    double maxHoldSeconds() const { return maxHoldSeconds_; }
    const std::optional<TrackedWindow>& focusTarget() const { return focusTarget_; }
    const std::optional<TrackedWindow>& windowTarget() const { return windowTarget_; }
    bool interactionHold() const { return interactionHold_; }
    bool startedAlreadyFocused() const { return startedAlreadyFocused_; }
    int64_t presentedFrames() const { return presentedFrames_; }

private:
    PlaybackSession(PlaybackPlatform& platform, ScreenEdgeGlowActuator::Options options);
    void installObservers();
    void removeFocusObserver();
    void removeClickMonitors();
    void removeScreenObserver();
    void endSession(bool completed);
    void watchDeferredPresents();
    void notePresented(int64_t count);
    double inputBase() const;
    bool pointerOverTarget();
    bool targetFrontWindow();
    double fadeOpacity(double now) const;
    bool waitForFirstFrame(double now);

    PlaybackPlatform& platform_;
    ScreenEdgeGlowActuator::Options options_;
    std::unique_ptr<GlowEnvironment> environment_;
    std::unique_ptr<GlowOverlays> items_;
    std::optional<TrackedWindow> windowTarget_;
    bool tracksPointer_ = false;
    bool followsMotion_ = false; // a pointer ribbon or a window halo: at the screen's rate while it moves
    bool steady_ = false;
    double startTime_ = 0;
    double createdAt_ = 0;
    bool waitingForFirstFrame_ = false;
    double duration_ = minimumDurationSeconds;
    float shaderDuration_ = 0;
    Callback onComplete_;
    Callback onUnavailable_;
    std::optional<TrackedWindow> focusTarget_;
    bool interactionHold_ = false;
    bool startedAlreadyFocused_ = false;
    double maxHoldSeconds_ = 120;
    std::optional<int> focusObserver_;
    std::optional<int> clickMonitor_;
    std::optional<int> screenObserver_;
    double lastFocusCheckAt_ = 0;
    std::optional<double> pausedAt_;
    std::optional<double> lastResumedAt_;
    Callback onEnd_;
    std::unique_ptr<RepeatingTimer> timer_;
    std::optional<double> fadeStart_;
    bool finished_ = false;
    int64_t presentedFrames_ = 0;
};

} // namespace vo
