import QtQuick
import QtQuick.Controls
import VivadOzuv.Kit

// The circular colour dot in a card's header: shows the glow colour and opens the card's colour editor.
AbstractButton {
    id: dot
    required property color dotColor

    implicitWidth: Theme.swatchFrame
    implicitHeight: Theme.swatchFrame
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Customize glow color")
    Accessible.onPressAction: dot.clicked()
    ToolTip.visible: hovered
    ToolTip.text: qsTr("Customize glow color")

    contentItem: Item {
        Rectangle {
            // The shadow in the dot's own colour.
            anchors.centerIn: parent
            width: Theme.swatchGlowSize
            height: Theme.swatchGlowSize
            radius: Theme.radius9
            color: dot.dotColor
            opacity: 0.25
        }
        Rectangle {
            anchors.centerIn: parent
            width: Theme.swatchDot
            height: Theme.swatchDot
            radius: Theme.radius6
            color: dot.dotColor
            border.width: Theme.dotBorderWidth
            border.color: Theme.whiteAt(0.42)
        }
    }
    background: Item {}
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    FocusRing {}
    Keys.onReturnPressed: dot.clicked()
    Keys.onEnterPressed: dot.clicked()
}
