/*
 * Builds the overlay windows of a glow and prepares what is drawn into them. makeEnvironment
 * checks the desktop and readies the shader programs, makeItems or makeLaterItems turns the wanted
 * surfaces into RenderItems, and drawItem packs an item, the frame context and a palette into the
 * uniform block handed to the device. Between frames updatePointerItems and updateWindowItems
 * rewrite the geometry of the items, so they have to run before drawItem for a frame to follow the
 * pointer or the window. A process-wide slot keeps the device and its linked programs, so a later
 * glow on the same context skips compiling. The kind of an item travels in notchScale alone, which
 * is why every maker sets it.
 */
#include "engine/render/GlBorderAura.h"
#include "engine/render/PointerTrail.h"

#include "engine/OverlayEtiquette.h"
#include "engine/PulseLog.h"
#include "engine/SurfaceLayouts.h"
#include "engine/Text.h"
#include "engine/TrackpadHaptics.h"
#include "engine/render/GlDevice.h"
#include "engine/render/GlOverlayWindow.h"
#include "engine/render/GlowShaderSource.h"
#include "platform/Compositor.h"
#include "platform/MemoryRelease.h"
#include "platform/ProcessTable.h"
#include "platform/SystemState.h"
#include "platform/X11InputMonitor.h"
#include "platform/X11WindowServer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace vo {

// Fills each service with the live system's own. The object services are plain pointers to shared
// instances, while pointer position and environment are functions, so they are read afresh at each
// call.
RenderServices RenderServices::system() {
    RenderServices s;
    s.screens = &ScreenSource::system();
    s.pointerLocation = [] { return X11InputMonitor::currentPointerLocation(); };
    s.environment = [] { return processEnvironment(); };
    s.compositor = &CompositorProbe::system();
    s.lowPower = &LowPowerMode::system();
    s.desktop = &DesktopSettings::system();
    s.windowServer = &X11WindowServer::system();
    s.processes = &LinuxProcessTable::shared();
    s.makeDevice = []() -> std::shared_ptr<GlBorderAura::GpuDevice> {
        // A new device after a quiet spell allocates tens of megabytes on the heap the release gave back, and runs
        // the driver's code the release paged out: both come back beside it, not one fault at a time in its way.
        // The heap is trimmed and the code paged out again once the glows end, so what stays after them does not
        // grow.
        if (!GlDevice::sharedExists()) {
            // Both calls come before GlDevice::shared() makes the device, so that the refilling
            // overlaps its creation.
            MemoryRelease::populateHeapSoon();
            MemoryRelease::populatePagedOutSoon();
        }
        return GlDevice::shared();
    };
    s.makeWindowFactory =
        [](const std::shared_ptr<GlBorderAura::GpuDevice>& device) -> std::shared_ptr<OverlayWindowFactory> {
        // The factory needs the concrete GlDevice; the cast gives it a null pointer when the
        // device is of another kind.
        return std::make_shared<GlOverlayWindowFactory>(std::dynamic_pointer_cast<GlDevice>(device));
    };
    s.trimAfterGlows = [] { MemoryRelease::trimHeap(); };
    s.releaseDevice = [](std::function<void()> released) {
        // The shared device is let go before the trim, so that what it frees can be part of what
        // the trim returns.
        GlDevice::releaseShared();
        // The driver's code stays mapped once a context was made. While no window of ours is shown nothing runs
        // it, so its pages go back to the system; the studio's own drawing uses the same driver, so not then.
        const auto windows = QGuiApplication::topLevelWindows();
        // Visibility is read here and captured by value: the page-out in the callback goes by what
        // was shown at the release, not by what is shown when the trim ends.
        const bool shown = std::any_of(windows.begin(), windows.end(), [](const QWindow* w) { return w->isVisible(); });
        MemoryRelease::trimHeap([shown, released = std::move(released)] {
            if (!shown) MemoryRelease::pageOutFileMappings(MemoryRelease::isGraphicsDriverFile);
            // Runs last, after any page-out, so the caller hears of the release once the work on
            // memory is through. It may be empty.
            if (released) released();
        });
    };
    return s;
}

namespace GlBorderAura {
namespace {

constexpr const char* kFallbackSuffix = "; the glow is unavailable";

// The compiled set of the most recent device; reused by every later glow on the same device.
struct CompiledProgramCache {
    // The key of the slot: programs belong to a context, so they are reused only while the device
    // reports this same id.
    std::uint64_t contextID = 0;
    // Holding the device here keeps it alive between glows, until the slot is replaced or
    // resetProgramCache empties it.
    std::shared_ptr<GpuDevice> device;
    // Empty until ensureEDRProgram first links the extended-range program on this context.
    std::optional<int> edrProgram;
};
// A function-local static, so the one slot is made on first use and shared by every environment in
// the process.
std::optional<CompiledProgramCache>& cacheSlot() {
    static std::optional<CompiledProgramCache> slot;
    return slot;
}

Environment environmentOf(const RenderServices& s) { return s.environment ? s.environment() : processEnvironment(); }

// Without a pointer service the pointer counts as being at the origin.
QPointF pointerOf(const RenderServices& s) { return s.pointerLocation ? s.pointerLocation() : QPointF(0, 0); }

// The low-power source is optional; without it the profile is derived from the screen and the
// environment alone.
DisplayProfile profileOf(const RenderServices& s, const ScreenDescription& screen) {
    return s.lowPower ? DisplayProfile::fromScreen(screen, environmentOf(s), *s.lowPower)
                      : DisplayProfile::fromScreen(screen, environmentOf(s));
}

// Both sides must exceed 1. A NaN side fails the comparison and so counts as not drawable.
bool isDrawable(const QRectF& frame) { return frame.width() > 1 && frame.height() > 1; }

std::vector<ScreenDescription> drawableScreens(const RenderServices& s) {
    std::vector<ScreenDescription> out;
    if (!s.screens) return out;
    for (auto& screen : s.screens->screens())
        if (isDrawable(screen.frame)) out.push_back(screen);
    return out;
}

// The agent's name is trimmed first, so a blank one becomes "default": kind "window" with an agent
// of two spaces ends in "window:default".
std::string overlayTitle(const char* kind, const std::string& agent) {
    std::string name = trimmedWhitespace(agent);
    if (name.empty()) name = "default";
    return std::string("vivad-ozuv:") + kind + ":" + name;
}

// An overlay window with the values every kind shares; the caller fills in the kind's own values.
std::optional<RenderItem> makeOverlayItem(RenderEnvironment& env, const char* kind, const QRectF& windowFrame,
                                          const QRectF& screenFrame, const DisplayProfile& profile, int level,
                                          std::uint64_t stackAbove = 0) {
    // A missing factory or a window that cannot be made gives no item. Callers skip that one and
    // carry on with the other screens.
    if (!env.windows) return std::nullopt;
    OverlayPlacement overlayPlacement;
    overlayPlacement.stackAbove = stackAbove;
    overlayPlacement.title = overlayTitle(kind, env.agent);
    overlayPlacement.frame = windowFrame;
    overlayPlacement.backingScale = profile.backingScaleFactor;
    overlayPlacement.level = level;
    overlayPlacement.sharingType = env.sharingType;
    overlayPlacement.drawableSizePx = profile.resolutionPx;
    auto window = env.windows->makeWindow(overlayPlacement);
    if (!window) return std::nullopt;
    if (PulseLog::isVerbose() && env.sharingType == 0)
        PulseLog::debug(std::string("overlay[") + env.agent + "]: " + overlayPlacement.title +
                        " cannot be hidden from screen capture on this desktop");
    RenderItem item;
    item.window = std::move(window);
    // Extended range takes both a display with headroom above 1 and a linked program. Program and
    // headroom are switched together: a display with headroom 2 but no such program draws with the
    // standard program and headroom 1.
    const bool useEDR = profile.edrHeadroom > 1 && env.edrProgram.has_value();
    item.program = useEDR ? *env.edrProgram : env.sdrProgram;
    item.edrHeadroom = useEDR ? profile.edrHeadroom : 1.0f;
    item.colorCount = env.colorCount;
    item.maxFramesPerSecond = profile.maxFramesPerSecond;
    // Low power caps the rate at 60: a 120 Hz display drops to 60, a 50 Hz one stays at 50.
    if (env.lowPowerMode && item.maxFramesPerSecond > 59) item.maxFramesPerSecond = 60;
    item.screenFrame = screenFrame;
    item.visibility = 1;
    item.pointerTrail = PointerTrailBuffer{};
    return item;
}

// Seconds since the previous call, kept within 0…0.1 so that a stall or a clock stepping back
// cannot throw the smoothing far. A previous time of 0 means no call yet and gives 1/120. From
// 10.0 to 10.5 gives 0.1; from 10.0 to 9.9 gives 0.
double stepTime(double& previous, double now) {
    double dt = 1.0 / 120.0;
    if (previous != 0) {
        dt = now - previous;
        if (!(dt > 0)) dt = 0; // also NaN
        dt = std::min(dt, 0.1);
    }
    // Stored even when the step was cut or zeroed, so the next step is measured from now and lost
    // time is not made up later.
    previous = now;
    return dt;
}

} // namespace

std::string RenderItem::debugDescription() const {
    const QRectF f = window ? window->frame() : QRectF();
    // Converting a NaN or an infinity to an integer is undefined, so those print as 0; the rest
    // lose their fraction.
    auto whole = [](double v) { return std::to_string(static_cast<long long>(std::isfinite(v) ? v : 0)); };
    return std::string(AuraLayout::uniformModeName(mode())) + "#" + std::to_string(window ? window->number() : 0) +
           "@(" + whole(f.x()) + "," + whole(f.y()) + "," + whole(f.width()) + "x" + whole(f.height()) + ")";
}

// Drops the programs and the slot's hold on the device; the next makeEnvironment sets up the
// context and compiles again.
void resetProgramCache() { cacheSlot().reset(); }

bool isOwnWindow(const RenderEnvironment& env, const WindowLocator::TrackedWindow& window) {
    // Without a process table the id is 0, and then no window counts as our own, not even one
    // whose pid is 0.
    const std::int32_t self = env.services.processes ? env.services.processes->ownPID() : 0;
    return self > 0 && window.pid == self;
}


// Needs both the window server and the process table, since the search relates windows to
// processes. Without either it finds nothing.
std::optional<WindowLocator::TrackedWindow> locateAgentWindow(const RenderEnvironment& env) {
    const RenderServices& s = env.services;
    if (!s.windowServer || !s.processes) return std::nullopt;
    return WindowLocator::locateAgentWindow(WindowSystem{*s.windowServer, *s.processes}, environmentOf(s));
}


// Returns null after logging the reason when the glow cannot be shown. The checks go from cheap to
// costly: compositor, device, screens, and only then the shaders. A null compositor service skips
// the first check.
std::shared_ptr<RenderEnvironment> makeEnvironment(const std::vector<RGB>& colors,
                                                   const ScreenEdgeGlowActuator::Options& options,
                                                   const RenderServices& services) {
    // Transparent overlays need a compositing manager; without one every clear pixel would paint black over
    // the user's screen, so the glow is reported unavailable instead (before the GPU is even woken).
    if (services.compositor && !services.compositor->isCompositing()) {
        PulseLog::log(
            std::string("glow: no compositing manager is running, and the glow needs one to draw transparent overlays "
                        "(a desktop with effects, or picom)") +
            kFallbackSuffix);
        return nullptr;
    }
    std::shared_ptr<GpuDevice> device = services.makeDevice ? services.makeDevice() : nullptr;
    if (!device) {
        PulseLog::log(std::string("glow: no OpenGL device or display") + kFallbackSuffix);
        return nullptr;
    }
    if (!services.screens || services.screens->screens().empty()) {
        PulseLog::log(std::string("glow: no OpenGL device or display") + kFallbackSuffix);
        return nullptr;
    }

    auto env = std::make_shared<RenderEnvironment>();
    auto& slot = cacheSlot();
    // On a hit the slot's device is used, not the one just obtained, because the linked programs
    // were made through it. Context setup, compiling and linking are all skipped.
    if (slot && slot->contextID == device->contextID()) {
        env->device = slot->device;
        env->edrProgram = slot->edrProgram;
    } else {
        if (!device->createContext()) {
            PulseLog::log(std::string("glow: could not set up OpenGL") + kFallbackSuffix);
            return nullptr;
        }
        // Here and in linkProgram a returned text is the error; an empty optional means success.
        if (auto error = device->compileShaders(shaderSource())) {
            PulseLog::log("glow: shader compile failed (" + *error + ")" + kFallbackSuffix);
            return nullptr;
        }
        // These names have to match the functions in the shader source; renaming one there without
        // changing it here makes every glow unavailable.
        if (!device->hasFunction("causticVertex") || !device->hasFunction("causticFragment")) {
            PulseLog::log(std::string("glow: shader functions missing") + kFallbackSuffix);
            return nullptr;
        }
        if (auto error = device->linkProgram(formatRGBA8)) {
            PulseLog::log("glow: shader program link failed (" + *error + ")" + kFallbackSuffix);
            return nullptr;
        }
        // Written only after every step has succeeded, so a failed setup is never cached and the
        // next glow tries again. Only the standard program exists at this point.
        slot = CompiledProgramCache{device->contextID(), device, std::nullopt};
        env->device = device;
    }

    const Environment e = environmentOf(services);
    // The pixel format doubles as the handle of its program: linkProgram takes it, and
    // RenderItem::program later passes the same number to the draw calls.
    env->sdrProgram = formatRGBA8;
    env->sharingType = OverlayEtiquette::isShareVisible(e);
    env->reduceMotion = services.desktop ? OverlayEtiquette::prefersReducedMotion(e, *services.desktop)
                                         : OverlayEtiquette::prefersReducedMotion(false, e);
    env->lowPowerMode = services.lowPower ? OverlayEtiquette::isLowPowerNow(e, *services.lowPower)
                                          : OverlayEtiquette::isLowPower(false, e);
    // The uniform block has room for 8 colours, so a list of 12 is counted as 8; palette()
    // likewise takes the first 8.
    env->colorCount = static_cast<std::int32_t>(std::min<std::size_t>(colors.size(), 8));
    env->motionStyle = options.motionStyle;
    env->lightMode = services.desktop ? OverlayEtiquette::prefersLightAppearance(e, *services.desktop)
                                      : OverlayEtiquette::prefersLightAppearance(e, [] { return false; });
    env->hapticsEnabled = TrackpadHaptics::hapticsOverride(options.hapticsEnabled, e);
    env->agent = options.agent;
    env->services = services;
    // Made from env->device, which may be the cached one, so that windows and programs belong to
    // the same device. Without a factory makeOverlayItem yields no items.
    env->windows = services.makeWindowFactory ? services.makeWindowFactory(env->device) : nullptr;
    return env;
}

// Links the extended-range program the first time a display wants it. It has to run before
// makeOverlayItem, which picks the program of an item when the item is made. A failure leaves
// edrProgram empty, so items stay on the standard program and a later call tries again.
void ensureEDRProgram(RenderEnvironment& env, bool wanted) {
    if (!wanted || env.edrProgram || !env.device) return;
    auto& slot = cacheSlot();
    // Another environment may have linked it on this context already; then only the handle is
    // copied.
    if (slot && slot->contextID == env.device->contextID() && slot->edrProgram) {
        env.edrProgram = slot->edrProgram;
        return;
    }
    if (auto error = env.device->linkProgram(formatRGBA16F)) {
        PulseLog::log("glow: extended-range pipeline unavailable (" + *error + "); staying SDR");
        return;
    }
    env.edrProgram = formatRGBA16F;
    // Shared through the slot only while it still describes this context; otherwise the program
    // stays known to this environment alone.
    if (slot && slot->contextID == env.device->contextID()) slot->edrProgram = formatRGBA16F;
}

// The target is resolved over all screens and the result filtered afterwards, so a chosen screen
// too small to draw on is dropped rather than replaced by another.
std::vector<std::pair<ScreenDescription, DisplayProfile>> targetScreenProfiles(const RenderEnvironment& env,
                                                                               DisplayTarget display) {
    std::vector<std::pair<ScreenDescription, DisplayProfile>> out;
    const RenderServices& s = env.services;
    if (!s.screens) return out;
    const auto chosen = screensForTarget(s.screens->screens(), display, s.screens->mainScreen(), pointerOf(s));
    for (const auto& screen : chosen)
        if (isDrawable(screen.frame)) out.emplace_back(screen, profileOf(s, screen));
    return out;
}

// Makes one overlay per drawable screen, each covering its whole screen, so the halo can follow
// the window from one screen to the next without new windows. A given window saves the search.
std::vector<RenderItem> makeWindowItem(RenderEnvironment& env,
                                       const std::optional<WindowLocator::TrackedWindow>& given) {
    const RenderServices& s = env.services;
    std::optional<WindowLocator::TrackedWindow> window = given;
    if (!window) window = locateAgentWindow(env);
    // Written as a negated "greater than" so that a NaN size is turned away along with the tiny
    // ones.
    if (!window || !(window->frameAppKit.width() > 1 && window->frameAppKit.height() > 1)) {
        PulseLog::debug("glow: no ancestor window to lock onto");
        return {};
    }
    const auto screens = drawableScreens(s);
    if (screens.empty()) {
        PulseLog::log(std::string("glow: no screens for the window halo") + kFallbackSuffix);
        return {};
    }
    // All profiles are gathered before the first window is made: one extended-range screen is
    // enough to need the second program, and it must be linked by then.
    std::vector<DisplayProfile> profiles;
    bool wantEDR = false;
    for (const auto& screen : screens) {
        profiles.push_back(profileOf(s, screen));
        wantEDR = wantEDR || profiles.back().edrHeadroom > 1;
    }
    ensureEDRProgram(env, wantEDR);

    std::vector<RenderItem> items;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const DisplayProfile& profile = profiles[i];
        // Passing the window's id as stackAbove ties the overlay's stacking to the tracked window.
        auto item = makeOverlayItem(env, "window", screens[i].frame, screens[i].frame, profile, 3, window->windowID);
        if (!item) continue;
        const double scale = profile.backingScaleFactor;
        // The shader wants pixels: at scale 2 the radius of 12 becomes 24.
        item->cornerRadiusPx = static_cast<float>(12.0 * scale);
        // Marks the item as a window halo and carries its scale: scale 2 is stored as −102, which
        // updateWindowItems turns back into 2.
        item->notchScale = AuraLayout::windowNotchScale(scale);
        const auto v = WindowSurfaceLayout::haloVector(window->frameAppKit, screens[i].frame, scale, 1.0f);
        item->notchVector = {v.x, v.y, v.z, v.w};
        items.push_back(std::move(*item));
    }
    return items;
}

// Starts a ribbon on one screen at the given point. Tip and tail begin at the same place;
// updatePointerItems pulls them apart as the pointer moves.
std::optional<RenderItem> makePointerItem(RenderEnvironment& env, const ScreenDescription& screen, QPointF point) {
    const DisplayProfile profile = profileOf(env.services, screen);
    ensureEDRProgram(env, profile.edrHeadroom > 1);
    auto item = makeOverlayItem(env, "pointer", screen.frame, screen.frame, profile, 25);
    if (!item) return std::nullopt;
    const double raw = profile.backingScaleFactor;
    // A scale that is not finite or is below 1 counts as 1 for the geometry.
    const double s = std::isfinite(raw) ? std::max(raw, 1.0) : 1.0;
    const QRectF& f = screen.frame;
    // Offsets from the screen's centre, in pixels. On a 1920 by 1080 screen at the origin with
    // scale 2, the point (1060, 640) lies 100 from the centre (960, 540) each way and gives (200,
    // 200).
    const float dx = static_cast<float>(s * (point.x() - midX(f))), dy = static_cast<float>(s * (point.y() - midY(f)));
    item->notchVector = {dx, dy, dx, dy};
    // The minus sign marks a pointer ribbon; scale 2 is stored as −2.
    item->notchScale = static_cast<float>(-raw);
    item->cornerRadiusPx = 0;
    // A trail of count 0 would draw nothing, so the item gets one built from a history that starts
    // at the point.
    item->pointerTrail = pointerTrailBuffer(PointerPathHistory(point), screen.frame);
    return item;
}

// Chooses among the drawable screens only. A window target is read as the cursor's screen, since
// the ribbon belongs where the pointer is.
std::vector<RenderItem> makePointerItems(RenderEnvironment& env, DisplayTarget display) {
    const RenderServices& s = env.services;
    const QPointF pointer = pointerOf(s);
    const auto screens = drawableScreens(s);
    const DisplayTarget target = display == DisplayTarget::window ? DisplayTarget::cursor : display;
    const auto chosen = screensForTarget(screens, target, s.screens ? s.screens->mainScreen() : std::nullopt, pointer);
    if (chosen.empty()) {
        PulseLog::log(std::string("glow: no screens for the pointer halo") + kFallbackSuffix);
        return {};
    }
    std::vector<RenderItem> items;
    for (const auto& screen : chosen)
        if (auto item = makePointerItem(env, screen, pointer)) items.push_back(std::move(*item));
    return items;
}

// Makes an edge or notch item; other surfaces have makers of their own and give nothing here.
std::optional<RenderItem> makeBezelNotchItem(RenderEnvironment& env, AuraSurface surface,
                                             const ScreenDescription& screen, const DisplayProfile& profile) {
    if (surface == AuraSurface::bezel) {
        auto item = makeOverlayItem(env, "bezel", screen.frame, screen.frame, profile, 25);
        if (!item) return std::nullopt;
        item->cornerRadiusPx = profile.cornerRadiusPx;
        item->notchVector = profile.notch.shaderVector();
        // Exactly 0 is what tells the shader and uniformMode that this is the edge wash, so the
        // scale is not sent for it.
        item->notchScale = 0;
        return item;
    }
    if (surface == AuraSurface::notch) {
        // The notch glow gets a window of its own layout's size instead of the full screen.
        // Resolution, corner radius and notch vector must then come from the layout's adjusted
        // profile, not from the screen's. Without a layout there is no item.
        const auto layout = NotchSurfaceLayout::make(profile, screen.frame, NotchSurfaceLayout::defaultMargin);
        if (!layout) return std::nullopt;
        auto item = makeOverlayItem(env, "notch", layout->frame, screen.frame, layout->profile, 25);
        if (!item) return std::nullopt;
        item->cornerRadiusPx = layout->profile.cornerRadiusPx;
        item->notchVector = layout->profile.notch.shaderVector();
        item->notchScale = static_cast<float>(layout->profile.backingScaleFactor);
        return item;
    }
    return std::nullopt;
}

namespace {

// Logs the items in verbose mode and hands the list on unchanged, so it can wrap a return value.
std::vector<RenderItem> describedItems(const RenderEnvironment& env, std::vector<RenderItem> items) {
    if (PulseLog::isVerbose() && !items.empty()) {
        std::string line = "overlay[" + env.agent + "]: ";
        for (std::size_t i = 0; i < items.size(); ++i) line += (i ? ", " : "") + items[i].debugDescription();
        PulseLog::debug(line);
    }
    return items;
}

// The window halo's and the pointer ribbon's items, in that order.
std::vector<RenderItem> windowAndPointerItems(RenderEnvironment& env, DisplayTarget display,
                                              const SurfaceList& surfaces,
                                              const std::optional<WindowLocator::TrackedWindow>& window) {
    auto contains = [&](AuraSurface s) { return std::find(surfaces.begin(), surfaces.end(), s) != surfaces.end(); };
    std::vector<RenderItem> items;
    if (contains(AuraSurface::window)) items = makeWindowItem(env, window);
    if (contains(AuraSurface::pointer)) {
        auto p = makePointerItems(env, display);
        std::move(p.begin(), p.end(), std::back_inserter(items));
    }
    return items;
}

} // namespace

// Adds the window halo and the ribbon to a glow already showing. Unlike makeItems it has no
// fallback: when neither can be made the list is empty.
std::vector<RenderItem> makeLaterItems(RenderEnvironment& env, DisplayTarget display, const SurfaceList& surfaces,
                                       const std::optional<WindowLocator::TrackedWindow>& window) {
    return describedItems(env, windowAndPointerItems(env, display, surfaces, window));
}

// Makes every item of a glow. The order of creation differs from the order of the list: edge and
// notch windows are made first but end up after the halo and the ribbon.
std::vector<RenderItem> makeItems(RenderEnvironment& env, DisplayTarget display, AuraShape shape,
                                  const std::optional<SurfaceList>& surfaces,
                                  const std::optional<WindowLocator::TrackedWindow>& window) {
    SurfaceList resolved = resolveSurfaces(surfaces, display, shape);
    std::vector<RenderItem> items;
    auto contains = [&](AuraSurface s) { return std::find(resolved.begin(), resolved.end(), s) != resolved.end(); };
    auto finish = [&]() { return describedItems(env, std::move(items)); };

    // Only a list of exactly this one surface takes the fallback. With other surfaces beside it, a
    // window that is not found just leaves out the halo.
    if (resolved == SurfaceList{AuraSurface::window}) {
        items = makeWindowItem(env, window);
        if (!items.empty()) return finish();
        // A window-only glow whose window cannot be found or shown falls back to the screen edge.
        resolved = {AuraSurface::bezel};
    }
    // The screen edge's windows are made (and so mapped) first: the edge lights without waiting for the window
    // halo or the pointer ribbon. The list keeps its order.
    std::vector<RenderItem> edges;
    const auto profiles = targetScreenProfiles(env, display);
    if (contains(AuraSurface::bezel) || contains(AuraSurface::notch)) {
        bool wantEDR = false;
        for (const auto& [screen, profile] : profiles) wantEDR = wantEDR || profile.edrHeadroom > 1;
        // Linked once for all the target screens, ahead of the loop that makes their windows.
        ensureEDRProgram(env, wantEDR);
    }
    for (const auto& [screen, profile] : profiles)
        for (AuraSurface surface : shaderSurfaces(resolved, profile.notch.isPresent()))
            if (auto item = makeBezelNotchItem(env, surface, screen, profile)) edges.push_back(std::move(*item));
    // After the fallback to the edge this adds nothing, because the resolved list then holds the
    // bezel alone.
    items = windowAndPointerItems(env, display, resolved, window);
    std::move(edges.begin(), edges.end(), std::back_inserter(items));
    return finish();
}

// Each window turns fully transparent before it closes. Items without a window are passed over.
void closeItems(const std::vector<RenderItem>& items) {
    for (const auto& item : items) {
        if (!item.window) continue;
        item.window->setAlpha(0);
        item.window->close();
    }
}

// Fills all 8 slots by repeating the colours in turn: with 3 colours slot 3 holds the first again
// and slot 7 the second (7 % 3 = 1). An empty list gives opaque white.
Palette palette(const std::vector<RGB>& colors) {
    Palette out;
    if (colors.empty()) {
        out.fill(Float4{1, 1, 1, 1});
        return out;
    }
    for (std::size_t k = 0; k < out.size(); ++k) {
        const RGB& c = colors[k % colors.size()];
        out[k] = {static_cast<float>(c.r()), static_cast<float>(c.g()), static_cast<float>(c.b()), 1.0f};
    }
    return out;
}

// The fixed greens of the greenlight look. A text that fails to parse is replaced by a plain
// green, so every slot holds a colour.
Palette greenlightPalette() {
    static const char* hex[8] = {"#30D158", "#86EFAC", "#4ADE80", "#BBF7D0",
                                 "#5AF57A", "#A7F3B8", "#34E865", "#DCFCE7"};
    Palette out;
    for (std::size_t k = 0; k < out.size(); ++k) {
        if (auto c = RGB::fromHex(hex[k]))
            out[k] = {static_cast<float>(c->r()), static_cast<float>(c->g()), static_cast<float>(c->b()), 1.0f};
        else
            out[k] = {0.13f, 0.77f, 0.37f, 1.0f};
    }
    return out;
}

// Blends slot by slot from a to b, with t held to 0…1. For 0.2 and 0.6 at t = 0.25 the result is
// 0.3.
Palette mixPalettes(const Palette& a, const Palette& b, float t) {
    // NaN is settled first and counts as finished (1); it would pass both comparisons and spread
    // into every colour.
    if (std::isnan(t) || t >= 1) t = 1;
    if (t <= 0) return a;
    Palette out;
    for (std::size_t k = 0; k < out.size(); ++k)
        for (std::size_t c = 0; c < 4; ++c) out[k][c] = a[k][c] + (b[k][c] - a[k][c]) * t;
    return out;
}

// Packs one frame's values into the fixed block. It changes nothing, so the drawn and the deferred
// frame can both use it.
AuraLayout::Uniforms frameUniforms(const RenderItem& item, const FrameContext& context, double now,
                                   const Palette& colors, QSizeF drawableSizePx, float greenlightTime) {
    AuraLayout::Uniforms u;
    u.resolution[0] = static_cast<float>(drawableSizePx.width());
    u.resolution[1] = static_cast<float>(drawableSizePx.height());
    // Subtracted as doubles and narrowed afterwards: a float of the raw clock could be too coarse
    // for smooth motion.
    u.time = static_cast<float>(now - context.startTime);
    u.duration = context.shaderDuration;
    u.colorCount = item.colorCount;
    u.reduceMotion = context.reduceMotion ? 1 : 0;
    // For a window halo this field also carries the fade: at visibility 0.5 it is −1.5 on an
    // extended-range surface and −0.5 on a standard one. The other kinds send their plain
    // headroom.
    u.edrHeadroom =
        item.isWindow() ? AuraLayout::windowHaloHeadroomCode(item.visibility, item.edrHeadroom) : item.edrHeadroom;
    u.cornerRadius = item.cornerRadiusPx;
    u.notchRect = item.notchVector;
    // A greenlight time of 0 or more means the finish is running and overrides the glow's own
    // style; a negative one leaves that style in place.
    u.motionStyle = greenlightTime >= 0 ? rawValue(AuraMotionStyle::greenlight) : rawValue(context.motionStyle);
    u.lightMode = context.lightMode ? 1 : 0;
    u.greenlightTime = greenlightTime;
    u.notchScale = item.notchScale;
    u.colors = colors;
    return u;
}

// Draws an item now, or leaves its frame with the device when the window is not exposed yet. False
// on the second path means that nothing was drawn in this call; otherwise the result is
// drawFrame's.
bool drawItem(RenderItem& item, const FrameContext& context, double now, float morph, double opacity,
              float greenlightTime, const std::function<void()>& onDeferredPresent) {
    OverlayWindow* window = item.window.get();
    if (!window || window->isClosed() || !context.device || !window->isExposed()) {
        // A fade-out has to reach a window that cannot be drawn as well, so zero opacity is
        // applied at once. Other values go along with the deferred frame.
        if (window && opacity == 0) window->setAlpha(0);
        // A window that is open but unexposed gets its frame deferred, complete with opacity and
        // callback. A closed window or a missing device ends the attempt here.
        if (window && !window->isClosed() && context.device) {
            const Palette colors = context.palette ? context.palette(morph) : palette({});
            const auto uniforms = frameUniforms(item, context, now, colors, window->drawableSizePx(), greenlightTime);
            context.device->deferFrame(*window, item.program, uniforms, item.pointerTrail, opacity, onDeferredPresent);
        }
        return false;
    }
    window->setAlpha(opacity);
    const Palette colors = context.palette ? context.palette(morph) : palette({});
    const auto uniforms = frameUniforms(item, context, now, colors, window->drawableSizePx(), greenlightTime);
    return context.device->drawFrame(*window, item.program, uniforms, item.pointerTrail);
}

// The highest rate among the items, so that the fastest display is not held back: 60 and 144 give
// 144. An empty list gives the fallback.
std::int64_t maxFramesPerSecond(const std::vector<RenderItem>& items, std::int64_t fallback) {
    if (items.empty()) return fallback;
    std::int64_t m = items.front().maxFramesPerSecond;
    for (const auto& item : items) m = std::max(m, item.maxFramesPerSecond);
    return m;
}

// Moves the ribbon to the screen the pointer has entered. It expects a list that already holds a
// ribbon; an empty result then means nothing changed. The items returned are out of the list but
// their windows are still open, so the caller has to close them.
std::vector<RenderItem> retargetPointerItems(RenderEnvironment& env, std::vector<RenderItem>& items, bool* capChanged) {
    if (capChanged) *capChanged = false;
    const RenderServices& s = env.services;
    const QPointF p = pointerOf(s);
    if (!isFinitePoint(p)) return {};
    // Half a point of slack on each side, so a pointer resting right on a screen's border still
    // counts as inside: a width of 0…1920 reaches from −0.5 to 1920.5.
    auto grown = [](const QRectF& f) { return f.adjusted(-0.5, -0.5, 0.5, 0.5); };
    for (const auto& item : items)
        if (item.isPointer() && frameContainsPoint(grown(item.screenFrame), p)) return {};
    std::optional<ScreenDescription> target;
    if (s.screens)
        for (const auto& screen : s.screens->screens())
            if (isDrawable(screen.frame) && frameContainsPoint(grown(screen.frame), p)) {
                target = screen;
                break;
            }
    if (!target) return {};
    // The new item is made before the old ones are touched, so a failure leaves the present ribbon
    // in place.
    auto fresh = makePointerItem(env, *target, p);
    if (!fresh) return {};
    const std::int64_t before = maxFramesPerSecond(items, 60);
    std::vector<RenderItem> removed, kept;
    // Every ribbon goes and a single new one is appended at the end. Positions in the list can
    // shift, so anything remembered by index, as FrameGate does, no longer matches.
    for (auto& item : items) (item.isPointer() ? removed : kept).push_back(std::move(item));
    kept.push_back(std::move(*fresh));
    items = std::move(kept);
    // Tells the caller that the loop's rate needs setting again, as when the ribbon moves from a
    // 60 Hz screen to a 120 Hz one.
    if (capChanged) *capChanged = maxFramesPerSecond(items, 60) != before;
    return removed;
}

} // namespace GlBorderAura

namespace AuraLayout {

// Advances the one shared pointer history and then writes it into each ribbon relative to that
// ribbon's own screen. Call it once per frame: every call uses up the time since the last.
void updatePointerItems(std::vector<GlBorderAura::RenderItem>& items, bool reduceMotion, double now,
                        PointerTracker& tracker, const RenderServices& services) {
    const QPointF p = GlBorderAura::pointerOf(services);
    const double dt = GlBorderAura::stepTime(tracker.lastTrailTime, now);
    // The first call starts the history at the pointer, so no streak is drawn from a default
    // position.
    if (!tracker.started) {
        tracker.history.reset(p);
        tracker.started = true;
    }
    // With reduced motion the history restarts at the pointer on every frame, so no tail builds up
    // behind it.
    if (reduceMotion)
        tracker.history.reset(p);
    else
        tracker.history.update(p, dt);

    const QPointF tip = tracker.history.smoothedCursor;
    const QPointF tail = tracker.history.oldestActivePoint();
    for (auto& item : items) {
        if (!item.isPointer()) continue;
        // Recovers the scale from the negated field: −2 gives 2, and anything below 1 is raised to
        // 1.
        const float s = std::max(-item.notchScale, 1.0f);
        const double cx = midX(item.screenFrame), cy = midY(item.screenFrame);
        item.notchVector = {s * static_cast<float>(tip.x() - cx), s * static_cast<float>(tip.y() - cy),
                            s * static_cast<float>(tail.x() - cx), s * static_cast<float>(tail.y() - cy)};
        item.cornerRadiusPx = 0;
        item.pointerTrail = pointerTrailBuffer(tracker.history, item.screenFrame);
    }
}

// Samples the tracked window once, smooths it, and gives all halos the same frame and visibility,
// so a window lying across two screens looks continuous. Without a halo in the list the tracker is
// left untouched.
void updateWindowItems(std::vector<GlBorderAura::RenderItem>& items, double now, WindowTracker& tracker,
                       const RenderServices& services) {
    const bool any = std::any_of(items.begin(), items.end(), [](const auto& i) { return i.isWindow(); });
    if (!any) return;
    const double dt = GlBorderAura::stepTime(tracker.lastSampleTime, now);
    std::optional<QRectF> sample;
    if (services.windowServer && services.processes)
        sample =
            WindowLocator::currentFrame(WindowSystem{*services.windowServer, *services.processes}, tracker.windowID);
    // The smoother is updated even when the sample is empty, because it is what decides the frame
    // and visibility to show while the window cannot be found.
    const std::optional<QRectF> frame = tracker.smoother.update(sample, dt);
    const float visibility = tracker.smoother.visibility;
    for (auto& item : items) {
        if (!item.isWindow()) continue;
        if (!frame || !WindowSurfaceLayout::isOnScreen(*frame, item.screenFrame, WindowSurfaceLayout::haloMargin)) {
            // A zero vector stands for no window on this screen. The overlay itself stays open,
            // ready for the window to come over.
            item.notchVector = {0, 0, 0, 0};
        } else {
            // The scale is read back from notchScale, −102 giving 2, so the item needs no second
            // field for it.
            const auto v = WindowSurfaceLayout::haloVector(*frame, item.screenFrame,
                                                           windowBackingScale(item.notchScale), visibility);
            item.notchVector = {v.x, v.y, v.z, v.w};
        }
        // Set for halos off their screen too; frameUniforms turns it into the fade code.
        item.visibility = visibility;
    }
}

} // namespace AuraLayout
} // namespace vo
