/*
 * Turns hover reports into two pieces of view state, the surface under the pointer and a timed
 * shimmer flag, and signals only when a value really changes. Zone and chip reports are mapped by
 * auraSurfaceOf and ignored when it gives nothing; entering the pointer surface also starts a
 * shimmer. Each start takes a new pulse token and schedules its own end.
 */
#include "app/ui/kit/SurfaceCanvasState.h"

#include "engine/OverlayEtiquette.h"
#include "platform/SystemState.h"

namespace vo {

SurfaceCanvasState::SurfaceCanvasState(QObject* parent)
    : QObject(parent), ownScheduler_(std::make_unique<QtTaskScheduler>(this)), scheduler_(ownScheduler_.get()),
      prefersReducedMotion_([] { return OverlayEtiquette::prefersReducedMotion(processEnvironment()); }),
      reduceMotion_(DesktopSettings::system().reduceMotionEnabled()) {}

// The scheduler is borrowed and must outlive this object, because the destructor still calls
// cancel on it; `ownScheduler_` stays null here.
SurfaceCanvasState::SurfaceCanvasState(TaskScheduler& scheduler, std::function<bool()> prefersReducedMotion,
                                       bool reduceMotion, QObject* parent)
    : QObject(parent), scheduler_(&scheduler), prefersReducedMotion_(std::move(prefersReducedMotion)),
      reduceMotion_(reduceMotion) {}

SurfaceCanvasState::~SurfaceCanvasState() {
    // Queued tasks capture `this`, so none may run after destruction. An owned scheduler is still
    // alive here: members are destroyed after this body.
    for (TaskScheduler::Handle handle : pending_) scheduler_->cancel(handle);
}

void SurfaceCanvasState::setReduceMotion(bool value) {
    if (reduceMotion_ == value) return;
    reduceMotion_ = value;
    emit reduceMotionChanged();
}

void SurfaceCanvasState::setHovered(std::optional<AuraSurface> value) {
    if (hovered_ == value) return;
    hovered_ = value;
    emit hoveredChanged();
}

void SurfaceCanvasState::setShimmer(bool value) {
    if (shimmer_ == value) return;
    shimmer_ = value;
    emit shimmerChanged();
}

void SurfaceCanvasState::zoneEntered(Surface::Kind surface) {
    const std::optional<AuraSurface> s = auraSurfaceOf(surface);
    if (!s) return;
    setHovered(s);
    if (*s == AuraSurface::pointer) startPointerShimmer();
}

void SurfaceCanvasState::zoneExited() { setHovered(std::nullopt); }

void SurfaceCanvasState::chipHoverChanged(bool inside, Surface::Kind surface) {
    const std::optional<AuraSurface> s = auraSurfaceOf(surface);
    if (!s) return;
    if (inside) {
        setHovered(s);
        if (*s == AuraSurface::pointer) startPointerShimmer();
    } else if (hovered_ == s) {
        // Moving between chips may report the new chip's enter before the old one's leave; the
        // test above keeps that late leave from wiping the new hover.
        setHovered(std::nullopt);
    }
}

void SurfaceCanvasState::pointerSurfaceChanged(bool on) {
    if (on) startPointerShimmer();
}

void SurfaceCanvasState::startPointerShimmer() {
    if (reduceMotion_ || prefersReducedMotion_()) {
        setShimmer(false);
        return;
    }
    // Starts at 0 s (token 1) and 0.5 s (token 2): the task at 0.9 s changes nothing, the one at
    // 1.4 s ends the shimmer.
    const std::uint64_t token = ++pulseToken_;
    setShimmer(true);
    // Only the latest start ends the shimmer: an earlier task finds a newer token and does nothing.
    auto handle = std::make_shared<TaskScheduler::Handle>(0);
    *handle = scheduler_->schedule(kShimmerSeconds, [this, token, handle] {
        // The handle exists only once schedule() has returned, so the task reads it through the
        // shared pointer.
        pending_.erase(*handle);
        if (pulseToken_ == token) setShimmer(false);
    });
    pending_.insert(*handle);
}

void SurfaceCanvasState::disappeared() {
    ++pulseToken_;
    setShimmer(false);
}

bool SurfaceCanvasState::prefersReducedMotionNow() const { return prefersReducedMotion_(); }

} // namespace vo
