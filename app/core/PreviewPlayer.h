#pragma once
#include "app/core/PreferencesKeeper.h"
#include "app/core/StoreModel.h"
#include "platform/MediaClock.h"
#include "platform/TaskGroup.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vo {

// What the preview player asks of the application around it.
struct PreviewPlayerHost {
    // Starts a preview glow in place of whatever glowed; answers whether it started.
    std::function<bool(const GlowOptions&)> play;
    // Fades out the glow on screen.
    std::function<void()> dismiss;
    // The window a window-surface preview lights (the studio's own), or none.
    std::function<std::optional<std::uint32_t>(const SurfaceList&)> windowTarget;
    // A preview the user asked for was shown.
    std::function<void()> shown;
    // The held preview started or replayed with these surfaces and palette (recorded as the last signal).
    std::function<void(const SurfaceList&, const std::string& paletteID)> demoPlayed;
    std::function<void(const std::string&)> toast;
    std::function<bool()> anyScreenHasNotch;
};

// The studio's previews: a short glow per change of a surface or palette, the held preview ("Hold Preview": a
// steady glow of the active surfaces that follows every change and stops 15 s after its start or last replay),
// the welcome glow, and the pace of previews while a colour is dragged.
class PreviewPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr double kDemoHoldSeconds = 15.0;
    static constexpr std::int64_t kDemoLeastDurationMs = 3600;
    // While a colour is dragged, previews start at most this often (the last change always plays).
    static constexpr double kPreviewIntervalSeconds = 0.25;

    PreviewPlayer(const PreferencesKeeper& prefs, TaskScheduler& scheduler, const MediaClock& clock,
                  PreviewPlayerHost host, QObject* parent = nullptr);

    bool isDemoHolding() const { return isDemoHolding_; }
    // How many preview glows were handed to the engine.
    int previewsStarted() const { return previewsStarted_; }

    // A short glow of the palette on those of `surfaces` that are active (none active: nothing).
    void previewPaletteOnSurfaces(const SurfaceList& surfaces, const std::string& paletteID, std::int64_t durationMs);
    // A change of surfaces or palette: the held preview follows it, else a short glow shows it.
    void previewChange(const SurfaceList& surfaces, const std::string& paletteID);
    // Starts the held preview of the active surfaces in the selected palette.
    void previewSurfaces();
    // Replays the held preview with the current surfaces and palette (stops it when no surface is left).
    void refreshDemoHold();
    void stopDemo();
    void previewWelcomeGlow();
    // Runs `preview` now, or once the pace allows (replacing a preview still waiting).
    void throttled(std::function<void()> preview);

signals:
    void demoHoldingChanged();

private:
    GlowOptions options(const SurfaceList& surfaces, const std::string& paletteID, std::int64_t durationMs, bool hold,
                        bool haptics, const char* fallbackColor) const;
    bool play(const GlowOptions& options);
    bool playDemoGlow();
    void scheduleDemoTimeout();
    void setDemoHolding(bool value);
    void runPendingPreview();
    const ProPreferences& prefs() const { return prefs_.value(); }

    const PreferencesKeeper& prefs_;
    const MediaClock& clock_;
    PreviewPlayerHost host_;
    TaskGroup tasks_;
    bool isDemoHolding_ = false;
    SurfaceList demoSurfaces_;
    std::string demoPaletteID_ = "hermes";
    std::uint64_t demoGeneration_ = 0;
    TaskScheduler::Handle demoTimer_ = 0;
    int previewsStarted_ = 0;
    std::function<void()> pendingPreview_;
    std::optional<double> lastPreviewAt_; // monotonic seconds
    TaskScheduler::Handle previewTimer_ = 0;
};

} // namespace vo
