#pragma once
#include "app/core/Model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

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

// What became of an add-sheet request: a built-in tool (which one), a custom harness or the universal prompt, and
// whether the prompt reached the clipboard. QML reads it as the value type `addAgentOutcome`; the tool is for the
// onboarding's panel (C++), which selects that tool's tile.
struct AddAgentOutcome {
    Q_GADGET
    QML_VALUE_TYPE(addAgentOutcome)
    Q_PROPERTY(bool builtIn READ builtIn)
    Q_PROPERTY(bool copied MEMBER copied)

public:
    AddAgentDecision::Kind kind = AddAgentDecision::Kind::customHarness;
    std::optional<StudioAgent> agent; // the built-in tool
    bool copied = false;

    bool builtIn() const { return kind == AddAgentDecision::Kind::builtIn; }
    bool operator==(const AddAgentOutcome&) const = default;
};

// `existing` finds a stored harness by key: on a clash the store keeps the stored appearance, and so does the
// prompt.
AddAgentDecision decideAddAgent(const AddAgentRequest& request,
                                const std::function<std::optional<CustomAgent>(const std::string&)>& existing);

} // namespace vo
