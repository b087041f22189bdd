#include "app/ui/studio/PaletteLook.h"

#include "app/core/PaletteCatalog.h"
#include "app/ui/kit/ColorText.h"

#include <QCoreApplication>

namespace vo {

namespace {

QVariantMap paletteMap(const PaletteChoice& palette) {
    QStringList colors;
    for (const std::string& hex : palette.colors) colors << QString::fromStdString(hex);
    return {{QStringLiteral("id"), QString::fromStdString(palette.id)},
            {QStringLiteral("name"), QString::fromStdString(palette.name)},
            {QStringLiteral("blurb"), QString::fromStdString(palette.blurb)},
            {QStringLiteral("colors"), colors}};
}

} // namespace

bool canAddCustomColor(int count) { return count < kMaxCustomColors; }
bool canRemoveCustomColor(int count) { return count > kMinCustomColors; }

QString paletteCardHint(bool selected) {
    return selected ? QCoreApplication::translate("PaletteCard", "Edit colors below")
                    : QCoreApplication::translate("PaletteCard", "Click to customize");
}

QStringList PaletteCardLook::stripColors() const {
    return paletteID_ == QLatin1String("custom") ? customColors_ : paletteColors_;
}

QVariantList PaletteRoomLook::gridPalettes() {
    QVariantList list;
    for (const PaletteChoice& palette : PaletteChoice::trayPalettes())
        if (palette.id != "custom") list.append(paletteMap(palette));
    return list;
}

QVariantMap PaletteRoomLook::customPalette() {
    const PaletteChoice* custom = PaletteChoice::lookup("custom");
    return custom ? paletteMap(*custom) : QVariantMap{};
}

QVariantList PaletteRoomLook::colorRows() const {
    QVariantList rows;
    for (const QString& hex : customColors_)
        rows.append(QVariantMap{{QStringLiteral("text"), hex.toUpper()}, {QStringLiteral("color"), colorFromHex(hex)}});
    return rows;
}

} // namespace vo
