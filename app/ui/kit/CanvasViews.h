#pragma once
#include "app/ui/kit/Monitors.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vo {

// The surface canvas's records as QML reads them from Kit (value types; see app/ui/kit/SurfaceTexts.h for the
// decisions behind each field).

// A haptic tap switch's texts (QML value type `hapticsSwitchTexts`).
struct HapticsSwitchView {
    Q_GADGET
    QML_VALUE_TYPE(hapticsSwitchTexts)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString help MEMBER help)

public:
    QString label;
    QString help;

    bool operator==(const HapticsSwitchView&) const = default;
};

// The canvas's status line for the surface under the pointer (QML value type `canvasStatusLine`): at rest only
// `idle` and `idleText` count.
struct CanvasStatusView {
    Q_GADGET
    QML_VALUE_TYPE(canvasStatusLine)
    Q_PROPERTY(bool idle MEMBER idle)
    Q_PROPERTY(QString idleText MEMBER idleText)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool on MEMBER on)
    Q_PROPERTY(QString state MEMBER state)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString action MEMBER action)

public:
    bool idle = true;
    QString idleText;
    QString name;
    bool on = false;
    QString state;
    QString description;
    QString action;

    bool operator==(const CanvasStatusView&) const = default;
};

// Which notes show under the full canvas (QML value type `canvasNoteFlags`).
struct CanvasNotesView {
    Q_GADGET
    QML_VALUE_TYPE(canvasNoteFlags)
    Q_PROPERTY(bool noNotch MEMBER noNotch)
    Q_PROPERTY(bool reducedMotion MEMBER reducedMotion)

public:
    bool noNotch = false;
    bool reducedMotion = false;

    bool operator==(const CanvasNotesView&) const = default;
};

// One option of the monitors picker (QML value type `monitorOption`): the display target, as the preferences
// publish the selection, and its title.
struct MonitorOptionView {
    Q_GADGET
    QML_VALUE_TYPE(monitorOption)
    Q_PROPERTY(vo::Monitors::Kind value MEMBER value)
    Q_PROPERTY(QString title MEMBER title)

public:
    Monitors::Kind value = Monitors::All;
    QString title;

    bool operator==(const MonitorOptionView&) const = default;
};

// One piece of the pointer ribbon's curve (QML value type `ribbonPiece`): SVG path data and its place along the
// ribbon's gradient (0 to 1).
struct RibbonPieceView {
    Q_GADGET
    QML_VALUE_TYPE(ribbonPiece)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(double position MEMBER position)

public:
    QString path;
    double position = 0;

    bool operator==(const RibbonPieceView&) const = default;
};

} // namespace vo
