#pragma once
#include "engine/playback/GlowRenderer.h"
#include "engine/render/GlBorderAura.h"
#include "platform/RepeatingTimer.h"

#include <functional>
#include <memory>

namespace vo {

// The playback session's renderer: the GPU glow in click-through overlay windows, with the pointer and window
// trackers moving the ribbon and the halo every frame.
//
// It keeps the GPU set-up (the context with its compiled program, the overlay windows) while glows follow one
// another; once no glow has been drawn for `releaseAfterSeconds` after the last one ended (or after a glow whose
// set-up failed once the device was made), it lets go of all of it (the program cache and the device, through the
// services' `releaseDevice`), and the next glow builds it again.
// Kept, the software renderer's context, programs and parked windows cost some tens of megabytes; built again,
// they cost the next glow's first light a context, its programs loaded and the driver's code for them made again
// for each window: on a loaded desktop more than the rest of the way from the command to the screen. Signals come
// in runs (a tool's "done", then its next question), so the set-up is kept for the spell in which the next one
// usually follows, and let go well within a minute of quiet.
class AuraGlowRenderer final : public GlowRenderer {
public:
    static constexpr double defaultReleaseAfterSeconds = 20;

    // `services` is asked when each glow starts (tests hand in fakes; the default is the real desktop). Without
    // `timers` nothing is released while the renderer lives.
    explicit AuraGlowRenderer(std::function<RenderServices()> services = &RenderServices::system,
                              TimerFactory* timers = nullptr, double releaseAfterSeconds = defaultReleaseAfterSeconds);
    ~AuraGlowRenderer() override;
    AuraGlowRenderer(const AuraGlowRenderer&) = delete;
    AuraGlowRenderer& operator=(const AuraGlowRenderer&) = delete;

    std::unique_ptr<GlowEnvironment> makeEnvironment(const std::vector<RGB>& colors,
                                                     const ScreenEdgeGlowActuator::Options& options) override;

    // Glows whose environment is still alive (playing, fading, or not yet let go by their session).
    int liveGlows() const;
    // Whether the GPU set-up is released and not yet built again.
    bool isReleased() const;

    struct Idle; // shared with the environments, which report their end to it

private:
    std::function<RenderServices()> services_;
    std::shared_ptr<Idle> idle_;
};

} // namespace vo
