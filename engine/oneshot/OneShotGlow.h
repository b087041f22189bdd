#pragma once
#include "engine/CancelFlag.h"
#include "engine/RGB.h"
#include "engine/ScreenEdgeGlowActuator.h"
#include "engine/render/GlBorderAura.h"
#include "platform/Environment.h"

#include <functional>
#include <vector>

namespace vo {

class MediaClock;

// Plays one glow and returns only when it is over: the fire-and-wait entry for a host that wants a single
// blocking call. The glow runs on the GUI thread in a nested event loop; a call from another thread hands the
// glow over to the GUI thread and waits there. A held glow ends through the shared cancel flag (cancel fades
// it, approve plays the green finish), at the latest after three minutes; the flag is reset when a call starts.
class OneShotGlow {
public:
    struct Dependencies {
        std::function<RenderServices()> services = &RenderServices::system;
        CancelFlag* flag = &CancelFlag::shared();
        const MediaClock* clock = nullptr; // null: the monotonic media clock
        // The software fallback; null: the aurora renderer.
        std::function<bool(const std::vector<RGB>&, const ScreenEdgeGlowActuator::Options&,
                           const std::optional<WindowLocator::TrackedWindow>&)>
            fallback;
        // Runs on the GUI thread each time an item frame of the GPU path reaches the screen (measurements).
        std::function<void()> framePresented;
    };

    OneShotGlow();
    explicit OneShotGlow(Dependencies dependencies);

    // True when at least one frame reached the screen (or the fallback showed a window); false when the request
    // was skipped or nothing could be shown.
    bool play(const ScreenEdgeGlowActuator::Options& options) const;

    // The body of play(), on the GUI thread.
    bool runOnGuiThread(ScreenEdgeGlowActuator::Options options) const;

    // The GPU path: builds the overlays, drives them to the end of the glow and closes them.
    bool runGpu(const std::vector<RGB>& colors, const ScreenEdgeGlowActuator::Options& options,
                const std::optional<WindowLocator::TrackedWindow>& window) const;

    // The agent's window when the surfaces ask for the halo: the caller's window number first (with the
    // frontmost window as fallback), else the window of VIVAD_OZUV_WINDOW_PID or of an ancestor process.
    static std::optional<WindowLocator::TrackedWindow> locateWindow(const RenderServices& services,
                                                                    const Environment& environment,
                                                                    const ScreenEdgeGlowActuator::Options& options);

private:
    Dependencies deps_;
};

} // namespace vo
