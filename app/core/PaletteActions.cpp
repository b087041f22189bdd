/*
 * Turns palette edits into preference updates and, where an edit touches the default glow, into
 * previews. An edit is stored before its preview is asked for; single choices go through update,
 * while colour drags and agent palettes go through updateSettling. The preferences keeper and the
 * preview player are held by reference, so both must outlive this object.
 */
#include "app/core/PaletteActions.h"

#include "app/core/AgentPalettes.h"
#include "app/core/DeliveryPolicy.h"
#include "app/core/PreferencesKeeper.h"
#include "app/core/PreviewPlayer.h"

#include "engine/RGB.h"

namespace vo {

PaletteActions::PaletteActions(PreferencesKeeper& prefs, PreviewPlayer& previews)
    : prefs_(prefs), previews_(previews) {}

const ProPreferences& PaletteActions::prefs() const { return prefs_.value(); }

void PaletteActions::selectPalette(const std::string& paletteID) {
    setSelectedPaletteID(paletteID);
    previews_.previewChange(requestedSurfaces(prefs().activeSurfaces), paletteID);
}

void PaletteActions::setSelectedPaletteID(const std::string& paletteID) {
    prefs_.update([&](ProPreferences& p) { p.selectedPaletteID = paletteID; });
}

void PaletteActions::setCustomColor(int index, const QColor& color) {
    std::string hex = "#FFFFFF";
    if (color.isValid()) {
        const QColor srgb = color.toRgb();
        hex = RGB::clamped(srgb.redF(), srgb.greenF(), srgb.blueF()).hexString();
    }
    prefs_.updateSettling([&](ProPreferences& p) {
        if (index >= 0 && static_cast<std::size_t>(index) < p.customColors.size())
            p.customColors[static_cast<std::size_t>(index)] = hex;
    });
    if (prefs().selectedPaletteID != "custom") return;
    // The surfaces are read when the lambda runs, so a throttled preview uses the selection of
    // that moment. The lambda holds this object's pointer.
    previews_.throttled([this]() { previews_.previewChange(requestedSurfaces(prefs().activeSurfaces), "custom"); });
}

void PaletteActions::addCustomColor() {
    // Five colours still allow one more, giving six; at six the call does nothing.
    if (prefs().customColors.size() > 5) return;
    const auto last = prefs().customColors.empty() ? std::nullopt : std::optional(prefs().customColors.back());
    const std::string added = paleColorAfter(last);
    prefs_.update([&](ProPreferences& p) { p.customColors.push_back(added); });
}

void PaletteActions::removeCustomColor(int index) {
    // Three colours can drop to two, while two stay. A negative index is tested before the cast,
    // which would turn -1 into a huge number.
    if (prefs().customColors.size() < 3 || index < 0 || static_cast<std::size_t>(index) >= prefs().customColors.size())
        return;
    prefs_.update([&](ProPreferences& p) { p.customColors.erase(p.customColors.begin() + index); });
}

void PaletteActions::setAgentPalette(StudioAgent agent, const std::optional<std::string>& paletteID,
                                     const std::optional<std::vector<std::string>>& colors) {
    prefs_.updateSettling([&](ProPreferences& p) { applyAgentPalette(p, agent, paletteID, colors); });
}

} // namespace vo
