/*
 * Turns the stored preferences, and what a signal brings along, into a palette key and, where
 * needed, explicit colours. An agent's override is looked up first and its default palette stands
 * in when there is none; the key "custom" sends the lookup on to the colours stored for that agent
 * or harness. A custom list counts only with two or more valid colours and is cut to six. No state
 * is kept between calls, and only applyAgentPalette changes the preferences, leaving the saving to
 * its caller.
 */
#include "app/core/AgentPalettes.h"

#include "app/core/DeliveryPolicy.h"
#include "app/core/ModelNames.h"
#include "app/core/PaletteCatalog.h"
#include "app/core/StringHelpers.h"
#include "engine/RGB.h"
#include "engine/Text.h"

#include <algorithm>

namespace vo {

namespace {
constexpr std::size_t kMostColors = 6;

// Keeps the order, so colours from the seventh on are the ones dropped; a shorter list comes back
// unchanged.
std::vector<std::string> firstSix(std::vector<std::string> colors) {
    if (colors.size() > kMostColors) colors.resize(kMostColors);
    return colors;
}
} // namespace

// The answer can be "custom", which says only that the agent has colours of its own;
// resolvedAgentColors finds them.
std::string agentPaletteOverride(const ProPreferences& prefs, StudioAgent agent) {
    auto it = prefs.agentPaletteOverrides.find(std::string(rawValue(agent)));
    if (it != prefs.agentPaletteOverrides.end()) return it->second;
    return defaultAgentPalette(agent);
}

std::vector<std::string> resolvedAgentColors(const ProPreferences& prefs, StudioAgent agent) {
    std::string palette = agentPaletteOverride(prefs, agent);
    if (palette == "custom") {
        auto it = prefs.agentCustomColors.find(std::string(rawValue(agent)));
        auto colors =
            normalizedHexColors(it == prefs.agentCustomColors.end() ? std::vector<std::string>{} : it->second);
        if (colors.size() >= 2) return firstSix(std::move(colors));
        // The key is replaced as well, so the lookup below gets the agent's default palette
        // instead of "custom".
        palette = defaultAgentPalette(agent);
    }
    return paletteColors(palette, prefs.customColors);
}

std::vector<std::string> resolvedCustomColors(const ProPreferences& prefs, const CustomAgent& custom) {
    if (custom.paletteID == "custom") {
        auto colors = normalizedHexColors(custom.customColors);
        if (colors.size() < 2) return {"#38BDF8", "#A855F7"};
        return firstSix(std::move(colors));
    }
    return paletteColors(custom.paletteID, prefs.customColors);
}

std::string rulePaletteID(const ProPreferences& prefs, VeskEventKind event, std::optional<StudioAgent> agent) {
    const EventRule rule = eventRuleOf(prefs, event);
    if (rule.paletteID != "agent") return rule.paletteID;
    if (!agent) return "hermes";
    return agentPaletteOverride(prefs, *agent);
}

PaletteResolution resolveSignalPalette(const ProPreferences& prefs, const EventRule& rule,
                                       const std::optional<std::vector<std::string>>& givenColors,
                                       const std::optional<std::string>& givenPalette, std::optional<StudioAgent> agent,
                                       const std::optional<CustomAgent>& custom, const std::string& agentKey) {
    PaletteResolution out;
    // Counted after normalising: a signal with one valid colour and a palette falls through to the
    // palette.
    const auto given = normalizedHexColors(givenColors.value_or(std::vector<std::string>{}));
    if (given.size() >= 2) {
        out.colors = firstSix(given);
        out.paletteID = "custom";
    } else if (givenPalette) {
        out.paletteID = *givenPalette;
    } else if (rule.paletteID != "agent") {
        out.paletteID = rule.paletteID;
    } else if (agent) {
        out.paletteID = agentPaletteOverride(prefs, *agent);
        if (out.paletteID == "custom") out.colors = resolvedAgentColors(prefs, *agent);
    } else if (custom) {
        out.paletteID = custom->paletteID;
        if (out.paletteID == "custom") out.colors = resolvedCustomColors(prefs, *custom);
    } else {
        // With neither agent nor harness, the key itself may name a palette; it is lower-cased
        // first so that its case does not matter.
        const std::string lowered = lowercased(agentKey);
        out.paletteID = PaletteChoice::lookup(lowered) ? lowered : std::string("hermes");
    }
    return out;
}

std::string accentColor(const std::vector<std::string>& colors) {
    return colors.empty() ? std::string("#38BDF8") : colors.front();
}

std::string paleColorAfter(const std::optional<std::string>& last) {
    // A missing colour is read as white, which mixing leaves white. Otherwise each channel moves
    // 35 % of its distance to 1: 0.2 becomes 0.2 + 0.8 × 0.35 = 0.48.
    const auto parsed = RGB::fromHex(last.value_or("#FFFFFF"));
    if (!parsed) return "#FFFFFF";
    return parsed->mixed(RGB::clamped(1, 1, 1), 0.35).hexString();
}

void applyAgentPalette(ProPreferences& prefs, StudioAgent agent, const std::optional<std::string>& paletteID,
                       const std::optional<std::vector<std::string>>& colors) {
    const std::string key(rawValue(agent));
    // No palette means back to the default. Both entries go, so old colours cannot return with a
    // later "custom".
    if (!paletteID) {
        prefs.agentPaletteOverrides.erase(key);
        prefs.agentCustomColors.erase(key);
        return;
    }
    prefs.agentPaletteOverrides[key] = *paletteID;
    if (colors) {
        const auto list = normalizedHexColors(*colors);
        // A list with fewer than two valid colours leaves the stored ones as they were.
        if (list.size() >= 2) prefs.agentCustomColors[key] = firstSix(list);
    } else if (*paletteID != "custom") {
        prefs.agentCustomColors.erase(key);
    }
}

} // namespace vo
