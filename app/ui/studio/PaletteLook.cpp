/*
 * Derives what the palette cards and the colour editor show from the ids and colours QML sets. The
 * catalogue is split in two: the grid skips "custom", and the wide card looks up just that one.
 * The custom card's strip comes from the user's colours instead of the catalogue.
 */
#include "app/ui/studio/PaletteLook.h"

#include "app/core/PaletteCatalog.h"
#include "app/ui/kit/ColorText.h"

#include <QCoreApplication>

namespace vo {

bool canAddCustomColor(int count) { return count < kMaxCustomColors; }
// With a minimum of 2, a count of 3 may shrink and a count of 2 may not.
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
        if (palette.id != "custom") list.append(QVariant::fromValue(PaletteInfo::of(palette)));
    return list;
}

PaletteInfo PaletteRoomLook::customPalette() {
    const PaletteChoice* custom = PaletteChoice::lookup("custom");
    return custom ? PaletteInfo::of(*custom) : PaletteInfo{};
}

QVariantList PaletteRoomLook::colorRows() const {
    QVariantList rows;
    for (const QString& hex : customColors_)
        rows.append(QVariant::fromValue(ColorRow{hex.toUpper(), colorFromHex(hex)}));
    return rows;
}

} // namespace vo
