/*
 * Works out the hex texts that the two colour wells of an editor start with or take after a
 * palette pick, and the palette grid's column count. The seeds and catalogue picks pass through
 * drawnHex, so unreadable text ends up as white.
 */
#include "app/ui/agents/AgentColors.h"

#include "app/core/PaletteCatalog.h"
#include "app/core/StringHelpers.h"
#include "engine/RGB.h"

namespace vo {

std::string drawnHex(const std::string& text) {
    const auto colour = RGB::fromHex(text);
    return colour ? colour->hexString() : "#FFFFFF";
}

std::pair<std::string, std::string> agentPopoverSeed(const std::vector<std::string>& colors) {
    const std::string first = colors.empty() ? "#38BDF8" : colors[0];
    // Lightens the first colour as given, before drawnHex; if that yields nothing, the second well
    // is white.
    const std::string second = colors.size() >= 2 ? colors[1] : lightenedHexColor(first, 0.55).value_or("#FFFFFF");
    return {drawnHex(first), drawnHex(second)};
}

std::pair<std::string, std::string> customPopoverSeed(const std::vector<std::string>& customColors) {
    const std::string first = customColors.size() >= 1 ? customColors[0] : "#38BDF8";
    // Unlike the agent's seed, a missing second colour is a fixed one, not derived from the first.
    const std::string second = customColors.size() >= 2 ? customColors[1] : "#A855F7";
    return {drawnHex(first), drawnHex(second)};
}

std::pair<std::string, std::string> wellsAfterPalettePick(const std::string& paletteID,
                                                          const std::pair<std::string, std::string>& wells,
                                                          const std::vector<std::string>& savedCustom) {
    if (paletteID == "custom") {
        const std::vector<std::string> saved = normalizedHexColors(savedCustom);
        // Counts the colours after normalising, not the stored entries.
        if (saved.size() >= 2) return {saved[0], saved[1]};
        return wells;
    }
    const auto [first, last] = paletteSwatchPair(paletteID);
    return {drawnHex(first), drawnHex(last)};
}

// Zero and negative counts also give 1, so the grid always has a column.
int paletteGridColumns(int wanted) { return wanted >= 2 ? wanted : 1; }

} // namespace vo
