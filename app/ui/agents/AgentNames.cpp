/*
 * Holds the display name, short name and folder hint of each built-in agent in one table and
 * matches typed names against them. The table is built on first use and never changed, so the
 * accessors can return references.
 */
#include "app/ui/agents/AgentNames.h"

#include "app/core/StringHelpers.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vo {

namespace {

struct AgentTexts {
    std::string display;
    std::string shortName;
    std::string folderHint;
};

// The catalogue's words as the views hand them out, by reference.
const AgentTexts& texts(StudioAgent agent) {
    // Filled in kAllStudioAgents order but indexed below by enum value, so the two orders must
    // agree.
    static const std::vector<AgentTexts> table = [] {
        std::vector<AgentTexts> out;
        for (StudioAgent a : kAllStudioAgents) {
            const AgentCatalogRow& row = catalogRow(a);
            // This is the overload that takes a catalogue row; the accessor below would re-enter
            // this table's initialisation.
            out.push_back({std::string(row.label), std::string(row.shortName), agentFolderHint(row)});
        }
        return out;
    }();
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
    // A name with nothing left after squeezing matches no tool.
    if (wanted.empty()) return std::nullopt;
    for (StudioAgent agent : kAllStudioAgents) {
        for (std::string_view known :
             {rawValue(agent), std::string_view(agentDisplayName(agent)), std::string_view(agentShortName(agent))}) {
            // Both sides are squeezed alike; the first match in agent order wins.
            if (squeezed(known) == wanted) return agent;
        }
    }
    return std::nullopt;
}

} // namespace vo
