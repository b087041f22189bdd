/*
 * Sorts a request to add an agent into one of three outcomes: a universal prompt when the name
 * gives no slug, a built-in tool, or a custom harness. It only fills in the decision, with prompt
 * data, harness and toast; the one thing it asks of the outside is the lookup of a stored harness
 * by slug.
 */
#include "app/ui/agents/AddAgentDecision.h"

#include "app/core/StringHelpers.h"
#include "app/ui/agents/AgentNames.h"
#include "engine/Text.h"

namespace vo {

AddAgentDecision decideAddAgent(const AddAgentRequest& request,
                                const std::function<std::optional<CustomAgent>(const std::string&)>& existing) {
    AddAgentDecision d;
    d.trimmedName = trimmedWhitespace(request.name);
    d.slug = d.trimmedName.empty() ? std::string() : agentSlug(d.trimmedName);
    const std::vector<std::string> colors = normalizedHexColors(request.colorHexes);
    const bool custom = request.paletteID == "custom";

    if (d.slug.empty()) {
        d.kind = AddAgentDecision::Kind::universal;
        d.promptPalette = request.paletteID;
        if (custom) d.promptColors = request.colorHexes;
        d.toast = "Universal setup prompt copied — paste it into any harness.";
        return d;
    }

    if (const auto agent = builtInAgentNamed(d.trimmedName)) {
        d.kind = AddAgentDecision::Kind::builtIn;
        d.agent = agent;
        // An untouched palette leaves the override fields unset, so asking for the prompt alone
        // does not request new colours.
        if (request.paletteTouched) {
            d.overridePalette = request.paletteID;
            if (custom) d.overrideColors = colors;
        }
        d.toast = agentDisplayName(*agent) + (request.paletteTouched ? " is built in — colors saved and prompt copied."
                                                                     : " is built in — prompt copied.");
        return d;
    }

    d.kind = AddAgentDecision::Kind::customHarness;
    d.harness.id = d.slug;
    d.harness.displayName = d.trimmedName;
    d.harness.paletteID = request.paletteID;
    // Kept in normalised form whatever the palette, while the prompt gets colours only for
    // "custom".
    d.harness.customColors = colors;
    d.harness.symbolName = request.symbolName;
    d.harness.isLive = false;
    d.harness.promptCopied = true;

    d.promptName = d.trimmedName;
    d.promptPalette = request.paletteID;
    if (custom) d.promptColors = request.colorHexes;
    // The lookup goes by slug, so a differently typed name can find the same harness. An empty
    // callback counts as nothing stored.
    if (const auto stored = existing ? existing(d.slug) : std::nullopt) {
        // The store merges into the stored harness and keeps its palette and colours: the prompt must carry what
        // will actually glow.
        if (!stored->displayName.empty()) d.promptName = stored->displayName;
        d.promptPalette = stored->paletteID;
        // Clears the request's colours first: if the request says "custom" but the stored palette
        // is "claude", the prompt must not keep them.
        d.promptColors.reset();
        if (stored->paletteID == "custom") d.promptColors = stored->customColors;
    }
    // The toast repeats the name as typed, even where the prompt uses the stored one.
    d.toast = "Prompt copied — paste it into " + isolated(d.trimmedName);
    return d;
}

} // namespace vo
