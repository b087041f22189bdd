#pragma once
#include "app/core/StoreModel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The narrow services the store calls: the engine's playback controller, the desktop, the hook bridge and the
// software-update wrapper. The application wires the real objects; tests wire fakes.
namespace vo {

// The arguments of one `play` call, kept for later (a glow waiting to light, a fake's record of the call).
struct GlowPlayRequest {
    GlowOptions options;
    bool holdUntilFocused = false;
    bool interactionHold = false;
    std::function<void()> onComplete;
    std::function<void()> onUnavailable;
    double maxHoldSeconds = 0;
};

// The engine's entry for playing, holding and dismissing glows.
class GlowPlaybackPort {
public:
    virtual ~GlowPlaybackPort() = default;
    virtual bool isActive() const = 0;
    // Starts a glow; answers whether it started. When it did, exactly one of the two callbacks runs later, once,
    // on the main thread.
    virtual bool play(const GlowOptions& options, bool holdUntilFocused, bool interactionHold,
                      std::function<void()> onComplete, std::function<void()> onUnavailable, double maxHoldSeconds) = 0;
    virtual void dismissActive(bool fade) = 0;
    virtual void pauseForSleep() = 0;
    virtual void resumeAfterWake() = 0;
};

// What the store asks of the desktop session.
class DesktopPort {
public:
    virtual ~DesktopPort() = default;
    virtual int screenCount() const = 0;
    // Some connected screen has a camera notch of non-zero width and height.
    virtual bool anyScreenHasNotch() const = 0;
    // The system's answer: a presentation or full-screen video application is frontmost. (The environment's
    // presentation switch is applied on top by the store.)
    virtual bool isPresentingSystem() const = 0;
    // The frontmost application's identifier (the platform's alias table applied), none without one.
    virtual std::optional<std::string> frontmostBundleIdentifier() const = 0;
    // The agent's terminal window: its number, or none when nothing fits.
    virtual std::optional<std::uint32_t> chooseWindow(const std::optional<std::string>& bundleIdentifier,
                                                      const std::optional<std::string>& termProgram,
                                                      bool windowRequired) const = 0;
    // The "done" tap (the alignment pattern, now).
    virtual void playDoneHaptic() = 0;
    // The engine's trackpad cues for approval and error.
    virtual void playTrackpadCue(HapticCue cue) = 0;
    // Whether a device that can play those taps is present; the switches for them show unavailable without one.
    virtual bool hasHapticDevice() const { return false; }
    // The host's display name (may be blank) and the process's host name.
    virtual std::string localizedHostName() const = 0;
    virtual std::string processHostName() const = 0;
    // Sets the application icon to the image of the finish; answers false when the image is missing.
    virtual bool applyIconImage(const std::string& resourceName) = 0;
};

// What the store asks of the hook bridge.
class HookBridgePort {
public:
    virtual ~HookBridgePort() = default;
    virtual std::vector<StudioAgent> detectInstalledAgents() = 0;
    // The configuration path stored for a connected agent ("ZudadUvizIri.configPath." + raw value).
    virtual std::optional<std::string> configPath(StudioAgent agent) const = 0;
    // Removes the agent's folder grant and configuration path.
    virtual void forgetAgentAccess(StudioAgent agent) = 0;
    // A path as the user reads it: the real home folder written as "~".
    virtual std::string abbreviatedPath(const std::string& path) const = 0;
};

// The software-update wrapper.
class UpdaterPort {
public:
    virtual ~UpdaterPort() = default;
    virtual bool hasController() const = 0;
    virtual bool canCheckForUpdates() const = 0;
    virtual void start() = 0;
    virtual void checkForUpdates() = 0;
};

// No updater exists on this platform: "Check for Updates…" opens the releases page.
class NoUpdater final : public UpdaterPort {
public:
    explicit NoUpdater(std::function<void()> openReleasesPage = {}) : openReleasesPage_(std::move(openReleasesPage)) {}
    bool hasController() const override { return false; }
    bool canCheckForUpdates() const override { return false; }
    void start() override {}
    void checkForUpdates() override {
        if (openReleasesPage_) openReleasesPage_();
    }

private:
    std::function<void()> openReleasesPage_;
};

// Keys of the information resource the store reads.
struct AppInfo {
    bool companionEnabled = false; // VeskCompanionEnabled
    bool cloudEntitled = false;    // the build's iCloud entitlement
    std::string version = "1.0";   // CFBundleShortVersionString
    std::string build = "1";       // CFBundleVersion
    std::string updateFeedURL;     // the update feed address (an updater is used only with a feed and its key)
    std::string updatePublicKey;   // the key that signs the updates
    std::string releasesURL;       // VeskReleasesURL: the page "Check for Updates…" opens without an updater
};

} // namespace vo
