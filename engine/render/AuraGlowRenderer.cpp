#include "engine/render/AuraGlowRenderer.h"

#include <algorithm>

namespace vo {
namespace {

using namespace MetalBorderAura;

class AuraGlowOverlays final : public GlowOverlays {
public:
    AuraGlowOverlays(std::shared_ptr<RenderEnvironment> env, std::vector<RenderItem> items, Palette palette,
                     DisplayTarget display, bool tracksPointer, std::shared_ptr<PointerTracker> pointerTracker,
                     std::shared_ptr<WindowTracker> windowTracker)
        : env_(std::move(env)), items_(std::move(items)), palette_(palette), display_(display),
          tracksPointer_(tracksPointer), pointerTracker_(std::move(pointerTracker)),
          windowTracker_(std::move(windowTracker)) {}
    ~AuraGlowOverlays() override { close(); }

    bool isEmpty() const override { return items_.empty(); }

    int maxFramesPerSecond() const override {
        return items_.empty() ? 0 : static_cast<int>(MetalBorderAura::maxFramesPerSecond(items_));
    }

    int64_t renderFrame(const GlowFrameValues& frame) override {
        std::vector<RenderItem> removed;
        if (tracksPointer_) {
            if (!frame.fading && (display_ == DisplayTarget::cursor || display_ == DisplayTarget::window))
                removed = retargetPointerItems(*env_, items_);
            MetalAuraLayout::updatePointerItems(items_, frame.reducedMotion, frame.now, *pointerTracker_,
                                                env_->services);
        }
        if (windowTracker_) MetalAuraLayout::updateWindowItems(items_, frame.now, *windowTracker_, env_->services);
        last_ = frame;
        const int64_t count = draw(frame);
        closeItems(removed);
        return count;
    }

    void setOnDeferredPresent(std::function<void()> callback) override { onDeferredPresent_ = std::move(callback); }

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
        closeItems(items_);
        items_.clear();
    }

private:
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
        for (auto& item : items_)
            if (encodeItem(item, ctx, frame.now, 0, frame.opacity, -1, onDeferredPresent_)) ++count;
        return count;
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
};

class AuraGlowEnvironment final : public GlowEnvironment {
public:
    AuraGlowEnvironment(std::shared_ptr<RenderEnvironment> env, Palette palette)
        : env_(std::move(env)), palette_(palette) {}

    std::unique_ptr<GlowOverlays> makeItems(DisplayTarget display, AuraShape shape,
                                            const std::optional<SurfaceList>& surfaces,
                                            const std::optional<WindowLocator::TrackedWindow>& windowTarget) override {
        const SurfaceList resolved = resolveSurfaces(surfaces, display, shape);
        auto has = [&](AuraSurface s) { return std::find(resolved.begin(), resolved.end(), s) != resolved.end(); };
        // A window the caller names is used as given (the studio's own window for a studio preview); only the
        // search for the agent's window leaves this application's windows out.
        std::optional<WindowLocator::TrackedWindow> target = windowTarget;
        if (has(AuraSurface::window) && !target) target = locateAgentWindow(*env_);
        auto items = MetalBorderAura::makeItems(*env_, display, shape, surfaces, target);
        if (items.empty()) return nullptr;
        std::shared_ptr<WindowTracker> windowTracker;
        if (has(AuraSurface::window) && target && target->windowID != 0) {
            if (!windowTracker_ || windowTracker_->windowID != target->windowID)
                windowTracker_ = std::make_shared<WindowTracker>(target->windowID);
            windowTracker = windowTracker_;
        }
        return std::make_unique<AuraGlowOverlays>(env_, std::move(items), palette_, display, has(AuraSurface::pointer),
                                                  pointerTracker_, std::move(windowTracker));
    }

private:
    std::shared_ptr<RenderEnvironment> env_;
    Palette palette_;
    // One glow's trackers, shared by every set of overlays built for it.
    std::shared_ptr<PointerTracker> pointerTracker_ = std::make_shared<PointerTracker>();
    std::shared_ptr<WindowTracker> windowTracker_;
};

} // namespace

AuraGlowRenderer::AuraGlowRenderer(std::function<RenderServices()> services) : services_(std::move(services)) {}

std::unique_ptr<GlowEnvironment> AuraGlowRenderer::makeEnvironment(const std::vector<RGB>& colors,
                                                                   const ScreenEdgeGlowActuator::Options& options) {
    if (colors.empty()) return nullptr;
    auto env = MetalBorderAura::makeEnvironment(colors, options, services_());
    if (!env) return nullptr;
    return std::make_unique<AuraGlowEnvironment>(std::move(env), MetalBorderAura::palette(colors));
}

} // namespace vo
