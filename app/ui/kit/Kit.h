#pragma once
#include "app/ui/kit/CanvasViews.h"
#include "app/ui/kit/ChipLook.h"
#include "app/ui/kit/EventKind.h"
#include "app/ui/kit/LaptopPicture.h"
#include "app/ui/kit/Surface.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vo {

// The kit's decisions as QML reads them: surface words and chip texts, the canvas's status line and notes, palette
// stops, the symbol icons and the device picture's geometry and outlines. A surface asked about is a Surface (a
// number naming none gives empty answers); the active surfaces arrive as the preferences publish them, a list of
// Surface values. The surface under the pointer comes as the canvas state has
// it: whether there is one, and which.
class Kit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Surface values, in chip order.
    Q_PROPERTY(QVariantList chipOrder READ chipOrder CONSTANT)
    // One `monitorOption` per display target offered.
    Q_PROPERTY(QVariantList monitorOptions READ monitorOptions CONSTANT)

public:
    explicit Kit(QObject* parent = nullptr);

    QVariantList chipOrder() const;
    // The chips offered on the canvas as Surface values, in chip order (the notch only where a screen has one, or
    // while it is on).
    Q_INVOKABLE QVariantList shownChips(bool hasNotchedDisplay, const QVariantList& active) const;
    // Whether `surface` is among the active surfaces.
    Q_INVOKABLE bool isActive(vo::Surface::Kind surface, const QVariantList& active) const;
    Q_INVOKABLE vo::HapticsSwitchView hapticsSwitch(bool available, bool perEvent) const;
    QVariantList monitorOptions() const;

    // A value's word in the names of the objects that show it, for tests to find them ("bezel", "focusQuiet",
    // "approval"); empty for a number naming no value.
    Q_INVOKABLE QString surfaceKey(vo::Surface::Kind surface) const;
    Q_INVOKABLE QString cadenceKey(vo::Cadence::Kind cadence) const;
    Q_INVOKABLE QString eventKey(vo::EventKind::Kind kind) const;

    Q_INVOKABLE QString surfaceSymbol(vo::Surface::Kind surface) const;
    Q_INVOKABLE QString chipText(vo::Surface::Kind surface) const;
    Q_INVOKABLE QString surfaceName(vo::Surface::Kind surface) const;
    Q_INVOKABLE QString surfaceDescription(vo::Surface::Kind surface) const;
    // `helpOverride`: a string, or null/undefined for none.
    Q_INVOKABLE QString chipHelp(vo::Surface::Kind surface, bool isOn, bool isOffInSurfaces,
                                 const QVariant& helpOverride) const;
    Q_INVOKABLE QString chipAccessibilityValue(bool isOn, bool isOffInSurfaces) const;
    Q_INVOKABLE QString chipAccessibilityHint(bool isOffInSurfaces) const;
    Q_INVOKABLE vo::ChipLook::Kind chipLook(bool isOn, bool isOffInSurfaces) const;

    Q_INVOKABLE vo::CanvasStatusView statusLine(bool hasHovered, vo::Surface::Kind hovered,
                                                const QVariantList& active) const;
    Q_INVOKABLE QString pictureHelp(bool hasHovered, vo::Surface::Kind hovered) const;
    Q_INVOKABLE bool showsMonitorPicker(int screenCount, const QVariantList& active) const;
    Q_INVOKABLE vo::CanvasNotesView canvasNotes(bool compact, bool hasNotchedDisplay, const QVariantList& active,
                                                bool prefersReducedMotion) const;

    // Gradient stops as [{position, color}].
    Q_INVOKABLE QVariantList paletteStops(const QStringList& colors) const;
    Q_INVOKABLE QVariantList accentStops(const QStringList& hexes) const;
    Q_INVOKABLE QColor firstAccent(const QStringList& hexes) const;

    // The icon standing for a symbol name; an empty URL when the table has none.
    Q_INVOKABLE QUrl symbolSource(const QString& name) const;

    // The device picture for an offered size: numbers and rectangles (lid space; `lid` in the frame).
    Q_INVOKABLE vo::LaptopPicture laptopPicture(qreal width, qreal height) const;
    // SVG path data of the outlines.
    Q_INVOKABLE QString notchPathData(qreal width, qreal height, qreal bottomRadius) const;
    Q_INVOKABLE QString ribbonPathData(qreal width, qreal height) const;
    // The ribbon in `count` `ribbonPiece` values, from its start to its end.
    Q_INVOKABLE QVariantList ribbonPieces(qreal width, qreal height, int count) const;
    // The colour at `position` of a gradient through `stops` ([{position, color}]).
    Q_INVOKABLE QColor gradientColorAt(const QVariantList& stops, qreal position) const;
    // A rounded rectangle's outline, and the ring of `lineWidth` just inside it (a stroke drawn inside the shape,
    // filled even-odd).
    Q_INVOKABLE QString roundedRectPathData(qreal width, qreal height, qreal radius) const;
    // The outline moved `inset` inward (for a stroke centred on it that stays inside the shape).
    Q_INVOKABLE QString insetRoundedRectPathData(qreal width, qreal height, qreal radius, qreal inset) const;
    Q_INVOKABLE QString insideStrokePathData(qreal width, qreal height, qreal radius, qreal lineWidth) const;
};

} // namespace vo
