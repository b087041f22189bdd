import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import VivadOzuv.Kit

// A colour swatch that opens a colour dialog without opacity. It shows `color` and reports the colour the user
// accepts through `picked`; the owner stores it and `color` follows the store again.
AbstractButton {
    id: well
    required property color color
    signal picked(color color)

    implicitWidth: 34
    implicitHeight: 20
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Color")
    Accessible.description: Theme.hexString(well.color)
    Accessible.onPressAction: well.clicked()
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    onClicked: {
        dialog.selectedColor = well.color
        dialog.open()
    }

    background: Rectangle {
        radius: Theme.radius5
        color: well.color
        border.width: Theme.borderWidth
        border.color: Theme.cardStroke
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
