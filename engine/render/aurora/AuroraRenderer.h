#pragma once
#include "engine/CancelFlag.h"
#include "engine/RGB.h"
#include "engine/ScreenEdgeGlowActuator.h"
#include "engine/render/GlBorderAura.h"
#include "engine/render/aurora/AuroraLayers.h"

#include <QColor>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vo {

class AuroraWindow;
class MediaClock;

// The software glow for machines where the GPU path cannot draw (or VIVAD_OZUV_FORCE_AURORA=1): painted ribbons
// and halos in translucent overlay windows, held until the glow's time is up or the shared cancel flag is
// raised, then faded and closed.
namespace AuroraRenderer {

// The fallback's parameters for one glow.
struct Plan {
    AuroraLayers::Look look;
    bool reduceMotion = false;
    bool lightMode = false;
    std::string agent;

    static Plan make(const std::vector<RGB>& colors, const ScreenEdgeGlowActuator::Options& options,
                     const RenderServices& services);
    // The glow colours as a colour wheel: each colour, then the first once more so the wheel closes.
    static std::vector<QColor> wheelColors(const std::vector<RGB>& colors);
};

// The window title of a surface: "vivad-ozuv:" + surface + ":" + the agent trimmed, or "default".
std::string windowTitle(AuraSurface surface, const std::string& agent);

// The surfaces the fallback shows: a lone window surface without a window becomes the bezel, and so does a lone
// pointer surface of a held glow.
SurfaceList fallbackSurfaces(const ScreenEdgeGlowActuator::Options& options, bool haveWindow);

// Opens the windows of a glow (shown, at opacity 0): the window halo, the pointer halo, then the screen edge
// and notch halos screen by screen. Empty when nothing can be shown.
std::vector<std::unique_ptr<AuroraWindow>> makeWindows(const Plan& plan, const ScreenEdgeGlowActuator::Options& options,
                                                       const std::optional<WindowLocator::TrackedWindow>& window,
                                                       const RenderServices& services);

// Plays the glow; blocks in a nested event loop until it is over. True when at least one window was shown.
// Without a compositing manager it shows nothing (a translucent window would paint black) and says so.
bool run(const std::vector<RGB>& colors, const ScreenEdgeGlowActuator::Options& options,
         const std::optional<WindowLocator::TrackedWindow>& window, const RenderServices& services, CancelFlag& flag,
         const MediaClock& clock);

} // namespace AuroraRenderer
} // namespace vo
