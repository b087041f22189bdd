#include "app/ui/agents/AgentLooks.h"

#include "app/core/PaletteCatalog.h"
#include "app/ui/agents/AgentToolOf.h"
#include "app/ui/kit/ColorText.h"

#include <array>

namespace vo {

const AgentGlyphLook& agentGlyphLook(StudioAgent agent) {
    static const std::array<AgentGlyphLook, 7> table{{
        {StudioAgent::antigravity, "circle.hexagongrid", "antigravity"},
        {StudioAgent::hermes, "bolt", "hermes"},
        {StudioAgent::claude, "asterisk", "claude"},
        {StudioAgent::codex, "chevron.left.forwardslash.chevron.right", "codex"},
        {StudioAgent::cursor, "cursorarrow.rays", "grok"},
        {StudioAgent::gemini, "sparkle", "gemini"},
        {StudioAgent::opencode, "terminal", "grok"},
    }};
    for (const AgentGlyphLook& look : table)
        if (look.agent == agent) return look;
    return table[0];
}

QColor agentAccentColor(StudioAgent agent) {
    const std::vector<std::string> colors = paletteColors(agentGlyphLook(agent).paletteKey, {});
    return colorFromHex(colors.empty() ? std::string("#38BDF8") : colors.front());
}

QString AgentLooks::symbol(AgentTool::Kind tool) const {
    const auto a = studioAgentOf(tool);
    return a ? QString::fromUtf8(agentGlyphLook(*a).symbol) : QString();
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
