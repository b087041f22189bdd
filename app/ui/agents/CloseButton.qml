import QtQuick
import QtQuick.Controls
import VivadOzuv.Kit

// The small "xmark" close glyph in a square, as a plain button.
AbstractButton {
    id: close
    property real side: Theme.smallButtonSize
    property real glyphSize: Theme.symbol9
    property int weight: Font.Bold
    property string help: qsTr("Close")

    implicitWidth: side
    implicitHeight: side
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: help
    Accessible.onPressAction: close.clicked()
    ToolTip.visible: hovered
    ToolTip.text: help
    contentItem: Symbol {
        symbol: "xmark"
        size: close.glyphSize
        color: Theme.textTertiary
    }
    background: Item {}
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    FocusRing {}
    Keys.onReturnPressed: close.clicked()
    Keys.onEnterPressed: close.clicked()
}
