import QtQuick
import QtQuick.Controls
import VivadOzuv.Kit

// One of the four step dots: a long sky capsule for the current step, a short faint one for the others. Any dot
// can be clicked, forward as well as back.
AbstractButton {
    id: dot
    required property bool current
    required property string title
    required property string label

    implicitWidth: pill.width
    implicitHeight: Theme.space12
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.selected: current
    Accessible.onPressAction: dot.clicked()

    ToolTip.visible: hovered
    ToolTip.text: title
    ToolTip.delay: 600

    contentItem: Item {}
    background: Item {
        Rectangle {
            id: pill
            y: Math.round((parent.height - height) / 2)
            width: dot.current ? Theme.stepDotWidth : Theme.smallDotSize
            height: Theme.smallDotSize
            radius: height / 2
            color: dot.current ? Theme.brandSky : Theme.whiteAt(0.14)
        }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    FocusRing {}
    Keys.onReturnPressed: dot.clicked()
    Keys.onEnterPressed: dot.clicked()
}
