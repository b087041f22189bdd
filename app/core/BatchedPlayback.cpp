#include "app/core/BatchedPlayback.h"

#include <utility>

namespace vo {

BatchedPlayback::~BatchedPlayback() = default;

void BatchedPlayback::later(std::function<void()> callback) {
    if (callback) tasks_.after(0, std::move(callback));
}

bool BatchedPlayback::play(const GlowOptions& options, bool holdUntilFocused, bool interactionHold,
                           std::function<void()> onComplete, std::function<void()> onUnavailable,
                           double maxHoldSeconds) {
    if (depth_ == 0)
        return inner_.play(options, holdUntilFocused, interactionHold, std::move(onComplete), std::move(onUnavailable),
                           maxHoldSeconds);
    // The glow asked for before this one in the batch is replaced: it ends like a replaced glow.
    if (deferred_) later(std::move(deferred_->onComplete));
    deferred_ = GlowPlayRequest{
        options, holdUntilFocused, interactionHold, std::move(onComplete), std::move(onUnavailable), maxHoldSeconds};
    return true;
}

void BatchedPlayback::lightDeferred() {
    if (!deferred_) return;
    GlowPlayRequest request = std::move(*deferred_);
    deferred_.reset();
    // The caller was told the glow started; one that cannot is reported as never having reached the screen.
    auto onUnavailable = request.onUnavailable;
    if (!inner_.play(request.options, request.holdUntilFocused, request.interactionHold, std::move(request.onComplete),
                     std::move(request.onUnavailable), request.maxHoldSeconds))
        later(std::move(onUnavailable));
}

void BatchedPlayback::dismissActive(bool fade) {
    // The glow waiting to light would have been the active one: it ends, and so does the one on screen, which it
    // would have replaced.
    if (deferred_) {
        later(std::move(deferred_->onComplete));
        deferred_.reset();
    }
    inner_.dismissActive(fade);
}

void BatchedPlayback::pauseForSleep() {
    lightDeferred();
    inner_.pauseForSleep();
}

void BatchedPlayback::resumeAfterWake() {
    lightDeferred();
    inner_.resumeAfterWake();
}

} // namespace vo
