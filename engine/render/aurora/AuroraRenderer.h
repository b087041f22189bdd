#pragma once
#include "engine/CancelFlag.h"
#include "engine/RGB.h"
#include "engine/ScreenEdgeGlowActuator.h"
#include "engine/render/MetalBorderAura.h"

#include <QColor>

#include <memory>
#include <string>
#include <optional>
#include <vector>

namespace vo {

class AuroraWindow;
class MediaClock;

// The software glow for machines where the GPU path cannot draw (or VIVAD_OZUV_FORCE_AURORA=1): painted
// gradient ribbons in translucent overlay windows, held until the glow's time is up or the shared cancel flag
// is raised, then faded and closed.
namespace AuroraRenderer {

// The fallback's parameters for one glow.
struct Spec {
    std::vector<QColor> colors; // the glow colours
    double duration = 0.3;      // seconds, at least 0.3
    bool hold = false;
    bool animate = true;       // neither reduced motion nor low power
    double opacityScale = 1.0; // 0.88 in light appearance
    std::string agent;

    static Spec make(const std::vector<RGB>& colors, const ScreenEdgeGlowActuator::Options& options,
                     const RenderServices& services);
};

// The window title of a surface: "vivad-ozuv:" + surface + ":" + the agent trimmed, or "default".
std::string windowTitle(AuraSurface surface, const std::string& agent);

// The surfaces the fallback shows: a lone window surface without a window becomes the bezel, and so does a lone
// pointer surface of a held glow.
SurfaceList fallbackSurfaces(const ScreenEdgeGlowActuator::Options& options, bool haveWindow);

// Opens the windows of a glow (shown, at opacity 0). Empty when nothing can be shown.
std::vector<std::unique_ptr<AuroraWindow>> makeWindows(const Spec& spec, const ScreenEdgeGlowActuator::Options& options,
                                                       const std::optional<WindowLocator::TrackedWindow>& window,
                                                       const RenderServices& services);

// Plays the glow; blocks in a nested event loop until it is over. True when at least one window was shown.
// Without a compositing manager it shows nothing (a translucent window would paint black) and says so.
bool run(const std::vector<RGB>& colors, const ScreenEdgeGlowActuator::Options& options,
         const std::optional<WindowLocator::TrackedWindow>& window, const RenderServices& services, CancelFlag& flag,
         const MediaClock& clock);

} // namespace AuroraRenderer
} // namespace vo
