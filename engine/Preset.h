#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vo {

// A named palette: the canonical key it belongs to, a main colour, the colours in order and a glow duration.
// Every field may be changed after construction; only the constructor clamps the duration.
struct Preset {
    std::string name;
    std::string colorHex;
    std::vector<std::string> colors;
    std::int64_t durationMs = defaultDurationMs;

    static constexpr std::int64_t defaultDurationMs = 2200;
    static constexpr std::int64_t minDurationMs = 300;
    static constexpr std::int64_t maxDurationMs = 15000;

    // `name` and `colorHex` are kept as given; an absent or empty `colors` becomes the one-entry list of
    // `colorHex`; the duration is clamped to minDurationMs...maxDurationMs.
    Preset(std::string name, std::string colorHex, std::optional<std::vector<std::string>> colors,
           std::int64_t durationMs);

    static std::int64_t clampDuration(std::int64_t durationMs);

    // The built-in preset of a key in any case, padded or as an alias; none for keys without one ("done").
    static std::optional<Preset> defaultPreset(std::string_view key);

    // The constant colour and key lists. Each is built once, safely from any thread, and read-only after.
    static const std::vector<std::string>& antigravityColors();
    static const std::vector<std::string>& geminiColors();
    static const std::vector<std::string>& agentDefaultColors();
    static const std::vector<std::string>& claudeColors();
    static const std::vector<std::string>& codexColors();
    static const std::vector<std::string>& grokColors();
    static const std::vector<std::string>& approvalColors();
    static const std::vector<std::string>& errorColors();
    static const std::vector<std::string>& defaultCustomColors();
    static const std::vector<std::string>& builtInKeys();
    static const std::vector<std::string>& agentKeys();

    friend bool operator==(const Preset&, const Preset&) = default;
};

} // namespace vo
