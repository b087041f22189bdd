/*
 * Plays one glow and blocks the caller until it is over. The call is moved to the GUI thread,
 * where the options are checked, the agent's window is located and the GPU path is tried; if that
 * shows no frame, a fallback renderer plays the same glow. GpuLoop runs the GPU path in a nested
 * event loop, asking the timeline for each frame's state and drawing the items that changed. The
 * shared cancel flag is reset once at the start, so both paths obey the same cancel.
 */
#include "engine/oneshot/OneShotGlow.h"

#include "engine/PulseLog.h"
#include "engine/TrackpadHaptics.h"
#include "engine/oneshot/OneShotFrameState.h"
#include "engine/playback/PlaybackSession.h"
#include "engine/render/FrameGate.h"
#include "engine/render/GlowTiming.h"
#include "engine/render/aurora/AuroraRenderer.h"
#include "platform/MediaClock.h"
#include "platform/SystemState.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace vo {

using namespace GlBorderAura;

OneShotGlow::OneShotGlow() = default;
OneShotGlow::OneShotGlow(Dependencies dependencies) : deps_(std::move(dependencies)) {}

bool OneShotGlow::play(const ScreenEdgeGlowActuator::Options& options) const {
    QCoreApplication* app = QCoreApplication::instance();
    // The cast also gives null when there is no application at all, so both cases end here.
    if (!qobject_cast<QGuiApplication*>(app)) {
        PulseLog::log("aura: no GUI application; skipping");
        return false;
    }
    // A blocking queued call to the current thread would deadlock, so the GUI thread runs the glow
    // directly. From another thread, the GUI thread's event loop must be running, or this waits.
    if (QThread::currentThread() == app->thread()) return runOnGuiThread(options);
    bool result = false;
    // Capturing result by reference is sound because the call returns only after the lambda has
    // run.
    QMetaObject::invokeMethod(
        app, [this, copy = options, &result] { result = runOnGuiThread(copy); }, Qt::BlockingQueuedConnection);
    return result;
}

bool OneShotGlow::runOnGuiThread(ScreenEdgeGlowActuator::Options options) const {
    // A cancel aimed at an earlier glow must not end this one.
    deps_.flag->reset();
    const RenderServices services = deps_.services();
    if (!services.screens || services.screens->screens().empty() || !services.screens->mainScreen()) {
        PulseLog::debug("aura: no screens; skipping");
        return false;
    }
    const std::vector<RGB> colors = ScreenEdgeGlowActuator::parseColors(options);
    if (colors.empty()) {
        PulseLog::log("aura: invalid colour '" + options.colorHex + "'; skipping");
        return false;
    }
    const Environment environment = services.environment ? services.environment() : processEnvironment();
    const auto window = locateWindow(services, environment, options);
    // Without the agent's window the glow goes to the screen under the pointer.
    if (options.display == DisplayTarget::window && !window) options.display = DisplayTarget::cursor;
    if (TrackpadHaptics::hapticsOverride(options.hapticsEnabled, environment))
        TrackpadHaptics::play(hapticCueFromEvent(options.agent), true);

    const auto force = environment.find("VIVAD_OZUV_FORCE_AURORA");
    // Only the exact value "1" skips the GPU path.
    const bool forceFallback = force != environment.end() && force->second == "1";
    // False also means that the loop ran but no frame was presented, so the glow is then played
    // again from its start by the fallback.
    if (!forceFallback && runGpu(colors, options, window)) return true;
    if (deps_.fallback) return deps_.fallback(colors, options, window);
    const MediaClock& clock = deps_.clock ? *deps_.clock : MonotonicClock::shared();
    return AuroraRenderer::run(colors, options, window, services, *deps_.flag, clock);
}

// Finds the window to glow around, or none when no surface asks for one, the needed services are
// absent, or the window found is the program's own. The caller then turns a window display into a
// cursor display.
std::optional<WindowLocator::TrackedWindow> OneShotGlow::locateWindow(const RenderServices& services,
                                                                      const Environment& environment,
                                                                      const ScreenEdgeGlowActuator::Options& options) {
    const SurfaceList surfaces = options.resolvedSurfaces();
    if (std::find(surfaces.begin(), surfaces.end(), AuraSurface::window) == surfaces.end()) return std::nullopt;
    if (!services.windowServer || !services.processes) return std::nullopt;
    RenderEnvironment probe;
    probe.services = services;
    std::optional<WindowLocator::TrackedWindow> found;
    // An explicit window is preferred, with the frontmost one as substitute; without it, the
    // agent's window is searched for.
    if (options.targetWindowID) {
        const WindowSystem system{*services.windowServer, *services.processes};
        WindowLocator::LocateInputs inputs;
        inputs.preferredWindowID = options.targetWindowID;
        inputs.fallbackToFrontmost = true;
        found = WindowLocator::locate(system, environment, inputs);
    } else {
        found = locateAgentWindow(probe);
    }
    if (found && isOwnWindow(probe, *found)) return std::nullopt;
    return found;
}

namespace {

// Drives the items of one GPU glow on a frame timer until its timeline says it is over.
class GpuLoop {
public:
    // The initialisers depend on member order: the interval reads items_ and env_, and the gate
    // reads the interval. An interval of 16 ms gives the gate a pace of 62.5 frames per second.
    GpuLoop(std::shared_ptr<RenderEnvironment> environment, std::vector<RenderItem> items, OneShotTimeline timeline,
            std::vector<RGB> colors, const ScreenEdgeGlowActuator::Options& options,
            std::optional<WindowLocator::TrackedWindow> window, CancelFlag& flag, const MediaClock& clock,
            std::function<void()> framePresented)
        : env_(std::move(environment)), items_(std::move(items)), timeline_(timeline), options_(options),
          window_(std::move(window)), flag_(flag), clock_(clock), framePresented_(std::move(framePresented)),
          intervalMs_(GlowTiming::frameIntervalMs(GlBorderAura::maxFramesPerSecond(items_), env_->lowPowerMode)),
          gate_(AuraLayout::FramePace{1000.0 / intervalMs_, PlaybackSession::steadyAfterSeconds,
                                      static_cast<double>(PlaybackSession::steadyFramesPerSecond)}) {
        const Palette base = palette(colors);
        const Palette green = greenlightPalette();
        paletteAt_ = [base, green](float morph) { return mixPalettes(base, green, morph); };
        const SurfaceList surfaces = options.resolvedSurfaces();
        trackPointer_ = std::find(surfaces.begin(), surfaces.end(), AuraSurface::pointer) != surfaces.end();
        // A window ID of 0 cannot be followed, so its items stay where they were made.
        if (window_ && window_->windowID != 0) windowTracker_.emplace(window_->windowID);
    }

    // Covers a loop destroyed before run() finished; after a full run the list is already empty.
    ~GpuLoop() { closeItems(items_); }

    // Blocks in a nested event loop until the glow is over; answers how many item frames reached the screen.
    std::int64_t run() {
        QEventLoop loop;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        // The timer keeps running while the picture stands still: each tick reads the flag (so an ending starts
        // within one frame) and the pointer and window, and draws only the items whose picture would change.
        timer.setInterval(intervalMs_);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            if (renderAll()) loop.quit();
        });
        std::vector<QMetaObject::Connection> screenWatch;
        if (options_.hold) {
            auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
            // The handler only sets a mark, so items are replaced at the next tick and not while a
            // screen signal is being delivered. Several changes between two ticks cost one
            // rebuild.
            const auto mark = [this] { needsRebuild_ = true; };
            screenWatch.push_back(QObject::connect(app, &QGuiApplication::screenAdded, &loop, mark));
            screenWatch.push_back(QObject::connect(app, &QGuiApplication::screenRemoved, &loop, mark));
        }
        // The first frame is drawn before the timer starts. If it already ends the glow, the event
        // loop must not be entered, since a quit before exec has no effect.
        if (!renderAll()) {
            timer.start();
            loop.exec();
        }
        for (const auto& connection : screenWatch) QObject::disconnect(connection);
        closeItems(items_);
        items_.clear();
        return presented_;
    }

private:
    // One frame of every item; true when the glow is over.
    bool renderAll() {
        const double now = clock_.now();
        const bool reduceMotion = env_->reduceMotion;
        if (trackPointer_) AuraLayout::updatePointerItems(items_, reduceMotion, now, pointerTracker_, env_->services);
        if (windowTracker_) AuraLayout::updateWindowItems(items_, now, *windowTracker_, env_->services);
        // Must come before drawing, because the rebuild closes the items that the loop below would
        // use.
        rebuildIfNeeded(now);
        // Asked once per tick, so every item shows the same stage of the ending.
        const OneShotTimeline::Frame frame = timeline_.frame(now, flag_.value());
        // The greenlight time is 0 or more only in an approved ending; the mark limits the tap to
        // one for the whole glow.
        if (frame.greenlightTime >= 0 && !greenlightTapped_) {
            greenlightTapped_ = true;
            if (env_->hapticsEnabled) TrackpadHaptics::perform(HapticCue::greenlight);
        }
        const FrameContext context{env_->device, timeline_.startTime(), timeline_.shaderDuration(),
                                   reduceMotion, env_->lightMode,       env_->motionStyle,
                                   paletteAt_};
        const Palette colors = paletteAt_(frame.morph);
        for (std::size_t i = 0; i < items_.size(); ++i) {
            RenderItem& item = items_[i];
            const QSizeF size = item.window ? item.window->drawableSizePx() : QSizeF();
            const auto uniforms = frameUniforms(item, context, now, colors, size, frame.greenlightTime);
            // An item whose picture matches what the gate last recorded is skipped, which keeps a
            // still glow cheap.
            if (!gate_.needsFrame(i, uniforms, item.pointerTrail, frame.opacity, now)) continue;
            if (drawItem(item, context, now, frame.morph, frame.opacity, frame.greenlightTime,
                         [this] { countPresented(); })) {
                // Recorded only after a successful draw, so a failed one is not taken for the
                // picture on screen.
                gate_.presented(i, uniforms, item.pointerTrail, frame.opacity, now);
                countPresented();
            }
        }
        // Returned after drawing, so the items are also offered the last frame, where a fade has
        // reached opacity 0.
        return frame.finished;
    }

    void countPresented() {
        ++presented_;
        if (framePresented_) framePresented_();
    }

    void rebuildIfNeeded(double now) {
        if (!needsRebuild_) return;
        needsRebuild_ = false;
        // The gate remembers frames by item index, and after a rebuild an index may belong to a
        // different item.
        gate_.reset();
        closeItems(items_);
        items_ = makeItems(*env_, options_.display, options_.shape, options_.surfaces, window_);
        // The items were made from the window as first located, so they are moved to its present
        // place before drawing.
        if (windowTracker_) AuraLayout::updateWindowItems(items_, now, *windowTracker_, env_->services);
    }

    std::shared_ptr<RenderEnvironment> env_;
    std::vector<RenderItem> items_;
    OneShotTimeline timeline_;
    ScreenEdgeGlowActuator::Options options_;
    std::optional<WindowLocator::TrackedWindow> window_;
    // The flag and the clock are borrowed and must outlive the loop.
    CancelFlag& flag_;
    const MediaClock& clock_;
    std::function<void()> framePresented_;
    int intervalMs_;
    FrameGate gate_;
    std::function<Palette(float)> paletteAt_;
    bool trackPointer_ = false;
    std::optional<WindowTracker> windowTracker_;
    PointerTracker pointerTracker_;
    bool needsRebuild_ = false;
    bool greenlightTapped_ = false;
    std::int64_t presented_ = 0;
};

} // namespace

bool OneShotGlow::runGpu(const std::vector<RGB>& colors, const ScreenEdgeGlowActuator::Options& options,
                         const std::optional<WindowLocator::TrackedWindow>& window) const {
    if (colors.empty()) return false;
    const auto environment = makeEnvironment(colors, options, deps_.services());
    if (!environment) return false;
    auto items = makeItems(*environment, options.display, options.shape, options.surfaces, window);
    if (items.empty()) {
        PulseLog::log("gl: no drawable screens; falling back to aurora");
        return false;
    }
    const MediaClock& clock = deps_.clock ? *deps_.clock : MonotonicClock::shared();
    // Read after the environment and items are ready, so set-up time does not shorten the glow.
    const double start = clock.now();
    GpuLoop loop(environment, std::move(items), OneShotTimeline(start, options.durationMs, options.hold), colors,
                 options, window, *deps_.flag, clock, deps_.framePresented);
    return loop.run() > 0;
}

} // namespace vo
