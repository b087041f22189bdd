#include "engine/playback/VeskPlaybackController.h"

#include <algorithm>

namespace vo {

VeskPlaybackController::VeskPlaybackController(PlaybackPlatform platform)
    : platform_(std::move(platform)), self_(std::make_shared<VeskPlaybackController*>(this)) {}

VeskPlaybackController::~VeskPlaybackController() {
    self_.reset();
    // Sessions released here end without callbacks (their windows close).
    active_.reset();
    dissolving_.clear();
}

void VeskPlaybackController::dissolveActive() {
    if (!active_) return;
    auto session = std::move(active_);
    active_.reset();
    dissolving_.push_back(session);
    session->beginFade();
}

void VeskPlaybackController::finishDissolving() {
    // Each finishing session removes itself from the list: walk a copy, holding every session.
    const auto fading = dissolving_;
    for (const auto& s : fading)
        if (!s->isFinished()) s->finish();
}

bool VeskPlaybackController::isTargetFocused(const TrackedWindow& target, bool appOnly) {
    if (target.windowID == 0) return false;
    const auto frontmost = platform_.windows.frontmostPID();
    if (!frontmost || *frontmost != target.pid) return false;
    if (appOnly) return true;
    auto sys = platform_.windowSystem();
    for (const auto& w : WindowLocator::windowCandidates(sys, false))
        if (w.pid == target.pid && WindowLocator::isVisibleNormalWindow(w)) return w.windowID == target.windowID;
    return false;
}

bool VeskPlaybackController::play(const ScreenEdgeGlowActuator::Options& options, bool holdUntilFocused,
                                  bool interactionHold, Callback onComplete, Callback onUnavailable,
                                  double maxHoldSeconds) {
    // 1. The old glow fades even when the new one fails. Only that one fades: glows still fading from earlier
    // replacements end now, so that however fast new glows come, no more than two glows' windows exist at once.
    finishDissolving();
    dissolveActive();

    // 2. Surfaces.
    const SurfaceList surfaces = options.resolvedSurfaces();
    const bool hasWindowSurface = std::find(surfaces.begin(), surfaces.end(), AuraSurface::window) != surfaces.end();

    // 3–4. The target window.
    const bool needsTarget = hasWindowSurface || (options.hold && (holdUntilFocused || interactionHold));
    std::optional<TrackedWindow> target;
    bool alreadyFocused = false;
    if (needsTarget) {
        auto sys = platform_.windowSystem();
        const auto requested = options.targetWindowID;
        if (requested && *requested != 0) target = WindowLocator::trackedWindow(sys, *requested);
        if (!target && hasWindowSurface) {
            WindowLocator::LocateInputs in;
            in.preferredWindowID = requested;
            // A number of 0 is the caller's "no window found": it must not pick another application's window.
            in.fallbackToFrontmost = requested.has_value() && *requested != 0;
            target = WindowLocator::locate(sys, platform_.environment(), in);
        }
        if (target) alreadyFocused = isTargetFocused(*target, usesAppLevelFocus(options.hold, interactionHold));
    }

    // 5. A focus hold whose window is already focused plays as a plain timed glow.
    const bool keep = !dropsAlreadyFocusedHold(options.hold, holdUntilFocused, interactionHold, alreadyFocused);
    ScreenEdgeGlowActuator::Options adjusted = options;
    adjusted.hold = options.hold && keep;

    // 6. Focus target and started-already-focused.
    std::optional<TrackedWindow> usable = target;
    if (usable && usable->windowID == 0) usable.reset();
    std::optional<TrackedWindow> focusTarget;
    bool startedAlreadyFocused = false;
    if (usesAppLevelFocus(options.hold, interactionHold)) {
        focusTarget = usable;
        startedAlreadyFocused = startsAlreadyFocused(focusTarget.has_value(), alreadyFocused);
    } else if (options.hold && holdUntilFocused && keep) {
        focusTarget = usable;
    }

    // 7. The halo follows the target only when the window surface plays.
    std::optional<TrackedWindow> windowTarget = hasWindowSurface ? target : std::nullopt;

    // 8. The session.
    PlaybackSession::Request request{adjusted,       std::move(onComplete), std::move(onUnavailable), windowTarget,
                                     maxHoldSeconds, focusTarget,           startedAlreadyFocused,    interactionHold};
    auto session = PlaybackSession::create(platform_, std::move(request));
    if (!session) return false;

    // 9. Timer and the first frame at full opacity, one refresh into the glow.
    session->startTimer();
    session->renderFrame(1.0, session->startTime() + PlaybackSession::firstFrameLeadSeconds);

    // 10. The end callback removes the session from wherever it is.
    std::weak_ptr<VeskPlaybackController*> weakController = self_;
    std::weak_ptr<PlaybackSession> weakSession = session;
    session->setOnEnd([weakController, weakSession] {
        auto controllerRef = weakController.lock();
        auto s = weakSession.lock();
        if (!controllerRef || !s) return;
        VeskPlaybackController* c = *controllerRef;
        if (c->active_ == s) c->active_.reset();
        std::erase(c->dissolving_, s);
    });

    // 11. A glow started from inside a callback while this one was being set up (the old glow's end runs its
    // completion, which may play again) is replaced like any other, so that its own callback still runs.
    dissolveActive();
    active_ = std::move(session);
    return true;
}

void VeskPlaybackController::dismissActive(bool fade) {
    if (!active_) return;
    auto session = std::move(active_);
    active_.reset();
    if (!fade) {
        session->finish();
        return;
    }
    dissolving_.push_back(session);
    session->beginFade();
}

void VeskPlaybackController::pauseForSleep() {
    finishDissolving();
    if (!active_) return;
    if (active_->options().hold) {
        auto session = active_;
        session->pause();
    } else {
        auto session = std::move(active_);
        active_.reset();
        session->finish();
    }
}

void VeskPlaybackController::resumeAfterWake() {
    if (auto session = active_) session->resume();
}

} // namespace vo
