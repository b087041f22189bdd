/*
 * Plays glows that no real signal asked for: single previews, a demo held for a while, and a
 * welcome glow. Each one builds its options in previewOptions and starts through playPreview,
 * which numbers it from glowGeneration_ so that the end of a replaced glow can be told from the
 * end of the current one. A held demo is described by isDemoHolding_, demoToken_ and demoTimer_
 * together, so a change to one has to keep the other two in step. Throttled previews are callbacks
 * kept in pendingPreview_ until their turn comes.
 */
#include "app/core/ProStore.h"

#include "app/core/DeliveryPolicy.h"
#include "app/core/StoreInternal.h"

#include <QPointer>

namespace vo {

using namespace store;

namespace {

constexpr double kDemoHoldSeconds = 15.0;
// Floor for the demo's duration: a stored 2000 ms plays as 3600 ms, while 5000 ms stays as it is.
constexpr std::int64_t kDemoLeastDurationMs = 3600;
constexpr double kPreviewHoldLimitSeconds = 120.0;
// While a colour is dragged, previews start at most this often (the last change always plays).
constexpr double kPreviewIntervalSeconds = 0.25;
constexpr const char* kNoActiveSurfaceToast = "Turn on at least one surface above.";
constexpr const char* kDemoStoppedToast = "Glow stopped — enable at least one surface in Surfaces.";

// The first surface alone decides the shape: {notch, bezel} gives notch, {bezel, notch} gives
// bezel. The order of the list therefore matters to callers. A window has no shape of its own and
// shares the bezel's, as does an empty list.
AuraShape shapeOf(const SurfaceList& surfaces) {
    if (surfaces.empty()) return AuraShape::bezel;
    switch (surfaces.front()) {
    case AuraSurface::notch: return AuraShape::notch;
    case AuraSurface::pointer: return AuraShape::pointer;
    case AuraSurface::bezel:
    case AuraSurface::window: return AuraShape::bezel;
    }
    return AuraShape::bezel;
}

} // namespace

GlowOptions ProStore::previewOptions(const SurfaceList& surfaces, const std::string& paletteID, std::int64_t durationMs,
                                     bool hold, bool haptics, const char* fallbackColor) const {
    // The fallback colour fills colorHex alone, when the palette yields no colours; the colour
    // list is then still passed empty.
    const std::vector<std::string> colors = paletteColors(paletteID, prefs_.customColors);
    return GlowOptions({
        .colorHex = colors.empty() ? std::string(fallbackColor) : colors.front(),
        .colors = colors,
        .durationMs = durationMs,
        .cornerRadius = 18,
        .display = prefs_.displayTarget,
        .hold = hold,
        .agent = "hermes",
        .motionStyle = AuraMotionStyle::completion,
        .hapticsEnabled = haptics,
        .shape = shapeOf(surfaces),
        .surfaces = surfaces,
        .targetWindowID = studioWindowTarget(surfaces, SignalOrigin::studio, std::nullopt, std::nullopt),
    });
}

bool ProStore::playPreview(const GlowOptions& options) {
    ++previewsStarted_;
    // A preview takes the place of whatever glowed; signals still held from a lock wait until it has ended.
    const std::uint64_t generation = ++glowGeneration_;
    // The callbacks can outlive the store. The QPointer turns null when the store is destroyed, so
    // a late end does nothing.
    QPointer<ProStore> self(this);
    auto ended = [self, generation]() {
        if (self) self->glowEnded(generation);
    };
    const bool started = deps_.playback->play(options, false, false, ended, ended, kPreviewHoldLimitSeconds);
    // A refused start ends its own generation at once, so held signals do not wait for a glow that
    // never began.
    if (!started) glowEnded(generation);
    return started;
}

void ProStore::previewPaletteOnSurfaces(const SurfaceList& surfaces, const std::string& paletteID,
                                        std::int64_t durationMs) {
    // The demo goes first: otherwise its countdown would still be running and would dismiss this
    // preview.
    if (isDemoHolding_) stopDemo();
    SurfaceList shown;
    // Surfaces switched off in the preferences are dropped: {notch, pointer} with just the pointer
    // active plays on the pointer. If none is left, nothing plays and no toast appears.
    for (AuraSurface s : requestedSurfaces(surfaceSet(surfaces))) {
        if (prefs_.activeSurfaces.count(s)) shown.push_back(s);
    }
    if (shown.empty()) return;
    if (playPreview(previewOptions(shown, paletteID, durationMs, false, false, kFallbackColor))) markGlowTested();
}

void ProStore::previewSurfaces() {
    demoSurfaces_ = requestedSurfaces(prefs_.activeSurfaces);
    if (demoSurfaces_.empty()) {
        showToast(kNoActiveSurfaceToast);
        return;
    }
    demoPaletteID_ = prefs_.selectedPaletteID;
    setDemoHolding(true);
    if (playDemoGlow()) {
        markGlowTested();
        scheduleDemoTimeout();
        return;
    }
    setDemoHolding(false);
    // The timer of an earlier demo may still be pending. A new token makes its callback find a
    // mismatch and do nothing.
    demoToken_ = newUUID();
    showToast(kUnavailableToast);
}

bool ProStore::playDemoGlow() {
    const std::int64_t duration = std::max(prefs_.durationMs, kDemoLeastDurationMs);
    if (!playPreview(previewOptions(demoSurfaces_, demoPaletteID_, duration, true, false, kFallbackColor)))
        return false;
    recordLastSignal(makeRecord(std::nullopt, "Preview Glow", VeskEventKind::done, paletteDisplayName(demoPaletteID_),
                                demoSurfaces_, DeliveryOutcome::delivered, std::nullopt, std::nullopt));
    return true;
}

// Starts the countdown afresh. A refresh 10 seconds into a demo thus keeps it until second 25, not
// 15.
void ProStore::scheduleDemoTimeout() {
    const std::string token = newUUID();
    demoToken_ = token;
    tasks_.cancel(demoTimer_);
    demoTimer_ = tasks_.after(kDemoHoldSeconds, [this, token]() {
        demoTimer_ = 0;
        // The token ties the callback to the demo that scheduled it, so a countdown left from an
        // earlier demo cannot stop a newer one.
        if (demoToken_ == token && isDemoHolding_) stopDemo();
    });
}

// Reads surfaces and palette again and replays the glow, so a settings change shows while the demo
// is held. Losing the last active surface, or a refused start, ends the demo.
void ProStore::refreshDemoHold() {
    if (!isDemoHolding_) return;
    demoSurfaces_ = requestedSurfaces(prefs_.activeSurfaces);
    if (demoSurfaces_.empty()) {
        stopDemo();
        showToast(kDemoStoppedToast);
        return;
    }
    demoPaletteID_ = prefs_.selectedPaletteID;
    if (playDemoGlow())
        scheduleDemoTimeout();
    else
        stopDemo();
}

void ProStore::stopDemo() {
    // Token and timer are dealt with before the early return, so a call without a running demo
    // still disarms a leftover countdown. Playback is left alone in that case.
    demoToken_ = newUUID();
    tasks_.cancel(demoTimer_);
    demoTimer_ = 0;
    if (!isDemoHolding_) return;
    setDemoHolding(false);
    deps_.playback->dismissActive(true);
}

// With no active surface this falls back to the defaults for the present screens instead of giving
// up. Unlike the other previews, it does not mark the glow as tested.
void ProStore::previewWelcomeGlow() {
    if (isDemoHolding_) stopDemo();
    const SurfaceSet active = prefs_.activeSurfaces.empty()
                                  ? vo::defaultActiveSurfaces(deps_.desktop->anyScreenHasNotch())
                                  : prefs_.activeSurfaces;
    const SurfaceList surfaces = requestedSurfaces(active);
    playPreview(previewOptions(surfaces, "hermes", prefs_.durationMs, false, prefs_.hapticsEnabled, "#38BDF8"));
}

void ProStore::throttledPreview(std::function<void()> preview) {
    // At most one preview per interval while a colour is dragged; the last change is always shown.
    pendingPreview_ = std::move(preview);
    if (previewTimer_) return;
    if (!lastPreviewAt_ || now() - *lastPreviewAt_ >= kPreviewIntervalSeconds) {
        runPendingPreview();
        return;
    }
    // Waits for the rest of the interval. With a preview played at 0.00 s and changes at 0.10 and
    // 0.20, the first change sets a timer for 0.15 s, the second just replaces the pending
    // callback, and at 0.25 the second one plays.
    previewTimer_ = tasks_.after(kPreviewIntervalSeconds - (now() - *lastPreviewAt_), [this]() {
        previewTimer_ = 0;
        runPendingPreview();
    });
}

void ProStore::runPendingPreview() {
    if (!pendingPreview_) return;
    auto preview = std::move(pendingPreview_);
    // A moved-from std::function has no specified state, so it is emptied by hand. This happens
    // before the call, so a preview queued from inside the callback is not wiped.
    pendingPreview_ = nullptr;
    lastPreviewAt_ = now();
    preview();
}

} // namespace vo
