/*
 * Looks up an agent's symbol, accent colour and raw word for its tile. The QML methods first map
 * the tool to a StudioAgent and fall back to an empty string or white when there is none.
 */
#include "app/ui/agents/AgentLooks.h"

#include "app/core/PaletteCatalog.h"
#include "app/ui/agents/AgentToolOf.h"
#include "app/ui/kit/ColorText.h"

#include <array>

namespace vo {

AgentGlyphLook agentGlyphLook(StudioAgent agent) {
    const AgentCatalogRow& row = catalogRow(agent);
    // The symbol and palette key are views that own no text, so they rely on the catalogue's
    // strings staying alive.
    return {agent, row.symbol, row.palette};
}

QColor agentAccentColor(StudioAgent agent) {
    const std::vector<std::string> colors = paletteColors(agentGlyphLook(agent).paletteKey, {});
    return colorFromHex(colors.empty() ? std::string("#38BDF8") : colors.front());
}

QString AgentLooks::symbol(AgentTool::Kind tool) const {
    const auto a = studioAgentOf(tool);
    // A string_view need not end in a null character, so the length is passed along.
    return a ? QString::fromUtf8(agentGlyphLook(*a).symbol.data(), qsizetype(agentGlyphLook(*a).symbol.size()))
             : QString();
}

QColor AgentLooks::accent(AgentTool::Kind tool) const {
    const auto a = studioAgentOf(tool);
    return a ? agentAccentColor(*a) : QColor(Qt::white);
}

QString AgentLooks::word(AgentTool::Kind tool) const {
    const auto a = studioAgentOf(tool);
    return a ? QString::fromUtf8(rawValue(*a).data(), static_cast<qsizetype>(rawValue(*a).size())) : QString();
}

} // namespace vo
