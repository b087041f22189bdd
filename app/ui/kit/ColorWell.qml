import QtQuick
import QtQuick.Controls
import VivadOzuv.Kit

// A colour swatch that opens the kit's colour dialog (no opacity). It shows `color` and reports the colour the user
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
        const dialog = dialogComponent.createObject(well.Overlay.overlay,
                                                    { initial: well.color, title: well.help !== "" ? well.help : qsTr("Color") })
        dialog.open()
    }

    background: Rectangle {
        radius: Theme.radius5
        color: well.color
        border.width: Theme.borderWidth
        border.color: well.stroke
    }

    // The studio's own dialog, the same on every desktop, in its look and never with an opacity channel; made for
    // each opening, and gone once closed.
    Component {
        id: dialogComponent
        ColorPickerDialog {
            onChosen: colour => well.picked(colour)
        }
    }
    FocusRing {}
    Keys.onReturnPressed: well.clicked()
    Keys.onEnterPressed: well.clicked()
}
