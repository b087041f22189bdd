/*
 * Runs one glow from creation to its single end. `create` builds the overlays and installs the
 * observers, and `startTimer` then drives `tick`, which at each beat chooses between fading,
 * waiting for a first frame, ending and drawing. Timer, activation, pointer and screen callbacks
 * all meet in the same few state fields: `fadeStart_`, `pausedAt_` and `finished_` decide what a
 * call may still do. A dismissed hold goes through `beginFade`, and each end passes through
 * `endSession`, which releases everything before it calls back. Ages are measured from
 * `startTime_`, which moves forward over pauses and while the first frame is awaited.
 */
#include "engine/playback/PlaybackSession.h"

#include "engine/playback/FocusDismissPolicy.h"
#include "engine/PulseLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vo {

namespace {} // namespace

PlaybackSession::PlaybackSession(PlaybackPlatform& platform, ScreenEdgeGlowActuator::Options options)
    : platform_(platform), options_(std::move(options)) {}

std::shared_ptr<PlaybackSession> PlaybackSession::create(PlaybackPlatform& platform, Request request) {
    // The shared pointer must own the session before `installObservers` runs, because
    // `weak_from_this` would otherwise give an empty pointer and the callbacks would do nothing.
    std::shared_ptr<PlaybackSession> s(new PlaybackSession(platform, request.options));

    const auto colors = ScreenEdgeGlowActuator::parseColors(s->options_);
    if (colors.empty()) return nullptr;

    s->environment_ = platform.renderer.makeEnvironment(colors, s->options_);
    if (!s->environment_) return nullptr;

    const SurfaceList surfaces = s->options_.resolvedSurfaces();
    std::optional<TrackedWindow> windowTarget;
    if (containsSurface(surfaces, AuraSurface::window)) {
        windowTarget = request.windowTarget;
        if (!windowTarget && s->options_.targetWindowID) {
            // A number the caller gives is used even when it is one of this application's windows (the studio
            // previewing the window halo around itself). A number of 0 is the caller's "no window found": it must
            // not pick another application's window.
            WindowLocator::LocateInputs in;
            in.preferredWindowID = s->options_.targetWindowID;
            in.fallbackToFrontmost = *s->options_.targetWindowID != 0;
            windowTarget = WindowLocator::locate(platform.windowSystem(), platform.environment(), in);
        } else if (!windowTarget) {
            windowTarget = WindowLocator::locateAgentWindow(platform.windowSystem(), platform.environment());
        }
    }
    s->windowTarget_ = windowTarget;

    s->items_ = s->environment_->makeItems(s->options_.display, s->options_.shape, s->options_.surfaces, windowTarget);
    if (!s->items_ || s->items_->isEmpty()) {
        if (s->items_) s->items_->close();
        s->items_.reset();
        return nullptr;
    }

    const double now = platform.clock.now();
    s->startTime_ = now;
    s->createdAt_ = now;
    const double seconds = double(s->options_.durationMs) / 1000.0;
    // Short requests are raised to the minimum: 200 ms becomes 0.3 s.
    s->duration_ = seconds > minimumDurationSeconds ? seconds : minimumDurationSeconds;
    s->tracksPointer_ = containsSurface(surfaces, AuraSurface::pointer);
    s->followsMotion_ = s->tracksPointer_ || containsSurface(surfaces, AuraSurface::window);
    s->shaderDuration_ = s->options_.hold ? -1.0f : static_cast<float>(s->duration_);

    // A focus target with window number 0 is dropped. With an interaction hold, input is then no
    // longer tied to an application.
    if (request.focusTarget && request.focusTarget->windowID != 0) s->focusTarget_ = request.focusTarget;
    s->interactionHold_ = request.interactionHold && s->options_.hold;
    s->startedAlreadyFocused_ = request.startedAlreadyFocused;
    // A limit that is not finite must be replaced here: `holdExpired` answers false for one, so
    // the hold would have no end of its own.
    s->maxHoldSeconds_ =
        std::isfinite(request.maxHoldSeconds) ? std::clamp(request.maxHoldSeconds, 1.0, 3600.0) : 120.0;
    s->lastFocusCheckAt_ = now;
    s->onComplete_ = std::move(request.onComplete);
    s->onUnavailable_ = std::move(request.onUnavailable);
    // Comes after the focus target and the interaction hold are set, since these decide which
    // observers are installed.
    s->installObservers();
    s->watchDeferredPresents();
    return s;
}

// Does not go through `endSession`: that calls `shared_from_this`, which throws once the last
// owner is gone. After a normal end these steps find nothing left to release.
PlaybackSession::~PlaybackSession() {
    if (timer_) timer_->stop();
    removeFocusObserver();
    removeClickMonitors();
    removeScreenObserver();
    if (items_) items_->close();
}

void PlaybackSession::installObservers() {
    std::weak_ptr<PlaybackSession> weak = weak_from_this();
    if (focusTarget_) {
        focusObserver_ = platform_.windows.addActivationObserver([weak] {
            if (auto s = weak.lock()) s->checkFocus(s->platform_.clock.now());
        });
    }
    if (interactionHold_) {
        clickMonitor_ = platform_.input.addPointerObserver([weak](const PointerInputEvent& e) {
            // Momentum scrolling runs on after the gesture itself, so it does not count as the
            // user acting now.
            if (e.isScroll && e.momentumPhase != 0) return;
            if (auto s = weak.lock()) s->handleClick(s->platform_.clock.now());
        });
    }
    screenObserver_ = platform_.screens.addObserver([weak] {
        if (auto s = weak.lock()) s->rebuildItems(s->platform_.clock.now());
    });
}

// Like the two removers below, forgets its number after use, so that `endSession` and later the
// destructor can both call it.
void PlaybackSession::removeFocusObserver() {
    if (focusObserver_) platform_.windows.removeActivationObserver(*focusObserver_);
    focusObserver_.reset();
}

void PlaybackSession::removeClickMonitors() {
    if (clickMonitor_) platform_.input.removePointerObserver(*clickMonitor_);
    clickMonitor_.reset();
}

void PlaybackSession::removeScreenObserver() {
    if (screenObserver_) platform_.screens.removeObserver(*screenObserver_);
    screenObserver_.reset();
}

// Also restarts a running timer, which is how a new rate takes effect. Steady glows run at 30
// frames a second; otherwise a cap of 144 gives 120, a cap of 90 gives 90, and a cap of 60 or
// less, or no items, gives 60.
void PlaybackSession::startTimer() {
    if (!timer_) timer_ = platform_.timers.makeRepeatingTimer();
    timer_->stop();
    const int f = items_ ? items_->maxFramesPerSecond() : 0;
    const double interval = steady_              ? 1.0 / steadyFramesPerSecond
                            : (items_ && f > 60) ? 1.0 / std::min(f, 120)
                                                 : 1.0 / 60.0;
    std::weak_ptr<PlaybackSession> weak = weak_from_this();
    RepeatingTimer* timer = timer_.get();
    timer_->start(interval, [weak, timer] {
        auto s = weak.lock();
        if (!s) {
            timer->stop();
            return;
        }
        s->tick(s->platform_.clock.now());
    });
}

int64_t PlaybackSession::renderFrame(double opacity, double now) {
    if (!items_) return 0;
    GlowFrameValues frame;
    frame.opacity = opacity;
    frame.now = now;
    frame.startTime = startTime_;
    frame.shaderDuration = shaderDuration_;
    frame.reducedMotion = platform_.reducedMotion();
    frame.fading = isFading();
    const int capBefore = items_->maxFramesPerSecond();
    const int64_t count = items_->renderFrame(frame);
    notePresented(count);
    // The pointer ribbon may have moved to a screen with another frame-rate cap.
    if (tracksPointer_ && items_->maxFramesPerSecond() != capBefore && isTimerRunning()) startTimer();
    return count;
}

// Takes counts from `renderFrame` and from deferred presents alike. The log line appears at most
// once, as the total leaves 0 with the first positive count, and that same count ends the wait for
// a first frame.
void PlaybackSession::notePresented(int64_t count) {
    // The moment the glow first reached the screen, on the media clock (monotonic), for latency measurements.
    if (presentedFrames_ == 0 && count > 0 && PulseLog::isVerbose()) {
        char at[48];
        std::snprintf(at, sizeof at, "%.6f", platform_.clock.now());
        PulseLog::debug("playback[" + options_.agent + "]: first frame presented at " + at);
    }
    presentedFrames_ += count;
    if (presentedFrames_ > 0) waitingForFirstFrame_ = false;
}

// A frame asked for before a window was mapped reaches the screen when the window is exposed, between ticks.
void PlaybackSession::watchDeferredPresents() {
    if (!items_) return;
    std::weak_ptr<PlaybackSession> weak = weak_from_this();
    items_->setOnDeferredPresent([weak] {
        auto s = weak.lock();
        if (s && !s->finished_) s->notePresented(1);
    });
}

// A smoothstep from 1 to 0, flat at both ends: after 0.07 of 0.14 s `a` is 0.5 and the opacity
// 0.5; after 0.035 s it is about 0.84. `fadeStart_` must be set.
double PlaybackSession::fadeOpacity(double now) const {
    const double a = std::clamp((now - *fadeStart_) / fadeSeconds, 0.0, 1.0);
    return 1.0 - a * a * (3.0 - 2.0 * a);
}

void PlaybackSession::tick(double now) {
    if (finished_) return;
    // An end reached below calls back into the owner, which may release the session while this
    // method is still running.
    auto keepAlive = shared_from_this();
    if (fadeStart_) {
        if ((now - *fadeStart_) / fadeSeconds >= 1.0) {
            finish();
            return;
        }
        renderFrame(fadeOpacity(now), now);
        return;
    }
    const double elapsed = now - startTime_;
    // `waitForFirstFrame` moves the start to now, so the age is small again at the next tick; the
    // waiting flag is what keeps the glow in this branch until something is presented. A timed
    // glow of 0.3 s gets here at 0.3 s, not at 0.6 s.
    if (presentedFrames_ == 0 &&
        (elapsed >= unavailableAfterSeconds || waitingForFirstFrame_ || (!options_.hold && elapsed >= duration_))) {
        if (!waitForFirstFrame(now)) finishUnavailable();
        return;
    }
    if (options_.hold) {
        if (FocusDismissPolicy::holdExpired(now, startTime_, maxHoldSeconds_)) {
            beginFade();
            return;
        }
    }
    // The periodic check is needed beside the activation observer: a key press in an application
    // that is already frontmost activates nothing, and no key observer is installed.
    if ((focusTarget_ || interactionHold_) &&
        FocusDismissPolicy::focusCheckDue(now, lastFocusCheckAt_, FocusDismissPolicy::focusCheckInterval)) {
        checkFocus(now);
        // The check may have started the fade or ended the session; going on would draw one more
        // frame at full opacity.
        if (fadeStart_ || finished_) return;
    }
    // A timed glow ends here without `beginFade`; the renderer has been given its duration with
    // every frame.
    if (!options_.hold && elapsed >= duration_) {
        finish();
        return;
    }
    renderFrame(1.0, now);
    // A pointer ribbon at rest needs no more than the steady rate either; once the pointer moves, the next tick
    // finds it moving and the frames follow it at the screen's rate again.
    const bool settled = elapsed >= steadyAfterSeconds && !(followsMotion_ && (!items_ || items_->needsScreenRate()));
    // The timer is restarted only when the rate changes, since a restart at each tick would keep
    // resetting its interval.
    if (settled != steady_ && !finished_ && isTimerRunning()) {
        steady_ = settled;
        startTimer();
    }
}

// Nothing of the glow has reached the screen yet. When a frame is still on its way (a window being mapped on a
// loaded desktop), the glow waits for it at its start: its frames are drawn at time 0, which shows nothing, so that
// once the window is exposed the glow plays whole from there, its hold limit and duration counted from then on.
// Answers false when nothing is on its way, or after waiting `firstFrameLimitSeconds`: nothing can be drawn.
bool PlaybackSession::waitForFirstFrame(double now) {
    // Measured from `createdAt_`, because `startTime_` moves with each waiting tick and would
    // never reach the limit. Written as a negated comparison so that a time that is not a number
    // also ends the wait.
    if (!items_ || !items_->framePending() || !(now - createdAt_ < firstFrameLimitSeconds)) return false;
    if (!waitingForFirstFrame_) PulseLog::debug("playback[" + options_.agent + "]: waiting for the first frame");
    waitingForFirstFrame_ = true;
    startTime_ = now;
    lastFocusCheckAt_ = now;
    renderFrame(1.0, now);
    return !finished_;
}

// A fade needs ticks to carry it. While paused or without a running timer there are none, so the
// session finishes at once instead of staying half ended.
void PlaybackSession::beginFade() {
    if (finished_ || fadeStart_) return;
    if (isTimerRunning() && !pausedAt_) {
        fadeStart_ = platform_.clock.now();
        if (steady_) {
            steady_ = false; // the fade-out runs at the screen's rate
            startTimer();
        }
    } else {
        finish();
    }
}

void PlaybackSession::endSession(bool completed) {
    if (finished_) return;
    // The end callbacks may drop the owner's last reference to this session or start a new glow.
    auto keepAlive = shared_from_this();
    // Set before anything is released or called, so that a callback which ends, pauses or ticks
    // this session again finds it finished and returns.
    finished_ = true;
    if (timer_) timer_->stop();
    removeFocusObserver();
    removeClickMonitors();
    removeScreenObserver();
    pausedAt_.reset();
    if (items_) items_->close();
    items_.reset();
    // The callbacks are moved out first: each runs at most once, and whatever they captured is
    // freed when this call returns. `onEnd` goes first, then exactly one of the other two outcomes
    // is reported.
    auto onEnd = std::move(onEnd_);
    auto onComplete = std::move(onComplete_);
    auto onUnavailable = std::move(onUnavailable_);
    onEnd_ = nullptr;
    onComplete_ = nullptr;
    onUnavailable_ = nullptr;
    if (onEnd) onEnd();
    if (completed) {
        if (onComplete) onComplete();
    } else if (onUnavailable) {
        onUnavailable();
    }
}

void PlaybackSession::finish() { endSession(true); }

void PlaybackSession::finishUnavailable() { endSession(false); }

// Applies to held glows only. One that is already fading is finished instead, as there is nothing
// worth bringing back after the pause.
void PlaybackSession::pause() {
    if (finished_ || !options_.hold || pausedAt_) return;
    if (fadeStart_) {
        finish();
        return;
    }
    pausedAt_ = platform_.clock.now();
    if (timer_) timer_->stop();
    if (items_) items_->setAlpha(0.0);
}

void PlaybackSession::resume() {
    const double now = platform_.clock.now();
    if (finished_ || !options_.hold || !pausedAt_) return;
    const double p = std::max(0.0, now - *pausedAt_);
    // The pause is taken out of the glow's age: started at 10, paused at 40 and resumed at 100,
    // the start becomes 70 and the age is still 30, so the hold limit is not used up meanwhile.
    if (std::isfinite(now) && std::isfinite(*pausedAt_) && std::isfinite(startTime_)) startTime_ += p;
    if (std::isfinite(now) && std::isfinite(*pausedAt_) && std::isfinite(lastFocusCheckAt_)) lastFocusCheckAt_ += p;
    pausedAt_.reset();
    lastResumedAt_ = now;
    startTimer();
    if (!fadeStart_) renderFrame(1.0, now);
}

// Input is measured from the resume when that is later than the shifted start. In the example of
// start 70 and resume 100, the base is 100, so the input that woke the desktop does not dismiss
// the glow at once.
double PlaybackSession::inputBase() const {
    return lastResumedAt_ ? std::max(startTime_, *lastResumedAt_) : startTime_;
}

bool PlaybackSession::targetFrontWindow() {
    auto sys = platform_.windowSystem();
    return WindowLocator::isTargetFrontWindow(sys, focusTarget_->windowID, focusTarget_->pid,
                                              platform_.windows.frontmostPID());
}

bool PlaybackSession::pointerOverTarget() {
    if (!focusTarget_) return false;
    auto sys = platform_.windowSystem();
    return WindowLocator::isPointOverTarget(sys, focusTarget_->pid, platform_.processes.ownPID(),
                                            platform_.input.pointerLocation());
}

// Ends a hold in one of two ways: the target gains focus or its window disappears, or, with an
// interaction hold, recent input counts. Without a focus target only the input rule is left, and
// it then accepts input wherever it went.
void PlaybackSession::checkFocus(double now) {
    if (finished_ || pausedAt_ || fadeStart_) return;
    auto keepAlive = shared_from_this();
    bool focused = false;
    if (!focusTarget_) {
        if (!interactionHold_) return;
        lastFocusCheckAt_ = now;
    } else {
        lastFocusCheckAt_ = now;
        const auto frontmost = platform_.windows.frontmostPID();
        if (interactionHold_) {
            focused = frontmost && *frontmost == focusTarget_->pid;
        } else {
            // The window list is read only when the agent's application is frontmost.
            focused = frontmost && *frontmost == focusTarget_->pid && targetFrontWindow();
        }
        const bool exists = WindowLocator::windowExists(platform_.windowSystem(), focusTarget_->windowID);
        // A target that had focus from the start does not end the glow by keeping it. Once it
        // loses focus the flag is cleared, so coming back to it later does.
        if (startedAlreadyFocused_ && !focused) {
            startedAlreadyFocused_ = false;
            if (!exists) {
                beginFade();
                return;
            }
        } else if (FocusDismissPolicy::shouldDismissOnFocus(startedAlreadyFocused_, focused, exists)) {
            beginFade();
            return;
        }
        if (!interactionHold_) return;
    }

    const double keyAge = platform_.input.secondsSinceLast(InputKind::key);
    const double mouseAge = platform_.input.secondsSinceLast(InputKind::mouseDown);
    const double scrollAge = platform_.input.secondsSinceLast(InputKind::scroll);
    const double elapsed = now - inputBase();
    if (!std::isfinite(elapsed)) return;

    if (!focusTarget_) {
        // Among valid ages the youngest lies furthest after the start, so if it comes too early
        // the older ones do too.
        const double youngest = std::min({keyAge, mouseAge, scrollAge});
        if (FocusDismissPolicy::inputCounts(elapsed, youngest)) beginFade();
        return;
    }
    // The ages tell only the kind of input, not who received it, so they count only while the
    // target's application is frontmost.
    if (!focused) return;
    if (FocusDismissPolicy::inputCounts(elapsed, keyAge)) {
        beginFade();
        return;
    }
    const bool mouseCounts = FocusDismissPolicy::inputCounts(elapsed, mouseAge);
    const bool scrollCounts = FocusDismissPolicy::inputCounts(elapsed, scrollAge);
    if (!mouseCounts && !scrollCounts) return;
    const bool over = pointerOverTarget();
    // A press away from the target has to wait: at an age of 0.03 s it is passed over, and a later
    // check accepts it if the application is still frontmost then. Scrolling has no such second
    // chance and needs the pointer over the target.
    if (mouseCounts && (over || mouseAge >= FocusDismissPolicy::minimumMouseDownAge)) {
        beginFade();
        return;
    }
    if (scrollCounts && over) beginFade();
}

// Handles pointer input as it arrives, without waiting for the next periodic check. With a focus
// target, its application must be frontmost and the pointer over it.
void PlaybackSession::handleClick(double now) {
    if (!interactionHold_ || finished_ || pausedAt_ || fadeStart_) return;
    auto keepAlive = shared_from_this();
    bool onTarget = true;
    if (focusTarget_) {
        const auto frontmost = platform_.windows.frontmostPID();
        onTarget = frontmost && *frontmost == focusTarget_->pid && pointerOverTarget();
    }
    const double elapsed = now - inputBase();
    if (FocusDismissPolicy::shouldDismissOnClick(focusTarget_.has_value(), onTarget, elapsed) && onTarget) beginFade();
}

void PlaybackSession::rebuildItems(double now) {
    if (finished_ || !environment_) return;
    auto keepAlive = shared_from_this();
    auto rebuilt = environment_->makeItems(options_.display, options_.shape, options_.surfaces, windowTarget_);
    // When nothing can be built for the new screens, the present overlays stay in use.
    if (!rebuilt || rebuilt->isEmpty()) {
        if (rebuilt) rebuilt->close();
        return;
    }
    auto old = std::move(items_);
    items_ = std::move(rebuilt);
    // The new overlays do not know the deferred-present callback yet; without it their late frames
    // would go uncounted.
    watchDeferredPresents();
    if (!pausedAt_) {
        startTimer();
        renderFrame(fadeStart_ ? fadeOpacity(now) : 1.0, now);
    } else {
        // A paused glow stays hidden on its new overlays; `resume` draws them again.
        items_->setAlpha(0.0);
    }
    // Closed last, after the new overlays have been asked for a frame, and at the opacity the fade
    // has reached, to avoid a gap between the two sets.
    if (old) old->close();
}

} // namespace vo
