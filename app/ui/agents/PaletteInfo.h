#pragma once
#include "app/core/PaletteCatalog.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vo {

// One catalogue palette as a view shows it: its id, name, one-line blurb and colours ("#RRGGBB" in glow order).
// QML reads it as the value type `paletteInfo`; a list of them is a list of such values.
struct PaletteInfo {
    Q_GADGET
    QML_VALUE_TYPE(paletteInfo)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString blurb MEMBER blurb)
    Q_PROPERTY(QStringList colors MEMBER colors)

public:
    QString id;
    QString name;
    QString blurb;
    QStringList colors;

    static PaletteInfo of(const PaletteChoice& palette) {
        QStringList colors;
        for (const std::string& hex : palette.colors) colors << QString::fromStdString(hex);
        return {QString::fromStdString(palette.id), QString::fromStdString(palette.name),
                QString::fromStdString(palette.blurb), colors};
    }

    bool operator==(const PaletteInfo&) const = default;
};

// The palettes as a list QML reads as values.
template <typename Palettes> QVariantList paletteInfoList(const Palettes& palettes) {
    QVariantList out;
    for (const PaletteChoice& palette : palettes) out << QVariant::fromValue(PaletteInfo::of(palette));
    return out;
}

} // namespace vo
