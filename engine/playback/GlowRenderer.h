#pragma once
#include "engine/RGB.h"
#include "engine/ScreenEdgeGlowActuator.h"
#include "engine/Surfaces.h"
#include "engine/window/WindowLocator.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vo {

// The values one drawn frame of a glow takes from its playback session; everything else (palette, light mode,
// motion style, the items' own values) belongs to the render side.
struct GlowFrameValues {
    double opacity = 1.0;       // window alpha of every item, 0...1
    double now = 0;             // media time of the frame
    double startTime = 0;       // the glow's start; the shader's time is now − startTime
    float shaderDuration = 0;   // seconds, or −1 for a held glow
    bool reducedMotion = false; // read afresh for this frame
    bool fading = false;        // the pointer ribbon does not move to another screen while fading
};

// The overlay windows of one glow (its render items).
class GlowOverlays {
public:
    virtual ~GlowOverlays() = default;
    virtual bool isEmpty() const = 0;
    // The largest frame-rate cap over the items; 0 without items.
    virtual int maxFramesPerSecond() const = 0;
    // One frame: the pointer and window trackers update the items, then every item is drawn with the frame's
    // values. Answers how many item frames reached the screen: a frame counts only when it was presented to a
    // window the user can actually see (exposed, and transparent where the glow does not draw).
    virtual int64_t renderFrame(const GlowFrameValues& frame) = 0;
    // Runs once for each item frame that reaches the screen later than its renderFrame: a frame asked for while
    // the item's window was still being mapped is presented the moment it is exposed (not counted by renderFrame).
    virtual void setOnDeferredPresent(std::function<void()> /*callback*/) {}
    // Whether a frame is on its way to the screen: asked for while an item's window was still being mapped, and
    // kept to be presented the moment the window is exposed. On a loaded desktop that can take a while; a glow
    // with nothing on its way has nothing that could reach the screen.
    virtual bool framePending() const { return false; }
    // Whether the last frame needs the next one at the screen's rate: an item still coming up or following
    // something that moves (a moving pointer, a window halo). Otherwise the steady rate keeps its picture smooth.
    virtual bool needsScreenRate() const { return true; }
    // Sets every overlay window's alpha (0 hides them while they stay ordered in).
    virtual void setAlpha(double alpha) = 0;
    // Alpha 0, ordered out, closed. Idempotent.
    virtual void close() = 0;
};

// One glow's render environment: the GPU set-up and the glow's flags, from which its items are built.
class GlowEnvironment {
public:
    virtual ~GlowEnvironment() = default;
    // The items for these surfaces on the display target's screens; the window halo follows `windowTarget`
    // (absent: the render side looks for the agent's window itself). Null or empty when nothing can be shown.
    virtual std::unique_ptr<GlowOverlays>
    makeItems(DisplayTarget display, AuraShape shape, const std::optional<SurfaceList>& surfaces,
              const std::optional<WindowLocator::TrackedWindow>& windowTarget) = 0;
};

// The GPU renderer the playback session draws with.
class GlowRenderer {
public:
    virtual ~GlowRenderer() = default;
    // Null when the GPU set-up fails (no context, shader or program).
    virtual std::unique_ptr<GlowEnvironment> makeEnvironment(const std::vector<RGB>& colors,
                                                             const ScreenEdgeGlowActuator::Options& options) = 0;
};

} // namespace vo
