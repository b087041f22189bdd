import QtQuick
import QtQuick.Controls
import VivadOzuv.Kit

// A small on-off switch tinted in the accent colour. Its label is hidden; `Accessible.name` names what it
// switches. It shows `isOn`; `switched` reports the user's change, and the switch goes back to showing `isOn`, so
// a change the owner's store refuses does not stay on screen.
Switch {
    id: control
    required property bool isOn
    property string help: ""
    signal switched(bool value)

    checked: isOn
    onToggled: {
        const value = checked
        checked = Qt.binding(() => control.isOn)
        control.switched(value)
    }
    padding: 0
    spacing: 0
    implicitWidth: 26
    implicitHeight: 15
    text: ""
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: control.switched(!control.isOn)
    Accessible.onToggleAction: control.switched(!control.isOn)

    ToolTip.visible: help !== "" && hovered
    ToolTip.text: help
    ToolTip.delay: 600

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    indicator: Rectangle {
        implicitWidth: 26
        implicitHeight: 15
        x: control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        color: control.checked ? Theme.brandSky : Theme.whiteAt(0.16)
        opacity: control.enabled ? 1 : 0.4
        Behavior on color { ColorAnimation { duration: Theme.hoverDuration } }

        Rectangle {
            width: parent.height - 3
            height: width
            radius: width / 2
            y: 1.5
            x: control.checked ? parent.width - width - 1.5 : 1.5
            color: Theme.white
            Behavior on x { NumberAnimation { duration: Theme.hoverDuration } }
        }
    }
    contentItem: Item {}
}
