#include "app/ui/agents/AgentNames.h"

#include "app/core/StringHelpers.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace vo {

namespace {

struct AgentTexts {
    std::string display;
    std::string shortName;
    std::string folderHint;
};

const AgentTexts& texts(StudioAgent agent) {
    // In the order of kAllStudioAgents.
    static const std::array<AgentTexts, 7> table{{
        {"Antigravity", "Antigravity", "~/.gemini/config"},
        {"Hermes", "Hermes", "~/.hermes"},
        {"Claude Code", "Claude", "~/.claude"},
        {"Codex", "Codex", "~/.codex"},
        {"Grok Build", "Grok Build", "~/.cursor or ~/.grok"},
        {"Gemini CLI", "Gemini", "~/.gemini"},
        {"OpenCode", "OpenCode", "~/.config/opencode"},
    }};
    return table[static_cast<std::size_t>(agent)];
}

// The slug without its dashes, so that "Open Code", "open-code" and "OpenCode" compare equal.
std::string squeezed(std::string_view text) {
    std::string slug = agentSlug(std::string(text));
    slug.erase(std::remove(slug.begin(), slug.end(), '-'), slug.end());
    return slug;
}

} // namespace

const std::string& agentDisplayName(StudioAgent agent) { return texts(agent).display; }
const std::string& agentShortName(StudioAgent agent) { return texts(agent).shortName; }
const std::string& agentFolderHint(StudioAgent agent) { return texts(agent).folderHint; }

std::optional<StudioAgent> builtInAgentNamed(std::string_view name) {
    const std::string wanted = squeezed(name);
    if (wanted.empty()) return std::nullopt;
    for (StudioAgent agent : kAllStudioAgents) {
        for (std::string_view known :
             {rawValue(agent), std::string_view(agentDisplayName(agent)), std::string_view(agentShortName(agent))}) {
            if (squeezed(known) == wanted) return agent;
        }
    }
    return std::nullopt;
}

} // namespace vo
