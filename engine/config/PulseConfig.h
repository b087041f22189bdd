#pragma once
#include "engine/Preset.h"
#include "engine/Surfaces.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vo {

// How much an agent's glows say: only the top-level events, or every one.
enum class NotificationMode { calm, lively };

inline constexpr NotificationMode kAllNotificationModes[] = {NotificationMode::calm, NotificationMode::lively};

std::string_view rawValue(NotificationMode mode);
// Exactly "calm" or "lively".
std::optional<NotificationMode> notificationModeFromRaw(std::string_view text);
// Trimmed and lower-cased; accepts a few synonyms ("quiet", "verbose", ...).
std::optional<NotificationMode> notificationModeFromLoose(std::string_view text);

// One preset as the configuration file changes it. Colours are texts as the user wrote them.
struct PresetOverride {
    std::optional<std::string> color;
    std::optional<std::vector<std::string>> colors;
    std::optional<std::int64_t> durationMs;

    // `color` and `colors` travel together: when the override names either, both come from it.
    static PresetOverride merged(const PresetOverride& base, const PresetOverride& overrides);

    // Lays the override onto `preset`: valid colours replace the preset's (normalised), a positive duration
    // replaces its duration clamped to the preset bounds. Invalid values change nothing.
    void apply(Preset& preset) const;

    friend bool operator==(const PresetOverride&, const PresetOverride&) = default;
};

struct RevisitConfig {
    std::optional<bool> enabled;
    std::optional<std::int64_t> idleSeconds;
    std::optional<std::int64_t> maxWaitSeconds;

    static constexpr std::int64_t defaultIdleSeconds = 180;
    static constexpr std::int64_t defaultMaxWaitSeconds = 28800;

    static std::optional<RevisitConfig> merged(const std::optional<RevisitConfig>& base,
                                               const std::optional<RevisitConfig>& overrides);

    friend bool operator==(const RevisitConfig&, const RevisitConfig&) = default;
};

struct AwakeConfig {
    std::optional<std::int64_t> ttlSeconds;
    std::optional<std::int64_t> minBatteryPercent;

    static constexpr std::int64_t defaultTTLSeconds = 3600;
    static constexpr std::int64_t defaultMinBatteryPercent = 20;

    static std::optional<AwakeConfig> merged(const std::optional<AwakeConfig>& base,
                                             const std::optional<AwakeConfig>& overrides);

    friend bool operator==(const AwakeConfig&, const AwakeConfig&) = default;
};

// The engine's own configuration file in memory. Reading is tolerant member by member: an unusable member
// is left absent and its default applies; only a document that is not an object or malformed presets fail.
struct PulseConfig {
    std::int64_t version = 1;
    std::map<std::string, PresetOverride> presets;
    std::optional<NotificationMode> mode;
    std::optional<DisplayTarget> display;
    std::optional<RevisitConfig> revisit;
    std::optional<AwakeConfig> awake;
    std::optional<bool> haptics;
    std::optional<AuraShape> shape;
    std::optional<SurfaceList> surfaces;
    std::optional<std::map<std::string, SurfaceList>> eventSurfaces;

    // The built-in configuration: every built-in preset, calm, all screens, revisit and awake groups filled.
    static PulseConfig defaults();

    // `overrides` laid over `base`; preset keys of the overrides are canonicalised.
    static PulseConfig merged(const PulseConfig& base, const PulseConfig& overrides);

    // Reads a document. No value (and `error` set, when given) for a document that is not an object or whose
    // presets are malformed.
    static std::optional<PulseConfig> fromJson(const nlohmann::json& document, std::string* error = nullptr);
    // Sorted keys; version and presets always, the rest only when present.
    nlohmann::json toJson() const;

    // The values in force, bounded.
    NotificationMode effectiveMode() const;
    DisplayTarget effectiveDisplay() const;
    bool revisitEnabled() const;
    std::int64_t revisitIdleSeconds() const;
    std::int64_t revisitMaxWaitSeconds() const;
    std::int64_t awakeTTLSeconds() const;
    std::int64_t awakeMinBatteryPercent() const;
    bool hapticsEnabled() const;
    AuraShape effectiveShape() const;

    // Values the file gave outside their bounds, one text each ("revisit.idleSeconds -5 is out of range; using
    // 0"): they are bounded when used, and the loader's callers say so in the log.
    std::vector<std::string> outOfBoundsNotes() const;

    // Resolution for a request: the preset of a key (built-in, else the custom preset under that name) with
    // the file's entry laid on and an optional colour list over it; whether a key is known; the surfaces of
    // an event, never empty.
    Preset preset(std::string_view key, const std::optional<std::string>& colorList = std::nullopt) const;
    bool hasPreset(std::string_view key) const;
    SurfaceList surfacesFor(const std::optional<std::string>& event) const;

    friend bool operator==(const PulseConfig&, const PulseConfig&) = default;
};

} // namespace vo
