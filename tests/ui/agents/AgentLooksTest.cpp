// The agents' tiles: each tool's symbol and the accent of its palette.
#include "app/core/PaletteCatalog.h"
#include "app/ui/agents/AgentLooks.h"
#include "app/ui/agents/AgentToolOf.h"
#include "app/ui/kit/ColorText.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

TEST(AgentGlyphs, SymbolsAndAccentsFromTheirPalettes) {
    EXPECT_EQ(agentGlyphLook(StudioAgent::cursor).symbol, "cursorarrow.rays");
    EXPECT_EQ(agentGlyphLook(StudioAgent::opencode).symbol, "terminal");
    // Both take the accent of the "grok" palette.
    EXPECT_EQ(agentAccentColor(StudioAgent::cursor), agentAccentColor(StudioAgent::opencode));
    for (StudioAgent agent : kAllStudioAgents) {
        const auto colours = paletteColors(agentGlyphLook(agent).paletteKey, {});
        const std::string expected = colours.empty() ? "#38BDF8" : hexString(colorFromHex(colours.front()));
        EXPECT_EQ(hexString(agentAccentColor(agent)), expected) << agentGlyphLook(agent).paletteKey;
    }
}

TEST(AgentGlyphs, QmlReadsThemByTool) {
    const AgentLooks looks;
    const auto nobody = static_cast<AgentTool::Kind>(99);
    EXPECT_EQ(looks.symbol(AgentTool::Claude), QStringLiteral("asterisk"));
    EXPECT_EQ(looks.accent(AgentTool::Codex), agentAccentColor(StudioAgent::codex));
    EXPECT_EQ(looks.symbol(nobody), QString());
    EXPECT_EQ(looks.accent(nobody), QColor(Qt::white));
    for (StudioAgent agent : kAllStudioAgents) // object names keep each tool's raw word
        EXPECT_EQ(looks.word(agentToolOf(agent)).toStdString(), rawValue(agent));
    EXPECT_EQ(looks.word(nobody), QString());
}

} // namespace
} // namespace vo
