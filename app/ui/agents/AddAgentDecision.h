#pragma once
#include "app/core/Model.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// What "Copy Setup Prompt" of the add-agent sheet does with what the user typed and picked: store a named harness,
// treat the name as the built-in tool it names, or copy the universal prompt that lets the harness name itself.
namespace vo {

struct AddAgentRequest {
    std::string name; // as typed
    std::string symbolName = "terminal";
    std::string paletteID = "hermes";
    std::vector<std::string> colorHexes; // the two wells, "#RRGGBB"
    bool paletteTouched = false;         // the user picked a palette or a colour in the sheet
};

struct AddAgentDecision {
    enum class Kind { customHarness, builtIn, universal };
    Kind kind = Kind::universal;
    std::string trimmedName;
    std::string slug;

    // customHarness: the harness to store.
    CustomAgent harness;

    // builtIn: the tool, and its palette override when the user chose one in the sheet.
    std::optional<StudioAgent> agent;
    std::optional<std::string> overridePalette;
    std::optional<std::vector<std::string>> overrideColors;

    // customHarness and universal: the prompt's inputs.
    std::optional<std::string> promptName;
    std::string promptPalette;
    std::optional<std::vector<std::string>> promptColors;

    std::string toast;
};

// `existing` finds a stored harness by key: on a clash the store keeps the stored appearance, and so does the
// prompt.
AddAgentDecision decideAddAgent(const AddAgentRequest& request,
                                const std::function<std::optional<CustomAgent>(const std::string&)>& existing);

} // namespace vo
