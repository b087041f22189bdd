#pragma once
#include "engine/DisplayProfile.h"
#include "engine/PointerPathHistory.h"
#include "engine/RGB.h"
#include "engine/ScreenEdgeGlowActuator.h"
#include "engine/Surfaces.h"
#include "engine/render/AuraLayout.h"
#include "engine/render/GpuDevice.h"
#include "engine/window/WindowFrameSmoother.h"
#include "engine/window/WindowLocator.h"
#include "platform/Environment.h"
#include "platform/Screens.h"

#include <QPointF>
#include <QRectF>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vo {

class CompositorProbe;
class LowPowerMode;
class DesktopSettings;
class WindowServer;
class ProcessTable;

// The desktop the renderer draws on. `system()` is the real one; tests put in fakes.
struct RenderServices {
    const ScreenSource* screens = nullptr;
    std::function<QPointF()> pointerLocation;    // global points, origin bottom left
    std::function<Environment()> environment;    // the process environment of the moment
    const CompositorProbe* compositor = nullptr; // null: transparency assumed
    const LowPowerMode* lowPower = nullptr;
    const DesktopSettings* desktop = nullptr;
    WindowServer* windowServer = nullptr;    // null: no window list (the window halo finds nothing)
    const ProcessTable* processes = nullptr; // also names this application, whose windows never get a halo
    std::function<std::shared_ptr<GlBorderAura::GpuDevice>()> makeDevice;
    std::function<std::shared_ptr<OverlayWindowFactory>(const std::shared_ptr<GlBorderAura::GpuDevice>&)>
        makeWindowFactory;
    // Lets go of the device `makeDevice` keeps between glows, and of the memory it leaves behind; the next glow
    // makes a new one. Run when the renderer has been idle a while; it calls `released` once all of it is gone
    // (possibly later, on another thread).
    std::function<void(std::function<void()> released)> releaseDevice;
    // Hands back what the last glow's frames left behind while the device stays for the next glow. Run when the
    // last glow has ended.
    std::function<void()> trimAfterGlows;

    static RenderServices system();
};

// The smoothed pointer path that the pointer ribbon follows; one per glow.
struct PointerTracker {
    PointerPathHistory history{QPointF(0, 0)};
    double lastTrailTime = 0;
    bool started = false;
};

// Follows the agent's window while a glow plays; one per glow that has a located window with a number.
struct WindowTracker {
    explicit WindowTracker(std::uint32_t windowID) : windowID(windowID) {}
    std::uint32_t windowID;
    WindowFrameSmoother smoother;
    double lastSampleTime = 0;
};

namespace GlBorderAura {

using Palette = std::array<Float4, 8>;

// One glow's GPU set-up and flags, shared by its items and its frame driver. All fields but `edrProgram` are
// fixed at creation.
struct RenderEnvironment {
    std::shared_ptr<GpuDevice> device; // every frame is drawn through it
    int sdrProgram = formatRGBA8;
    int sharingType = 0;
    bool reduceMotion = false;
    bool lowPowerMode = false;
    std::int32_t colorCount = 1;
    AuraMotionStyle motionStyle = AuraMotionStyle::completion;
    bool lightMode = false;
    bool hapticsEnabled = false;
    std::string agent;
    std::optional<int> edrProgram; // absent until built or adopted (never on Linux)
    RenderServices services;
    std::shared_ptr<OverlayWindowFactory> windows;
};

// One overlay window with the per-surface values the frame puts into the uniform block. The sign and size of
// `notchScale` name its kind: 0 bezel, above 0 notch, below 0 pointer, at most −100 window halo.
struct RenderItem {
    std::shared_ptr<OverlayWindow> window;
    int program = formatRGBA8;
    float cornerRadiusPx = 0;
    Float4 notchVector{};
    float notchScale = 0;
    float edrHeadroom = 1;
    std::int32_t colorCount = 1;
    std::int64_t maxFramesPerSecond = 60;
    QRectF screenFrame;
    float visibility = 1;
    PointerTrailBuffer pointerTrail;

    AuraLayout::UniformMode mode() const { return AuraLayout::uniformMode(notchScale); }
    bool isPointer() const { return notchScale > -100 && notchScale < 0; }
    bool isWindow() const { return notchScale <= -100; }
    // "bezel#812@(0,0,1512x982)": kind, window number, window frame in whole points.
    std::string debugDescription() const;
};

// Per-glow values of every frame.
struct FrameContext {
    std::shared_ptr<GpuDevice> device;
    double startTime = 0;
    float shaderDuration = 0;
    bool reduceMotion = false;
    bool lightMode = false;
    AuraMotionStyle motionStyle = AuraMotionStyle::completion;
    std::function<Palette(float morph)> palette;
};

// Builds the environment for a glow: compositor check, GPU device and linked programs (compiled once per
// device and cached), then the glow's flags. Absent on failure, after one "glow: …" log line.
std::shared_ptr<RenderEnvironment> makeEnvironment(const std::vector<RGB>& colors,
                                                   const ScreenEdgeGlowActuator::Options& options,
                                                   const RenderServices& services = RenderServices::system());
// Makes the extended-range program available when wanted; on Linux it never is (logged, the glow stays SDR).
void ensureEDRProgram(RenderEnvironment& environment, bool wanted);

// The items of one glow: window items, pointer items, then bezel and notch items screen by screen.
std::vector<RenderItem> makeItems(RenderEnvironment& environment, DisplayTarget display, AuraShape shape,
                                  const std::optional<SurfaceList>& surfaces,
                                  const std::optional<WindowLocator::TrackedWindow>& window);
// The items of the window halo and the pointer ribbon among `surfaces` (the screen edge's are left out), for a glow
// that lights its screen edge first.
std::vector<RenderItem> makeLaterItems(RenderEnvironment& environment, DisplayTarget display,
                                       const SurfaceList& surfaces,
                                       const std::optional<WindowLocator::TrackedWindow>& window);
std::vector<RenderItem> makeWindowItem(RenderEnvironment& environment,
                                       const std::optional<WindowLocator::TrackedWindow>& window);
std::vector<RenderItem> makePointerItems(RenderEnvironment& environment, DisplayTarget display);
std::optional<RenderItem> makePointerItem(RenderEnvironment& environment, const ScreenDescription& screen,
                                          QPointF point);
std::optional<RenderItem> makeBezelNotchItem(RenderEnvironment& environment, AuraSurface surface,
                                             const ScreenDescription& screen, const DisplayProfile& profile);
std::vector<std::pair<ScreenDescription, DisplayProfile>> targetScreenProfiles(const RenderEnvironment& environment,
                                                                               DisplayTarget display);
// The agent's window for the halo when the caller has none: the window of VIVAD_OZUV_WINDOW_PID or of the
// nearest ancestor process, never one of this application's own windows.
std::optional<WindowLocator::TrackedWindow> locateAgentWindow(const RenderEnvironment& environment);
// Whether the window belongs to this application.
bool isOwnWindow(const RenderEnvironment& environment, const WindowLocator::TrackedWindow& window);

// For each item's window in order: alpha 0, hidden, closed.
void closeItems(const std::vector<RenderItem>& items);

// The eight palette entries of a glow: entry k is colour k modulo the number of colours, alpha 1. An empty list
// gives eight white entries.
Palette palette(const std::vector<RGB>& colors);
Palette greenlightPalette();
Palette mixPalettes(const Palette& a, const Palette& b, float t);

// Fills the uniform block of one item for one frame.
AuraLayout::Uniforms frameUniforms(const RenderItem& item, const FrameContext& context, double now,
                                   const Palette& colors, QSizeF drawableSizePx, float greenlightTime);

// Draws one frame of an item: sets its window alpha to the opacity, fills the uniform block and submits one
// triangle. Answers whether the frame reached the screen; a window that cannot be drawn is made fully
// transparent when the opacity is 0 and otherwise keeps its alpha. A window still being mapped is handed the
// frame to present the moment it is exposed; `onDeferredPresent` runs when it does.
bool drawItem(RenderItem& item, const FrameContext& context, double now, float morph, double opacity,
              float greenlightTime, const std::function<void()>& onDeferredPresent = nullptr);

// Moves the pointer ribbon to the screen under the pointer when it left the screens that have a pointer item.
// Answers the removed items (the caller closes them); `capChanged` tells whether the largest frame-rate cap of
// the list changed.
std::vector<RenderItem> retargetPointerItems(RenderEnvironment& environment, std::vector<RenderItem>& items,
                                             bool* capChanged = nullptr);

// Largest frame-rate cap of the items, or `fallback` without items.
std::int64_t maxFramesPerSecond(const std::vector<RenderItem>& items, std::int64_t fallback = 60);

// Empties the process-wide program cache; the next glow builds its program again. Done when the renderer lets
// go of its device after a spell without glows (and by tests).
void resetProgramCache();

} // namespace GlBorderAura

namespace AuraLayout {

// Moves the pointer ribbon: advances the tracker's path to the pointer and writes every pointer item's vector
// and trail.
void updatePointerItems(std::vector<GlBorderAura::RenderItem>& items, bool reduceMotion, double now,
                        PointerTracker& tracker, const RenderServices& services);
// Moves and fades the window halo from the tracked window's current frame.
void updateWindowItems(std::vector<GlBorderAura::RenderItem>& items, double now, WindowTracker& tracker,
                       const RenderServices& services);

} // namespace AuraLayout
} // namespace vo
