pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VivadOzuv.Kit

// A compact picker of a few labelled options ([{value, title, symbol?}]). A click on any segment, the selected one
// too, emits selected(value); the caller changes `selection`.
Item {
    id: control
    required property var options
    required property var selection
    property bool compact: false
    signal selected(var value)

    implicitWidth: row.implicitWidth + 2 * row.anchors.margins
    implicitHeight: row.implicitHeight + 2 * row.anchors.margins

    Capsule {
        anchors.fill: parent
        radius: Theme.radius8
        fill: Theme.withOpacity(Theme.black, 0.24)
        stroke: Theme.cardFill
        lineWidth: Theme.borderWidth
    }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: control.compact ? Theme.space3 : Theme.space4
        spacing: Theme.space3
        Repeater {
            model: control.options
            delegate: SegmentButton {
                required property var modelData
                value: modelData.value
                title: modelData.title
                symbol: modelData.symbol !== undefined ? modelData.symbol : ""
                compact: control.compact
                isSelected: modelData.value === control.selection
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                onClicked: control.selected(modelData.value)
            }
        }
    }
}
