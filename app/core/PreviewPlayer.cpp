/*
 * Builds glows from the current preferences and plays them through the host's callbacks. A short
 * preview is played and forgotten, while the held one lasts until stopDemo() or its timeout.
 * isDemoHolding_ decides which of the two a change leads to in previewChange(). demoGeneration_
 * and demoTimer_ keep an outdated timeout from ending a newer hold. throttled() paces any preview
 * given to it, with a timer of its own.
 */
#include "app/core/PreviewPlayer.h"

#include "app/core/DeliveryPolicy.h"
#include "app/core/SignalShapes.h"
#include "app/core/StoreInternal.h"

#include <algorithm>

namespace vo {

namespace {

using store::kFallbackColor;
using store::kUnavailableToast;
constexpr const char* kWelcomeFallbackColor = "#38BDF8";
constexpr const char* kNoActiveSurfaceToast = "Turn on at least one surface above.";
constexpr const char* kDemoStoppedToast = "Glow stopped — enable at least one surface in Surfaces.";

} // namespace

PreviewPlayer::PreviewPlayer(const PreferencesKeeper& prefs, TaskScheduler& scheduler, const MediaClock& clock,
                             PreviewPlayerHost host, QObject* parent)
    : QObject(parent), prefs_(prefs), clock_(clock), host_(std::move(host)), tasks_(scheduler) {}

GlowOptions PreviewPlayer::options(const SurfaceList& surfaces, const std::string& paletteID, std::int64_t durationMs,
                                   bool hold, bool haptics, const char* fallbackColor) const {
    const std::vector<std::string> colors = paletteColors(paletteID, prefs().customColors);
    // The fallback fills only colorHex; for a palette without colours the colors list stays empty.
    return GlowOptions({
        .colorHex = colors.empty() ? std::string(fallbackColor) : colors.front(),
        .colors = colors,
        .durationMs = durationMs,
        .cornerRadius = 18,
        .display = prefs().displayTarget,
        .hold = hold,
        .agent = "hermes",
        .motionStyle = AuraMotionStyle::completion,
        .hapticsEnabled = haptics,
        .shape = shapeOf(surfaces),
        .surfaces = surfaces,
        .targetWindowID = host_.windowTarget(surfaces),
    });
}

bool PreviewPlayer::play(const GlowOptions& options) {
    // Counted before the host answers, so a glow that did not start is included.
    ++previewsStarted_;
    return host_.play(options);
}

void PreviewPlayer::setDemoHolding(bool value) {
    if (isDemoHolding_ == value) return;
    isDemoHolding_ = value;
    emit demoHoldingChanged();
}

void PreviewPlayer::previewPaletteOnSurfaces(const SurfaceList& surfaces, const std::string& paletteID,
                                             std::int64_t durationMs) {
    if (isDemoHolding_) stopDemo();
    SurfaceList shown;
    // Passing through a set drops duplicates and fixes the order. Asking for window and notch
    // while only notch is active shows notch alone.
    for (AuraSurface s : requestedSurfaces(surfaceSet(surfaces))) {
        if (prefs().activeSurfaces.count(s)) shown.push_back(s);
    }
    if (shown.empty()) return;
    if (play(options(shown, paletteID, durationMs, false, false, kFallbackColor))) host_.shown();
}

void PreviewPlayer::previewChange(const SurfaceList& surfaces, const std::string& paletteID) {
    if (isDemoHolding_)
        refreshDemoHold();
    else
        previewPaletteOnSurfaces(surfaces, paletteID, prefs().durationMs);
}

void PreviewPlayer::previewSurfaces() {
    demoSurfaces_ = requestedSurfaces(prefs().activeSurfaces);
    if (demoSurfaces_.empty()) {
        host_.toast(kNoActiveSurfaceToast);
        return;
    }
    demoPaletteID_ = prefs().selectedPaletteID;
    // Raised before the glow is played, so host callbacks that run meanwhile already see the hold;
    // it is lowered again below if the glow does not start.
    setDemoHolding(true);
    if (playDemoGlow()) {
        host_.shown();
        scheduleDemoTimeout();
        return;
    }
    setDemoHolding(false);
    // Makes a timeout left from an earlier hold stale: one that captured 4 no longer matches 5 and
    // does nothing.
    ++demoGeneration_;
    host_.toast(kUnavailableToast);
}

bool PreviewPlayer::playDemoGlow() {
    // A setting of 1200 ms is raised to 3600, while 5000 stays as it is.
    const std::int64_t duration = std::max(prefs().durationMs, kDemoLeastDurationMs);
    if (!play(options(demoSurfaces_, demoPaletteID_, duration, true, false, kFallbackColor))) return false;
    host_.demoPlayed(demoSurfaces_, demoPaletteID_);
    return true;
}

void PreviewPlayer::scheduleDemoTimeout() {
    // Each replay starts the wait anew: a hold begun at 0 s and replayed at 10 s ends at 25 s.
    const std::uint64_t generation = ++demoGeneration_;
    tasks_.cancel(demoTimer_);
    demoTimer_ = tasks_.after(kDemoHoldSeconds, [this, generation]() {
        demoTimer_ = 0;
        if (demoGeneration_ == generation && isDemoHolding_) stopDemo();
    });
}

void PreviewPlayer::refreshDemoHold() {
    if (!isDemoHolding_) return;
    demoSurfaces_ = requestedSurfaces(prefs().activeSurfaces);
    if (demoSurfaces_.empty()) {
        stopDemo();
        host_.toast(kDemoStoppedToast);
        return;
    }
    demoPaletteID_ = prefs().selectedPaletteID;
    if (playDemoGlow())
        scheduleDemoTimeout();
    else
        stopDemo();
}

void PreviewPlayer::stopDemo() {
    // The generation and timer are reset even when nothing is held, but the host is asked to
    // dismiss only for a real hold, so a short glow on screen is left alone.
    ++demoGeneration_;
    tasks_.cancel(demoTimer_);
    demoTimer_ = 0;
    if (!isDemoHolding_) return;
    setDemoHolding(false);
    host_.dismiss();
}

void PreviewPlayer::previewWelcomeGlow() {
    if (isDemoHolding_) stopDemo();
    // With no active surface the defaults are used for this glow only; the preferences are not
    // changed.
    const SurfaceSet active =
        prefs().activeSurfaces.empty() ? defaultActiveSurfaces(host_.anyScreenHasNotch()) : prefs().activeSurfaces;
    const SurfaceList surfaces = requestedSurfaces(active);
    play(options(surfaces, "hermes", prefs().durationMs, false, prefs().hapticsEnabled, kWelcomeFallbackColor));
}

void PreviewPlayer::throttled(std::function<void()> preview) {
    // At most one preview per interval while a colour is dragged; the last change is always shown.
    pendingPreview_ = std::move(preview);
    // A waiting timer will pick up the preview just stored. With changes at 0, 0.1 and 0.2 s, the
    // first runs at once, the second sets a timer for 0.15 s, and the third replaces the second
    // and runs at 0.25 s.
    if (previewTimer_) return;
    const double now = clock_.now();
    if (!lastPreviewAt_ || now - *lastPreviewAt_ >= kPreviewIntervalSeconds) {
        runPendingPreview();
        return;
    }
    previewTimer_ = tasks_.after(kPreviewIntervalSeconds - (now - *lastPreviewAt_), [this]() {
        previewTimer_ = 0;
        runPendingPreview();
    });
}

void PreviewPlayer::runPendingPreview() {
    if (!pendingPreview_) return;
    // The slot is emptied and the time noted before the call, so a preview that itself calls
    // throttled() is stored and paced like any other. The explicit nullptr is needed because a
    // moved-from std::function may still hold something.
    auto preview = std::move(pendingPreview_);
    pendingPreview_ = nullptr;
    lastPreviewAt_ = clock_.now();
    preview();
}

} // namespace vo
