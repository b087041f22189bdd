#include "engine/render/AuraGlowRenderer.h"

#include "engine/PulseLog.h"
#include "engine/playback/PlaybackSession.h"
#include "engine/render/FrameGate.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace vo {
namespace {

using namespace GlBorderAura;

// Makes the overlays of the surfaces that light after the screen edge (pointer ribbon, window halo).
using LaterItems = std::function<std::vector<RenderItem>()>;

class AuraGlowOverlays final : public GlowOverlays {
public:
    // Once the glow has lasted this long without its screen edge lighting (its window is still not shown), the
    // other surfaces' overlays are made anyway.
    static constexpr double laterItemsAtTheLatestSeconds = 0.25;

    AuraGlowOverlays(std::shared_ptr<RenderEnvironment> env, std::vector<RenderItem> items, Palette palette,
                     DisplayTarget display, bool tracksPointer, std::shared_ptr<PointerTracker> pointerTracker,
                     std::shared_ptr<WindowTracker> windowTracker, LaterItems laterItems)
        : env_(std::move(env)), items_(std::move(items)), palette_(palette), display_(display),
          tracksPointer_(tracksPointer), pointerTracker_(std::move(pointerTracker)),
          windowTracker_(std::move(windowTracker)),
          laterItems_(std::move(laterItems)), pace_{refreshRate(items_), PlaybackSession::steadyAfterSeconds,
                                                    static_cast<double>(PlaybackSession::steadyFramesPerSecond)},
          gate_(pace_) {}
    ~AuraGlowOverlays() override { close(); }

    bool isEmpty() const override { return items_.empty(); }

    int maxFramesPerSecond() const override {
        return items_.empty() ? 0 : static_cast<int>(GlBorderAura::maxFramesPerSecond(items_));
    }

    int64_t renderFrame(const GlowFrameValues& frame) override {
        std::vector<RenderItem> removed;
        pointerMoved_ = false;
        if (tracksPointer_) {
            // Before its overlays exist the ribbon has nothing to move (its path is followed all the same).
            if (!frame.fading && !laterItems_ &&
                (display_ == DisplayTarget::cursor || display_ == DisplayTarget::window))
                removed = retargetPointerItems(*env_, items_);
            std::vector<std::pair<Float4, PointerTrailBuffer>> before;
            for (const auto& item : items_)
                if (item.isPointer()) before.emplace_back(item.notchVector, item.pointerTrail);
            AuraLayout::updatePointerItems(items_, frame.reducedMotion, frame.now, *pointerTracker_, env_->services);
            std::size_t k = 0;
            for (const auto& item : items_)
                if (item.isPointer() && k < before.size()) {
                    const auto& [vector, trail] = before[k++];
                    pointerMoved_ = pointerMoved_ || !(trail == item.pointerTrail) || vector != item.notchVector;
                }
            pointerMoved_ = pointerMoved_ || !removed.empty();
        }
        if (windowTracker_) AuraLayout::updateWindowItems(items_, frame.now, *windowTracker_, env_->services);
        last_ = frame;
        if (!removed.empty()) gate_.reset(); // the items were rebuilt
        const int64_t count = draw(frame);
        closeItems(removed);
        if (laterItems_ && (edgeLit_ || frame.now - frame.startTime >= laterItemsAtTheLatestSeconds)) addLaterItems();
        return count;
    }

    bool needsScreenRate() const override {
        // The window halo follows its window at every tick.
        return pointerMoved_ || laterItems_ || screenRateLook_ || items_.empty() ||
               std::any_of(items_.begin(), items_.end(), [](const RenderItem& item) { return item.isWindow(); });
    }

    void setOnDeferredPresent(std::function<void()> callback) override { onDeferredPresent_ = std::move(callback); }

    bool framePending() const override {
        return std::any_of(items_.begin(), items_.end(),
                           [](const RenderItem& item) { return item.window && item.window->hasPendingFrame(); });
    }

    // The window alpha is applied in the shader, so a new alpha needs a new frame: the last frame is drawn
    // again at that alpha (trackers untouched).
    void setAlpha(double alpha) override {
        for (auto& item : items_)
            if (item.window) item.window->setAlpha(alpha);
        if (!last_) return;
        GlowFrameValues again = *last_;
        again.opacity = alpha;
        draw(again);
    }

    void close() override {
        laterItems_ = nullptr;
        closeItems(items_);
        items_.clear();
    }

private:
    // The surfaces after the edge get their overlays now; they are drawn from the next frame on.
    void addLaterItems() {
        auto later = std::exchange(laterItems_, nullptr)();
        if (later.empty()) return;
        for (auto& item : later) item.window->setAlpha(0);
        // Drawn after the edge items either way; the gate counts items by their place in the list.
        std::move(later.begin(), later.end(), std::back_inserter(items_));
        gate_.reset();
    }

    int64_t draw(const GlowFrameValues& frame) {
        const Palette colors = palette_;
        FrameContext ctx{env_->device,
                         frame.startTime,
                         frame.shaderDuration,
                         frame.reducedMotion,
                         env_->lightMode,
                         env_->motionStyle,
                         [colors](float) { return colors; }};
        int64_t count = 0;
        screenRateLook_ = false;
        // A frame whose picture would not differ from the one on screen is not drawn: the screen edge drifts at
        // the steady rate once it has faded in, even while the pointer ribbon beside it follows the pointer at
        // every tick. The screen edge is drawn first, so that it never waits for the other surfaces.
        std::vector<std::size_t> order;
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t i = 0; i < items_.size(); ++i)
                if ((pass == 0) == !(items_[i].isPointer() || items_[i].isWindow())) order.push_back(i);
        if (env_->device) env_->device->beginFrames();
        for (const std::size_t i : order) {
            RenderItem& item = items_[i];
            const QSizeF size = item.window ? item.window->drawableSizePx() : QSizeF();
            const auto uniforms = frameUniforms(item, ctx, frame.now, colors, size, -1);
            screenRateLook_ = screenRateLook_ || AuraLayout::selfMotionRate(uniforms, pace_) > pace_.steadyRate;
            if (!gate_.needsFrame(i, uniforms, item.pointerTrail, frame.opacity, frame.now)) continue;
            if (drawItem(item, ctx, frame.now, 0, frame.opacity, -1, onDeferredPresent_)) {
                gate_.presented(i, uniforms, item.pointerTrail, frame.opacity, frame.now);
                ++count;
                if (uniforms.time > 0 && frame.opacity > 0) edgeLit_ = true;
            }
        }
        if (env_->device) env_->device->endFrames();
        return count;
    }

    // The playback session's timer rate for these items.
    static double refreshRate(const std::vector<RenderItem>& items) {
        const auto f = static_cast<double>(GlBorderAura::maxFramesPerSecond(items));
        return f > 60 ? std::min(f, 120.0) : 60.0;
    }

    std::shared_ptr<RenderEnvironment> env_;
    std::vector<RenderItem> items_;
    Palette palette_;
    DisplayTarget display_;
    bool tracksPointer_;
    // Owned by the glow's environment, so that overlays rebuilt after a screen change carry on the pointer's
    // trail and the halo's smoothing where the old ones left off.
    std::shared_ptr<PointerTracker> pointerTracker_;
    std::shared_ptr<WindowTracker> windowTracker_;
    std::optional<GlowFrameValues> last_;
    std::function<void()> onDeferredPresent_;
    // Made once the screen edge has shown its first lit frame (or at the latest after a short while).
    LaterItems laterItems_;
    bool edgeLit_ = false;
    // The last frame moved the pointer ribbon, or drew a look that changes faster than the steady rate shows.
    bool pointerMoved_ = false;
    bool screenRateLook_ = true;
    AuraLayout::FramePace pace_;
    FrameGate gate_;
};

} // namespace

// Counts the glows alive and, once the last has ended, lets go of the GPU set-up after the idle time.
struct AuraGlowRenderer::Idle {
    std::unique_ptr<RepeatingTimer> timer;
    double releaseAfterSeconds = AuraGlowRenderer::defaultReleaseAfterSeconds;
    int live = 0;
    bool holdsSetUp = false; // a device was made since the last release
    std::function<void(std::function<void()>)> releaseDevice;
    std::function<void()> trimAfterGlows;

    void glowStarted() {
        ++live;
        holdsSetUp = true;
        if (timer) timer->stop();
    }
    void glowEnded(const std::weak_ptr<Idle>& self) {
        if (--live > 0) return;
        if (trimAfterGlows) trimAfterGlows();
        if (holdsSetUp) PulseLog::debug("glow: renderer idle; its OpenGL set-up is kept for a glow that follows soon");
        releaseLater(self);
    }
    // A glow whose set-up failed after the device was made (no screen to draw on, a program that did not build)
    // leaves that device to be let go like after any glow, unless other glows still draw with it.
    void setUpFailed(const std::weak_ptr<Idle>& self) {
        holdsSetUp = true;
        if (live == 0) releaseLater(self);
    }
    void releaseLater(const std::weak_ptr<Idle>& self) {
        if (!timer || !holdsSetUp) return;
        timer->start(releaseAfterSeconds, [self] {
            if (auto idle = self.lock()) idle->release();
        });
    }
    void release() {
        if (timer) timer->stop();
        if (live > 0 || !holdsSetUp) return;
        holdsSetUp = false;
        GlBorderAura::resetProgramCache();
        auto released = [] { PulseLog::debug("glow: the OpenGL context and its program are released"); };
        if (releaseDevice)
            releaseDevice(released);
        else
            released();
    }
};

namespace {

class AuraGlowEnvironment final : public GlowEnvironment {
public:
    AuraGlowEnvironment(std::shared_ptr<RenderEnvironment> env, Palette palette,
                        std::weak_ptr<AuraGlowRenderer::Idle> idle)
        : env_(std::move(env)), palette_(palette), idle_(std::move(idle)) {
        if (auto i = idle_.lock()) i->glowStarted();
    }
    ~AuraGlowEnvironment() override {
        // The glow's windows and its hold on the device go first.
        env_.reset();
        if (auto i = idle_.lock()) i->glowEnded(idle_);
    }

    std::unique_ptr<GlowOverlays> makeItems(DisplayTarget display, AuraShape shape,
                                            const std::optional<SurfaceList>& surfaces,
                                            const std::optional<WindowLocator::TrackedWindow>& windowTarget) override {
        const SurfaceList resolved = resolveSurfaces(surfaces, display, shape);
        auto has = [&](AuraSurface s) { return std::find(resolved.begin(), resolved.end(), s) != resolved.end(); };
        // A window the caller names is used as given (the studio's own window for a studio preview); only the
        // search for the agent's window leaves this application's windows out.
        std::optional<WindowLocator::TrackedWindow> target = windowTarget;
        if (has(AuraSurface::window) && !target) target = locateAgentWindow(*env_);
        // The screen edge lights first: with other surfaces beside it, their overlays (a window each, its own
        // context, its programs' first compilation for that context) are made only once the edge has shown its
        // first lit frame, so that none of that set-up stands before the edge's first light.
        SurfaceList edges, later;
        for (AuraSurface s : resolved)
            (s == AuraSurface::bezel || s == AuraSurface::notch ? edges : later).push_back(s);
        std::vector<RenderItem> items;
        LaterItems laterItems;
        if (!edges.empty() && !later.empty()) items = GlBorderAura::makeItems(*env_, display, shape, edges, target);
        if (items.empty()) {
            items = GlBorderAura::makeItems(*env_, display, shape, surfaces, target);
        } else {
            std::weak_ptr<RenderEnvironment> weakEnv = env_;
            laterItems = [weakEnv, display, later, target] {
                auto env = weakEnv.lock();
                if (!env) return std::vector<RenderItem>{};
                return GlBorderAura::makeLaterItems(*env, display, later, target);
            };
        }
        if (items.empty()) return nullptr;
        std::shared_ptr<WindowTracker> windowTracker;
        if (has(AuraSurface::window) && target && target->windowID != 0) {
            if (!windowTracker_ || windowTracker_->windowID != target->windowID)
                windowTracker_ = std::make_shared<WindowTracker>(target->windowID);
            windowTracker = windowTracker_;
        }
        return std::make_unique<AuraGlowOverlays>(env_, std::move(items), palette_, display, has(AuraSurface::pointer),
                                                  pointerTracker_, std::move(windowTracker), std::move(laterItems));
    }

private:
    std::shared_ptr<RenderEnvironment> env_;
    Palette palette_;
    // One glow's trackers, shared by every set of overlays built for it.
    std::shared_ptr<PointerTracker> pointerTracker_ = std::make_shared<PointerTracker>();
    std::shared_ptr<WindowTracker> windowTracker_;
    std::weak_ptr<AuraGlowRenderer::Idle> idle_;
};

} // namespace

AuraGlowRenderer::AuraGlowRenderer(std::function<RenderServices()> services, TimerFactory* timers,
                                   double releaseAfterSeconds)
    : services_(std::move(services)), idle_(std::make_shared<Idle>()) {
    if (timers) idle_->timer = timers->makeRepeatingTimer();
    idle_->releaseAfterSeconds = releaseAfterSeconds;
}

AuraGlowRenderer::~AuraGlowRenderer() {
    if (idle_->timer) idle_->timer->stop();
}

int AuraGlowRenderer::liveGlows() const { return idle_->live; }

bool AuraGlowRenderer::isReleased() const { return !idle_->holdsSetUp; }

std::unique_ptr<GlowEnvironment> AuraGlowRenderer::makeEnvironment(const std::vector<RGB>& colors,
                                                                   const ScreenEdgeGlowActuator::Options& options) {
    if (colors.empty()) return nullptr;
    RenderServices services = services_();
    idle_->releaseDevice = services.releaseDevice;
    idle_->trimAfterGlows = services.trimAfterGlows;
    // Whether this set-up woke the device (it is kept from then on until released).
    auto wokeDevice = std::make_shared<bool>(false);
    if (services.makeDevice)
        services.makeDevice = [make = std::move(services.makeDevice), wokeDevice] {
            *wokeDevice = true;
            return make();
        };
    auto env = GlBorderAura::makeEnvironment(colors, options, services);
    if (!env) {
        if (*wokeDevice) idle_->setUpFailed(idle_);
        return nullptr;
    }
    return std::make_unique<AuraGlowEnvironment>(std::move(env), GlBorderAura::palette(colors), idle_);
}

} // namespace vo
