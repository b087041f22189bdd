import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import VivadOzuv.Kit
import VivadOzuv.Agents

// A colour picker without opacity: a swatch that opens the colour dialog; `picked` reports the chosen colour as
// "#RRGGBB".
AbstractButton {
    id: well
    required property string hex
    property string help: ""
    signal picked(string hex)

    implicitWidth: 30
    implicitHeight: 20
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: help
    Accessible.onPressAction: well.clicked()
    ToolTip.visible: hovered && help !== ""
    ToolTip.text: help
    onClicked: dialog.open()

    background: Rectangle {
        radius: Theme.radius5
        color: well.hex
        border.width: Theme.borderWidth
        border.color: Theme.whiteAt(0.3)
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    ColorDialog {
        id: dialog
        selectedColor: well.hex
        options: ColorDialog.DontUseNativeDialog
        onAccepted: well.picked(AgentActions.hexOf(selectedColor))
    }
    FocusRing {}
    Keys.onReturnPressed: well.clicked()
    Keys.onEnterPressed: well.clicked()
}
