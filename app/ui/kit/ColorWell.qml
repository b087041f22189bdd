import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import VivadOzuv.Kit

// A colour swatch that opens a colour dialog without opacity. It shows `color` and reports the colour the user
// accepts through `picked`; the owner stores it and `color` follows the store again. `help` names the well and
// shows as a tool tip; `stroke` is the swatch's edge.
AbstractButton {
    id: well
    required property color color
    property string help: ""
    property color stroke: Theme.cardStroke
    signal picked(color color)

    implicitWidth: Theme.wellWidth
    implicitHeight: Theme.wellHeight
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: well.help !== "" ? well.help : qsTr("Color")
    Accessible.description: Theme.hexString(well.color)
    Accessible.onPressAction: well.clicked()
    ToolTip.visible: hovered && well.help !== ""
    ToolTip.text: well.help
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    onClicked: {
        dialog.selectedColor = well.color
        dialog.open()
    }

    background: Rectangle {
        radius: Theme.radius5
        color: well.color
        border.width: Theme.borderWidth
        border.color: well.stroke
    }

    ColorDialog {
        id: dialog
        // The studio's own dialog, the same on every desktop, and never with an opacity channel.
        options: ColorDialog.DontUseNativeDialog
        onAccepted: well.picked(selectedColor)
    }
    FocusRing {}
    Keys.onReturnPressed: well.clicked()
    Keys.onEnterPressed: well.clicked()
}
