#pragma once
#include <optional>
#include <string>
#include <string_view>

// The phone application's own settings. Decoding is lenient: a missing key (or a null) takes its default, but a
// value of the wrong type fails the whole decoding.
namespace vo {

struct VeskPhonePreferences {
    enum class SurfaceMode { both, edgeOnly, islandOnly, off };

    bool persistDone = false;
    bool persistApproval = true;
    bool persistError = true;
    bool hapticsEnabled = true;
    bool timeSensitiveAlerts = false;
    bool edgeGlowEnabled = true;
    bool dynamicIslandEnabled = true;
    std::string selectedTestEvent = "done";
    bool deskModeEnabled = false;
    bool hasSeenIslandTip = false;
    bool hasCompletedOnboarding = false;

    bool operator==(const VeskPhonePreferences&) const = default;

    SurfaceMode surfaceMode() const;
    bool allSurfacesOff() const { return !edgeGlowEnabled && !dynamicIslandEnabled; }
    // The explicit choice when given; otherwise the flag of the (trimmed, lower-cased) event word, false for
    // any other word.
    bool shouldPersist(std::string_view event, std::optional<bool> explicitChoice = std::nullopt) const;

    // Compact JSON with all eleven keys.
    std::optional<std::string> encoded() const;
    static std::optional<VeskPhonePreferences> decoded(std::string_view json);
};

} // namespace vo
