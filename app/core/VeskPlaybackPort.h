/*
 * Adapts the playback controller to the store's port by forwarding each call with its arguments
 * unchanged; it keeps no playback state of its own.
 */
#pragma once
#include "app/core/StorePorts.h"
#include "engine/playback/VeskPlaybackController.h"

namespace vo {

// The engine's playback controller as the store's playback service.
class VeskPlaybackPort final : public GlowPlaybackPort {
public:
    explicit VeskPlaybackPort(VeskPlaybackController& controller) : controller_(controller) {}

    bool isActive() const override { return controller_.isActive(); }
    // Both callbacks arrive by value and are moved on, so the port keeps no copy. The result is
    // the controller's own answer.
    bool play(const GlowOptions& options, bool holdUntilFocused, bool interactionHold, std::function<void()> onComplete,
              std::function<void()> onUnavailable, double maxHoldSeconds) override {
        return controller_.play(options, holdUntilFocused, interactionHold, std::move(onComplete),
                                std::move(onUnavailable), maxHoldSeconds);
    }
    void dismissActive(bool fade) override { controller_.dismissActive(fade); }
    void pauseForSleep() override { controller_.pauseForSleep(); }
    void resumeAfterWake() override { controller_.resumeAfterWake(); }

private:
    // Not owned: the controller must outlive this port.
    VeskPlaybackController& controller_;
};

} // namespace vo
