#include "app/core/ProStore.h"

#include "app/core/AgentPalettes.h"
#include "app/core/DeliveryPolicy.h"
#include "app/core/StoreInternal.h"

#include "engine/RGB.h"

#include <QColor>

namespace vo {

using namespace store;

namespace {

QStringList toQStringList(const std::vector<std::string>& texts) {
    QStringList out;
    for (const auto& text : texts) out << QString::fromStdString(text);
    return out;
}

std::vector<std::string> toStdList(const QStringList& texts) {
    std::vector<std::string> out;
    for (const auto& text : texts) out.push_back(text.toStdString());
    return out;
}

// A parsed "#RRGGBB" as a display colour; white when it does not parse.
QColor displayColor(const std::string& hex) {
    const auto parsed = RGB::fromHex(hex);
    if (!parsed) return QColor(Qt::white);
    return QColor::fromRgbF(static_cast<float>(parsed->r()), static_cast<float>(parsed->g()),
                            static_cast<float>(parsed->b()), 1.0f);
}

} // namespace

// ---- Reading ----

QString ProStore::agentPaletteOverride(StudioAgent agent) const {
    return QString::fromStdString(vo::agentPaletteOverride(prefs(), agent));
}

QStringList ProStore::resolvedAgentColors(StudioAgent agent) const {
    return toQStringList(vo::resolvedAgentColors(prefs(), agent));
}

QStringList ProStore::resolvedCustomColors(const QString& customAgentID) const {
    const auto custom = customAgent(customAgentID.toStdString());
    return custom ? toQStringList(vo::resolvedCustomColors(prefs(), *custom)) : QStringList();
}

QColor ProStore::agentAccentColor(StudioAgent agent) const {
    return displayColor(accentColor(vo::resolvedAgentColors(prefs(), agent)));
}

QColor ProStore::paletteAccentColor(const QString& customAgentID) const {
    const auto custom = customAgent(customAgentID.toStdString());
    return displayColor(accentColor(custom ? vo::resolvedCustomColors(prefs(), *custom) : std::vector<std::string>{}));
}

// ---- The studio-wide palette ----

void ProStore::selectPalette(const QString& paletteID) {
    setSelectedPaletteID(paletteID);
    previews_->previewChange(requestedSurfaces(prefs().activeSurfaces), paletteID.toStdString());
}

void ProStore::setSelectedPaletteID(const QString& paletteID) {
    const std::string id = paletteID.toStdString();
    prefsKeeper_->update([&](ProPreferences& p) { p.selectedPaletteID = id; });
}

void ProStore::setCustomColors(int index, const QColor& color) {
    // Converted to sRGB and clamped; a colour that cannot be converted is white.
    std::string hex = "#FFFFFF";
    if (color.isValid()) {
        const QColor srgb = color.toRgb();
        hex = RGB::clamped(srgb.redF(), srgb.greenF(), srgb.blueF()).hexString();
    }
    // A colour well sends a change per movement: published at once, written when the drag settles.
    prefsKeeper_->updateSettling([&](ProPreferences& p) {
        if (index >= 0 && static_cast<std::size_t>(index) < p.customColors.size())
            p.customColors[static_cast<std::size_t>(index)] = hex;
    });
    if (prefs().selectedPaletteID != "custom") return;
    previews_->throttled([this]() { previews_->previewChange(requestedSurfaces(prefs().activeSurfaces), "custom"); });
}

void ProStore::addCustomColor() {
    if (prefs().customColors.size() > 5) return;
    const auto last = prefs().customColors.empty() ? std::nullopt : std::optional(prefs().customColors.back());
    const std::string added = paleColorAfter(last);
    prefsKeeper_->update([&](ProPreferences& p) { p.customColors.push_back(added); });
}

void ProStore::removeCustomColor(int index) {
    if (prefs().customColors.size() < 3 || index < 0 || static_cast<std::size_t>(index) >= prefs().customColors.size())
        return;
    prefsKeeper_->update([&](ProPreferences& p) { p.customColors.erase(p.customColors.begin() + index); });
}

// ---- Per agent ----

void ProStore::setAgentPalette(StudioAgent agent, const std::optional<std::string>& paletteID,
                               const std::optional<std::vector<std::string>>& colors) {
    // The colour editor sends a change per picked colour: written when the picking settles.
    prefsKeeper_->updateSettling([&](ProPreferences& p) { applyAgentPalette(p, agent, paletteID, colors); });
}

void ProStore::setAgentPalette(StudioAgent agent, const QVariant& paletteID, const QVariant& colors) {
    std::optional<std::string> id;
    if (paletteID.isValid() && !paletteID.isNull() && !paletteID.toString().isEmpty())
        id = paletteID.toString().toStdString();
    std::optional<std::vector<std::string>> list;
    if (colors.isValid() && !colors.isNull()) list = toStdList(colors.toStringList());
    setAgentPalette(agent, id, list);
}

} // namespace vo
