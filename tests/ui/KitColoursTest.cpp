// Palette bars, the canvas's accent colours and the agents' tile accents.
#include "app/core/PaletteCatalog.h"
#include "app/ui/kit/ColorText.h"
#include "app/ui/kit/Palettes.h"
#include "engine/Preset.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

std::vector<std::pair<double, std::string>> readable(const std::vector<GradientStop>& stops) {
    std::vector<std::pair<double, std::string>> out;
    for (const GradientStop& stop : stops) out.emplace_back(stop.position, hexString(stop.color));
    return out;
}

using Stops = std::vector<std::pair<double, std::string>>;

TEST(PaletteBarStops, EvenlySpacedWithWhiteForWhatDoesNotParse) {
    EXPECT_EQ(readable(paletteBarStops({})), (Stops{{0, "#FFFFFF"}, {1, "#FFFFFF"}}));
    EXPECT_EQ(readable(paletteBarStops({"nonsense"})), (Stops{{0, "#FFFFFF"}, {1, "#FFFFFF"}}));
    EXPECT_EQ(readable(paletteBarStops({"#38BDF8"})), (Stops{{0, "#38BDF8"}, {1, "#38BDF8"}}));
    EXPECT_EQ(readable(paletteBarStops({"#FF0000", "oops", "#0000FF"})),
              (Stops{{0, "#FF0000"}, {0.5, "#FFFFFF"}, {1, "#0000FF"}}));
    const auto four = readable(paletteBarStops({"#111111", "#222222", "#333333", "#444444"}));
    ASSERT_EQ(four.size(), 4u);
    EXPECT_NEAR(four[1].first, 1.0 / 3, 1e-12);
    EXPECT_NEAR(four[2].first, 2.0 / 3, 1e-12);
}

TEST(CanvasAccent, PaletteColoursOrTheAgentDefaultsAndAGradientOfAtLeastTwoStops) {
    // No colours: the engine's agent defaults.
    const auto defaults = accentColors({});
    ASSERT_EQ(defaults.size(), Preset::agentDefaultColors().size());
    EXPECT_EQ(hexString(firstAccent({})), hexString(colorFromHex(Preset::agentDefaultColors().front())));
    // One colour: from it to the brand blue.
    EXPECT_EQ(readable(accentGradientStops({"#FF8800"})), (Stops{{0, "#FF8800"}, {1, "#0A84FF"}}));
    // An unreadable colour is a white stop.
    EXPECT_EQ(readable(accentGradientStops({"#FF0000", "xyz"})), (Stops{{0, "#FF0000"}, {1, "#FFFFFF"}}));
    EXPECT_EQ(hexString(firstAccent({"zzz", "#00FF00"})), "#FFFFFF");
}

TEST(AgentGlyphs, SymbolsAndAccentsFromTheirPalettes) {
    EXPECT_STREQ(agentGlyphLook(StudioAgent::cursor).symbol, "cursorarrow.rays");
    EXPECT_STREQ(agentGlyphLook(StudioAgent::opencode).symbol, "terminal");
    // Both take the accent of the "grok" palette.
    EXPECT_EQ(agentAccentColor(StudioAgent::cursor), agentAccentColor(StudioAgent::opencode));
    for (StudioAgent agent : kAllStudioAgents) {
        const auto colours = paletteColors(agentGlyphLook(agent).paletteKey, {});
        const std::string expected = colours.empty() ? "#38BDF8" : hexString(colorFromHex(colours.front()));
        EXPECT_EQ(hexString(agentAccentColor(agent)), expected) << agentGlyphLook(agent).paletteKey;
    }
}

} // namespace
} // namespace vo
