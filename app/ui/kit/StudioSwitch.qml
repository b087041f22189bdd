import QtQuick
import QtQuick.Controls
import VivadOzuv.Kit

// A small on-off switch tinted in the brand's sky colour. It shows `checked` as given and reports a flip with
// `toggled`; the owner decides whether the value changes.
AbstractButton {
    id: control
    signal flipped(bool on)

    checkable: false
    implicitWidth: Theme.switchWidth
    implicitHeight: Theme.switchHeight
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: control.flipped(!control.checked)
    onClicked: control.flipped(!control.checked)

    background: Rectangle {
        radius: height / 2
        color: control.checked ? Theme.brandSky : Theme.whiteAt(0.16)
        Behavior on color { ColorAnimation { duration: 160 } }
        Rectangle {
            // Inset as far from the ends as from the top and bottom.
            readonly property real inset: Theme.space2
            width: parent.height - 2 * inset
            height: width
            radius: width / 2
            y: inset
            x: control.checked ? parent.width - width - inset : inset
            color: Theme.white
            Behavior on x { NumberAnimation { duration: 160; easing.type: Easing.InOutQuad } }
        }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    FocusRing {}
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
}
