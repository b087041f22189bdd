#pragma once
#include "engine/Preset.h"
#include "engine/Surfaces.h"
#include "engine/config/PulseConfig.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vo {

// One pulse as a client of the engine asks for it. The builders normalise; afterwards every field is plain.
struct PulseRequest {
    // The client's choices, copied into the request as given (the builders bound the idle time and
    // canonicalise the source agent).
    struct Choices {
        bool detach = false;
        bool hold = false;
        NotificationMode mode = NotificationMode::calm;
        std::optional<std::string> sourceAgent;
        DisplayTarget display = DisplayTarget::all;
        bool revisit = true;
        std::int64_t revisitIdleSeconds = RevisitConfig::defaultIdleSeconds;
        AuraShape shape = AuraShape::bezel;
    };

    std::string agent;
    std::string colorHex;
    std::vector<std::string> colors;
    std::int64_t durationMs = Preset::defaultDurationMs;
    bool detach = false;
    bool hold = false;
    NotificationMode mode = NotificationMode::calm;
    std::optional<std::string> sourceAgent;
    DisplayTarget display = DisplayTarget::all;
    bool revisit = true;
    std::int64_t revisitIdleSeconds = RevisitConfig::defaultIdleSeconds;
    AuraShape shape = AuraShape::bezel;

    // Never fails; the preset's duration is taken unchanged.
    static PulseRequest fromPreset(const Preset& preset, const Choices& choices);
    // No request for a colour list that does not parse or a duration of 0 or below; a positive duration is
    // clamped to the preset bounds.
    static std::optional<PulseRequest> fromPreset(const Preset& preset, const std::optional<std::string>& colorList,
                                                  const std::optional<std::int64_t>& durationMs,
                                                  const Choices& choices);

    friend bool operator==(const PulseRequest&, const PulseRequest&) = default;
};

} // namespace vo
