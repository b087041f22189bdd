/*
 * Maps the model's values to the fixed texts the interface shows. Enum values go through switches
 * that each end in a fallback word, while tool labels and palettes are copied out of the agent
 * catalogue. A signal's label is the one real search: it tries the resolved tool, then the custom
 * agents, then the known families, and returns on the first match; only a key that matches none of
 * them is formatted as it stands.
 */
#include "app/core/ModelNames.h"

#include "app/core/AgentCatalog.h"
#include "app/core/StringHelpers.h"
#include "engine/AgentAliases.h"

#include <QString>

#include <map>

namespace vo {

namespace {
std::string capitalizedWords(const std::string& text) {
    // Words separated by white space: the first letter upper-cased, the others lower-cased (Unicode case mapping).
    QString out = QString::fromStdString(text);
    bool start = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c.isSpace()) {
            start = true;
            continue;
        }
        // A character other than white space ends the word start, letter or not: "3d VIEW" becomes
        // "3d View", since the digit already used up the start. Surrogate halves stay as they are.
        if (c.isLetter() && !c.isSurrogate()) out[i] = start ? c.toUpper() : c.toLower();
        start = false;
    }
    return out.toStdString();
}

} // namespace

std::string eventWord(VeskEventKind event) {
    switch (event) {
    case VeskEventKind::done: return "Done";
    case VeskEventKind::approval: return "Approval";
    case VeskEventKind::error: return "Error";
    }
    return "Done";
}

std::string surfaceName(AuraSurface surface) {
    switch (surface) {
    case AuraSurface::bezel: return "Screen Edge";
    case AuraSurface::notch: return "Camera Notch";
    case AuraSurface::pointer: return "Cursor Ribbon";
    case AuraSurface::window: return "Active Window";
    }
    return "Screen Edge";
}

std::string builtInAgentLabel(StudioAgent agent) { return std::string(catalogRow(agent).label); }

std::string defaultAgentPalette(StudioAgent agent) { return std::string(catalogRow(agent).palette); }

std::string iconResourceName(IconFinish finish) {
    switch (finish) {
    case IconFinish::hermesGlass: return "hermes-glass";
    case IconFinish::titaniumHermes: return "titanium-hermes";
    case IconFinish::titaniumGold: return "titanium-gold";
    case IconFinish::antigravityGlass: return "antigravity-glass";
    case IconFinish::claudeGlass: return "claude-glass";
    }
    return "hermes-glass";
}

std::string signalAgentLabel(const std::string& key, std::optional<StudioAgent> agent,
                             const std::vector<CustomAgent>& customAgents) {
    if (agent) return builtInAgentLabel(*agent);
    // An empty slug is skipped so that it cannot match a custom agent whose id is empty.
    if (const std::string slug = agentSlug(key); !slug.empty()) {
        for (const auto& custom : customAgents) {
            if (custom.id == slug) return custom.displayName;
        }
    }
    // A family the engine's aliases name ("anthropic" is claude): a tool's family by the tool's short name, and
    // the families that are no tool.
    const std::string family = canonicalAgentID(key);
    for (const AgentCatalogRow& row : agentCatalog())
        if (row.key == family) return std::string(row.shortName);
    static const std::map<std::string, std::string> kOtherFamilies{
        {"grok", "Grok"}, {"approval", "Attention"}, {"error", "Error"}};
    auto it = kOtherFamilies.find(family);
    if (it != kOtherFamilies.end()) return it->second;
    // The raw key is formatted here, not the canonical family, so the words are those the signal
    // carried.
    return capitalizedWords(key);
}

} // namespace vo
