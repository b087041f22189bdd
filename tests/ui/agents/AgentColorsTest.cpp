/*
 * Checks how stored colours become the two hex values that seed a colour popover, which wells
 * follow a palette pick, and that a column count never drops below one.
 */
#include "app/ui/agents/AgentColors.h"

#include "app/core/PaletteCatalog.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

TEST(AgentColors, PopoverSeedsFromTheAgentsColours) {
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(agentPopoverSeed({}), (P{"#38BDF8", "#A5E1FC"}));
    // A lone colour gets a second one that matches a 55% mix toward white: 0x0A is 10, and 10 +
    // 0.55 × 245 is about 145, or 0x91.
    EXPECT_EQ(agentPopoverSeed({"#0A84FF"}), (P{"#0A84FF", "#91C8FF"}));
    EXPECT_EQ(agentPopoverSeed({"junk"}), (P{"#FFFFFF", "#FFFFFF"}));
    EXPECT_EQ(agentPopoverSeed({"#fa0", "#112233", "#445566"}), (P{"#FFAA00", "#112233"}));
}

TEST(AgentColors, HarnessSeedsFromItsCustomColours) {
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(customPopoverSeed({"#123456", "#abcdef"}), (P{"#123456", "#ABCDEF"}));
    // Here a missing second colour is a fixed default, not a tint of the first.
    EXPECT_EQ(customPopoverSeed({"#123456"}), (P{"#123456", "#A855F7"}));
    EXPECT_EQ(customPopoverSeed({}), (P{"#38BDF8", "#A855F7"}));
    EXPECT_EQ(customPopoverSeed({"nope", "#000"}), (P{"#FFFFFF", "#000000"}));
}

TEST(AgentColors, PalettePickShowsThePaletteAndCustomBringsBackTheSavedColours) {
    const std::pair<std::string, std::string> wells{"#010203", "#040506"};
    const auto [first, last] = paletteSwatchPair("claude");
    EXPECT_EQ(wellsAfterPalettePick("claude", wells, {"#AAAAAA", "#BBBBBB"}), std::make_pair(first, last));
    EXPECT_EQ(wellsAfterPalettePick("custom", wells, {"#aaaaaa", "#BBBBBB", "#CCCCCC"}),
              std::make_pair(std::string("#AAAAAA"), std::string("#BBBBBB")));
    // Restoring needs a saved pair; with fewer than two colours the current wells stay.
    EXPECT_EQ(wellsAfterPalettePick("custom", wells, {"#AAAAAA"}), wells);
    EXPECT_EQ(wellsAfterPalettePick("custom", wells, {}), wells);
}

TEST(AgentColors, PaletteGridColumns) {
    EXPECT_EQ(paletteGridColumns(3), 3);
    EXPECT_EQ(paletteGridColumns(2), 2);
    EXPECT_EQ(paletteGridColumns(1), 1);
    EXPECT_EQ(paletteGridColumns(0), 1);
    EXPECT_EQ(paletteGridColumns(-3), 1);
}

} // namespace
} // namespace vo
