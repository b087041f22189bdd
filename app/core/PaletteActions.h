#pragma once
#include "app/core/Model.h"

#include <QColor>

#include <optional>
#include <string>
#include <vector>

namespace vo {

class PreferencesKeeper;
class PreviewPlayer;

// The studio's palette controls: the palette every glow uses by default, its custom colours, and a tool's own
// palette. A colour well and the tools' colour editor send a change per movement: published at once, written once
// the movement settles. Choosing a palette previews it on the active surfaces; dragging a custom colour previews it
// at a steady pace while the custom palette is the chosen one.
class PaletteActions {
public:
    PaletteActions(PreferencesKeeper& prefs, PreviewPlayer& previews);

    // Chooses the palette and previews it.
    void selectPalette(const std::string& paletteID);
    // Chooses the palette without a preview.
    void setSelectedPaletteID(const std::string& paletteID);
    // A colour well's value, converted to sRGB and clamped; a colour that cannot be converted is white. An index
    // past the list changes nothing.
    void setCustomColor(int index, const QColor& color);
    // Adds a pale colour after the last one, up to six.
    void addCustomColor();
    // Removes a colour, keeping at least two.
    void removeCustomColor(int index);
    // A tool's palette: none goes back to the tool's own; no colours keeps the stored ones.
    void setAgentPalette(StudioAgent agent, const std::optional<std::string>& paletteID,
                         const std::optional<std::vector<std::string>>& colors);

private:
    const ProPreferences& prefs() const;

    PreferencesKeeper& prefs_;
    PreviewPlayer& previews_;
};

} // namespace vo
