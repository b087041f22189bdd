import QtQuick
import QtQuick.Controls.Basic
import VivadOzuv.Kit

// A clickable zone of the device picture: its whole rectangle is the hit area. Hovering reports to the canvas's
// state; a click (or the accessibility press) emits `clicked`. Place it with x, y, width and height.
AbstractButton {
    id: zone
    required property int surface // a Surface
    required property bool isOn
    required property SurfaceCanvasState canvasState
    readonly property bool isHovered: canvasState.hasHovered && canvasState.hovered === surface
    hoverEnabled: true
    padding: 0

    onHoveredChanged: hovered ? canvasState.zoneEntered(surface) : canvasState.zoneExited()

    Accessible.role: Accessible.Button
    Accessible.name: Kit.surfaceName(surface)
    Accessible.description: isOn ? qsTr("On") : qsTr("Off")
    Accessible.checkable: true
    Accessible.checked: isOn
    Accessible.onPressAction: zone.clicked()

    background: Item {}
    PointingCursor { anchors.fill: parent }
    FocusRing {}
    Keys.onReturnPressed: zone.clicked()
    Keys.onEnterPressed: zone.clicked()
}
