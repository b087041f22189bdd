#pragma once
#include "engine/playback/GlowRenderer.h"
#include "engine/render/MetalBorderAura.h"

#include <functional>

namespace vo {

// The playback session's renderer: the GPU glow in click-through overlay windows, with the pointer and window
// trackers moving the ribbon and the halo every frame.
class AuraGlowRenderer final : public GlowRenderer {
public:
    // `services` is asked when each glow starts (tests hand in fakes; the default is the real desktop).
    explicit AuraGlowRenderer(std::function<RenderServices()> services = &RenderServices::system);
    std::unique_ptr<GlowEnvironment> makeEnvironment(const std::vector<RGB>& colors,
                                                     const ScreenEdgeGlowActuator::Options& options) override;

private:
    std::function<RenderServices()> services_;
};

} // namespace vo
