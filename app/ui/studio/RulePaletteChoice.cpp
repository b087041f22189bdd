/*
 * Turns an event kind and a stored palette id into what the rule palette menu shows: its entries,
 * the collapsed label and the dot colour. The free functions hold the logic, and the QML object's
 * getters pass its bound properties to them on each read, so nothing is cached. The id "agent" is
 * handled apart from the catalogue in all three.
 */
#include "app/ui/studio/RulePaletteChoice.h"

#include "app/core/PaletteCatalog.h"
#include "app/ui/kit/ColorText.h"

#include <QCoreApplication>

namespace vo {

std::vector<std::string> toStdStrings(const QStringList& list) {
    std::vector<std::string> out;
    out.reserve(size_t(list.size()));
    for (const QString& text : list) out.push_back(text.toStdString());
    return out;
}

std::vector<RulePaletteEntry> rulePaletteEntries(EventKind::Kind kind) {
    std::vector<RulePaletteEntry> entries;
    // The extra entry goes in first and alone sets separatorAfter, so the divider falls between it
    // and the catalogue.
    if (kind == EventKind::Done)
        entries.push_back(
            {QStringLiteral("agent"), QCoreApplication::translate("RulePaletteMenu", "Zovaz Default"), true});
    for (const PaletteChoice& palette : PaletteChoice::catalog())
        entries.push_back({QString::fromStdString(palette.id), QString::fromStdString(palette.name), false});
    return entries;
}

QString rulePaletteLabel(const QString& paletteID) {
    if (paletteID == QLatin1String("agent")) return QCoreApplication::translate("RulePaletteMenu", "Zovaz Default");
    return QString::fromStdString(paletteDisplayName(paletteID.toStdString()));
}

QColor rulePaletteDotColor(const QString& paletteID, const std::vector<std::string>& customColors) {
    // "agent" shows the signature palette: each agent's own colours cannot fit in one dot.
    const std::string id = paletteID == QLatin1String("agent") ? std::string("hermes") : paletteID.toStdString();
    const auto colors = paletteColors(id, customColors);
    // The first colour stands for the whole palette. The empty check must come before front(),
    // which is undefined on an empty container.
    return colorFromHex(colors.empty() ? std::string_view("#38BDF8") : std::string_view(colors.front()));
}

QColor RulePaletteChoice::dotColor() const { return rulePaletteDotColor(paletteID_, toStdStrings(customColors_)); }

QVariantList RulePaletteChoice::entries() const {
    QVariantList list;
    for (const RulePaletteEntry& entry : rulePaletteEntries(kind_)) list.append(QVariant::fromValue(entry));
    return list;
}

} // namespace vo
