#pragma once
#include "app/core/Model.h"

#include <optional>
#include <string>
#include <vector>

// Which colours each agent glows in: the agents' own palettes and overrides, custom harness colours, and the
// palette a signal resolves to. Pure functions of the preferences.
namespace vo {

// The agent's stored override, as stored, else its own palette.
std::string agentPaletteOverride(const ProPreferences& prefs, StudioAgent agent);

// The agent's colours: its own 2 to 6 colours under a "custom" override (the first six of more); with fewer,
// its own palette's colours; otherwise the override palette's colours.
std::vector<std::string> resolvedAgentColors(const ProPreferences& prefs, StudioAgent agent);

// A harness's colours: under "custom" its own 2 to 6 colours ("#38BDF8", "#A855F7" with fewer); otherwise its
// palette's colours.
std::vector<std::string> resolvedCustomColors(const ProPreferences& prefs, const CustomAgent& custom);

// The palette of an event's rule for an agent: the rule's own, or for "agent" the agent's override ("hermes"
// without an agent).
std::string rulePaletteID(const ProPreferences& prefs, VeskEventKind event, std::optional<StudioAgent> agent);

// The palette and explicit colours of one signal, in the policy's order: two or more valid given colours (the
// first six, palette "custom"); a given palette; the rule's palette unless it is "agent"; the agent's own; the
// harness's own; a palette named like the key; "hermes".
struct PaletteResolution {
    std::string paletteID;
    std::optional<std::vector<std::string>> colors;
    bool operator==(const PaletteResolution&) const = default;
};
PaletteResolution resolveSignalPalette(const ProPreferences& prefs, const EventRule& rule,
                                       const std::optional<std::vector<std::string>>& givenColors,
                                       const std::optional<std::string>& givenPalette, std::optional<StudioAgent> agent,
                                       const std::optional<CustomAgent>& custom, const std::string& agentKey);

// The first colour of a list, "#38BDF8" for an empty one.
std::string accentColor(const std::vector<std::string>& colors);

// The colour added after `last` in the user's list: 35 % of the way to white, "#FFFFFF" when `last` is none or
// no colour.
std::string paleColorAfter(const std::optional<std::string>& last);

// Sets or clears an agent's override and own colours in `prefs` (not normalised).
void applyAgentPalette(ProPreferences& prefs, StudioAgent agent, const std::optional<std::string>& paletteID,
                       const std::optional<std::vector<std::string>>& colors);

} // namespace vo
