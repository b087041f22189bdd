/*
 * Turns a preset and the client's choices into a plain request, and resolves presets and surfaces
 * from the configuration. Values are layered: the built-in preset first, then the file's entry,
 * then the caller's colour list. Requests refuse a bad colour list or duration, while
 * configuration lookups skip what they cannot use and always answer.
 */
#include "engine/config/PulseRequest.h"

#include "engine/AgentAliases.h"
#include "engine/RGB.h"

#include <algorithm>

namespace vo {

PulseRequest PulseRequest::fromPreset(const Preset& preset, const Choices& choices) {
    PulseRequest request;
    request.agent = preset.name;
    request.colorHex = preset.colorHex;
    // A preset without a list still gives a one-colour list, so colors is not left empty here.
    request.colors = preset.colors.empty() ? std::vector<std::string>{preset.colorHex} : preset.colors;
    request.durationMs = preset.durationMs;
    request.detach = choices.detach;
    request.hold = choices.hold;
    request.mode = choices.mode;
    if (choices.sourceAgent) request.sourceAgent = canonicalAgentID(*choices.sourceAgent);
    request.display = choices.display;
    request.revisit = choices.revisit;
    // A negative idle time becomes 0; for example, -5 gives 0.
    request.revisitIdleSeconds = std::max<std::int64_t>(choices.revisitIdleSeconds, 0);
    request.shape = choices.shape;
    return request;
}

std::optional<PulseRequest> PulseRequest::fromPreset(const Preset& preset, const std::optional<std::string>& colorList,
                                                     const std::optional<std::int64_t>& durationMs,
                                                     const Choices& choices) {
    Preset shaped = preset;
    if (colorList) {
        const auto list = RGB::parseColorList(*colorList);
        if (!list || list->empty()) return std::nullopt;
        // The single colour follows the list's first entry, so the two stay in step.
        shaped.colorHex = list->front();
        shaped.colors = *list;
    }
    if (durationMs) {
        if (*durationMs <= 0) return std::nullopt;
        // Clamped here because the overload called below copies the duration unchanged.
        shaped.durationMs = Preset::clampDuration(*durationMs);
    }
    return fromPreset(shaped, choices);
}

Preset PulseConfig::preset(std::string_view key, const std::optional<std::string>& colorList) const {
    const std::string canonical = canonicalAgentID(key);
    // The argument of value_or is evaluated even for a known key, so the "custom" preset must
    // exist for every lookup.
    Preset preset = Preset::defaultPreset(canonical).value_or([&] {
        Preset custom = *Preset::defaultPreset("custom");
        custom.name = canonical;
        return custom;
    }());
    if (const auto entry = presets.find(canonical); entry != presets.end()) entry->second.apply(preset);
    if (colorList) {
        // A list that does not parse leaves the preset's colours as they were.
        if (const auto list = RGB::parseColorList(*colorList); list && !list->empty()) {
            preset.colorHex = list->front();
            preset.colors = *list;
        }
    }
    return preset;
}

// False does not stop preset() from answering: an unknown key there gets the "custom" look under
// its own name.
bool PulseConfig::hasPreset(std::string_view key) const {
    const std::string canonical = canonicalAgentID(key);
    return Preset::defaultPreset(canonical).has_value() || presets.count(canonical) > 0;
}

SurfaceList PulseConfig::surfacesFor(const std::optional<std::string>& event) const {
    if (event && eventSurfaces) {
        // The canonical name wins over the event's own spelling. An entry with an empty list
        // counts as absent, so the search goes on and may end at the general surfaces.
        for (const std::string& key : {canonicalAgentID(*event), *event}) {
            const auto found = eventSurfaces->find(key);
            if (found != eventSurfaces->end() && !found->second.empty()) return dedupedSurfaces(found->second);
        }
    }
    return resolveSurfaces(surfaces, effectiveDisplay(), effectiveShape());
}

} // namespace vo
