#pragma once
#include "app/ui/agents/PaletteInfo.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vo {

// The custom palette holds two to six colours; the editor's buttons stop at the same limits as the store.
inline constexpr int kMaxCustomColors = 6;
inline constexpr int kMinCustomColors = 2;
bool canAddCustomColor(int count);
bool canRemoveCustomColor(int count);

// One row of the custom colours editor: the colour's text (upper case, as stored) and the colour drawn (white
// when the text does not parse). QML reads it as the value type `colorRow`.
struct ColorRow {
    Q_GADGET
    QML_VALUE_TYPE(colorRow)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QColor color MEMBER color)

public:
    QString text;
    QColor color = Qt::white;

    bool operator==(const ColorRow&) const = default;
};

// The wide palette card's hint.
QString paletteCardHint(bool selected);

// One palette card: whether it is the current palette, the colours of its strip (the user's colours, as
// stored, for "custom") and the wide card's hint.
class PaletteCardLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString paletteID MEMBER paletteID_ NOTIFY changed)
    Q_PROPERTY(QStringList paletteColors MEMBER paletteColors_ NOTIFY changed)
    Q_PROPERTY(QStringList customColors MEMBER customColors_ NOTIFY changed)
    Q_PROPERTY(QString selectedPaletteID MEMBER selectedPaletteID_ NOTIFY changed)
    Q_PROPERTY(bool selected READ selected NOTIFY changed)
    Q_PROPERTY(QStringList stripColors READ stripColors NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)

public:
    using QObject::QObject;
    bool selected() const { return selectedPaletteID_ == paletteID_; }
    QStringList stripColors() const;
    QString hint() const { return paletteCardHint(selected()); }

signals:
    void changed();

private:
    QString paletteID_;
    QStringList paletteColors_;
    QStringList customColors_;
    QString selectedPaletteID_;
};

// The Palettes room's view of the catalogue and of the user's colours.
class PaletteRoomLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList customColors MEMBER customColors_ NOTIFY changed)
    Q_PROPERTY(QString selectedPaletteID MEMBER selectedPaletteID_ NOTIFY changed)
    // The tray's grid: every tray palette but "custom", as paletteInfo values.
    Q_PROPERTY(QVariantList gridPalettes READ gridPalettes CONSTANT)
    // The "custom" palette for the wide card; one with an empty id when the catalogue has none.
    Q_PROPERTY(vo::PaletteInfo customPalette READ customPalette CONSTANT)
    Q_PROPERTY(bool showsEditor READ showsEditor NOTIFY changed)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed)
    Q_PROPERTY(bool canRemove READ canRemove NOTIFY changed)
    // One colorRow per stored colour.
    Q_PROPERTY(QVariantList colorRows READ colorRows NOTIFY changed)

public:
    using QObject::QObject;
    static QVariantList gridPalettes();
    static PaletteInfo customPalette();
    bool showsEditor() const { return selectedPaletteID_ == QLatin1String("custom"); }
    bool canAdd() const { return canAddCustomColor(int(customColors_.size())); }
    bool canRemove() const { return canRemoveCustomColor(int(customColors_.size())); }
    QVariantList colorRows() const;

signals:
    void changed();

private:
    QStringList customColors_;
    QString selectedPaletteID_;
};

} // namespace vo
