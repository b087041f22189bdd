/*
 * Builds presets from a key: a name, a main colour, a colour list and a duration held within fixed
 * limits. The key is reduced to its canonical form and matched against the built-in names, and the
 * matching palette is copied into a new Preset. The palettes and key lists are function-local
 * statics, built on first use and handed out by reference.
 */
#include "engine/Preset.h"

#include "engine/AgentAliases.h"

#include <utility>

namespace vo {

Preset::Preset(std::string name_, std::string colorHex_, std::optional<std::vector<std::string>> colors_,
               std::int64_t durationMs_)
    : name(std::move(name_)), colorHex(std::move(colorHex_)), durationMs(clampDuration(durationMs_)) {
    // An absent and an empty list both become one entry, so colors is not empty after
    // construction. The fallback reads the member colorHex because the parameter has been moved
    // from.
    if (colors_ && !colors_->empty())
        colors = std::move(*colors_);
    else
        colors = {colorHex};
}

std::int64_t Preset::clampDuration(std::int64_t value) {
    // Out-of-range values are pulled to the nearest limit rather than refused.
    if (value < minDurationMs) return minDurationMs;
    if (value > maxDurationMs) return maxDurationMs;
    return value;
}

const std::vector<std::string>& Preset::antigravityColors() {
    static const std::vector<std::string> list{"#4285F4", "#26C6DA", "#34A853", "#FBBC05",
                                               "#FF6D3B", "#EA4335", "#B366FF"};
    return list;
}

// Returns the very same list, so an edit to those colours changes both presets.
const std::vector<std::string>& Preset::geminiColors() { return antigravityColors(); }

const std::vector<std::string>& Preset::agentDefaultColors() {
    static const std::vector<std::string> list{"#FFFFFF", "#E0F2FE", "#38BDF8", "#0A84FF",
                                               "#FFFFFF", "#60A5FA", "#1D4ED8", "#BAE6FD"};
    return list;
}

const std::vector<std::string>& Preset::claudeColors() {
    static const std::vector<std::string> list{"#D97757", "#E8956F", "#F6C2A8", "#C85A32", "#FFAD85", "#B54A27"};
    return list;
}

const std::vector<std::string>& Preset::codexColors() {
    static const std::vector<std::string> list{"#3B82F6", "#6366F1", "#8B5CF6", "#C4B5FD", "#FFFFFF", "#4C1D95"};
    return list;
}

const std::vector<std::string>& Preset::grokColors() {
    static const std::vector<std::string> list{"#FFFFFF", "#D4D4D8", "#3F3F46", "#09090B", "#F4F4F5", "#71717A"};
    return list;
}

const std::vector<std::string>& Preset::approvalColors() {
    static const std::vector<std::string> list{"#FFE600", "#FFD60A", "#FFF4A3", "#F5C400", "#FFEA00"};
    return list;
}

const std::vector<std::string>& Preset::errorColors() {
    static const std::vector<std::string> list{"#C1121F", "#7A0019", "#E01E37", "#6A040F", "#A4161A", "#BA1826"};
    return list;
}

const std::vector<std::string>& Preset::defaultCustomColors() {
    static const std::vector<std::string> list{"#FFFFFF", "#BAE6FD", "#60A5FA"};
    return list;
}

// Kept by hand beside defaultPreset and agentKeys: a new key needs an entry here and a branch
// there, and one in agentKeys too if it names an agent.
const std::vector<std::string>& Preset::builtInKeys() {
    static const std::vector<std::string> list{"antigravity", "hermes",   "claude", "codex", "grok",
                                               "gemini",      "approval", "error",  "custom"};
    return list;
}

const std::vector<std::string>& Preset::agentKeys() {
    static const std::vector<std::string> list{"antigravity", "hermes", "claude", "codex", "grok", "gemini"};
    return list;
}

std::optional<Preset> Preset::defaultPreset(std::string_view key) {
    // Aliases are resolved first, so the branches compare canonical names only and the preset
    // carries that name, not the caller's spelling.
    const std::string canonical = canonicalAgentID(key);
    if (canonical == "antigravity") return Preset("antigravity", "#4285F4", antigravityColors(), 2200);
    if (canonical == "gemini") return Preset("gemini", "#4285F4", geminiColors(), 2200);
    if (canonical == "hermes") return Preset("hermes", "#0A84FF", agentDefaultColors(), 2200);
    if (canonical == "claude") return Preset("claude", "#D97757", claudeColors(), 2200);
    // The main colour need not lead its palette: #6366F1 is the second entry of codexColors.
    if (canonical == "codex") return Preset("codex", "#6366F1", codexColors(), 2200);
    if (canonical == "grok") return Preset("grok", "#D4D4D8", grokColors(), 2200);
    if (canonical == "approval") return Preset("approval", "#FFD60A", approvalColors(), 2400);
    if (canonical == "error") return Preset("error", "#C1121F", errorColors(), 2400);
    if (canonical == "custom") return Preset("custom", "#FFFFFF", defaultCustomColors(), 2200);
    return std::nullopt;
}

} // namespace vo
