pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit

// The welcome step's content: three chips that preview each event's glow live, and three pills announcing the
// steps ahead. It reads no store: a chip's click is reported with its event kind.
ColumnLayout {
    id: step
    signal previewEvent(int kind) // an EventKind
    spacing: Theme.space12

    ColumnLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: Theme.space6
        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: Theme.space8
            Repeater {
                model: [
                    { title: qsTr("Done"), kind: EventKind.Done, name: "done", dot: Theme.brandGreen },
                    { title: qsTr("Approval"), kind: EventKind.Approval, name: "approval", dot: Theme.brandAmber },
                    { title: qsTr("Error"), kind: EventKind.Error, name: "error", dot: Theme.brandRed }
                ]
                delegate: AbstractButton {
                    id: chip
                    required property var modelData
                    objectName: "signalChip_" + modelData.name
                    hoverEnabled: true
                    leftPadding: Theme.space11
                    rightPadding: Theme.space11
                    topPadding: Theme.space6
                    bottomPadding: Theme.space6
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.title
                    Accessible.description: ToolTip.text
                    Accessible.onPressAction: chip.clicked()
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Preview %1 glow").arg(modelData.title)
                    ToolTip.delay: 600
                    onClicked: step.previewEvent(modelData.kind)
                    Keys.onReturnPressed: chip.clicked()
                    Keys.onEnterPressed: chip.clicked()
                    FocusRing {}
                    contentItem: Row {
                        spacing: Theme.space5
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Theme.dotSize
                            height: Theme.dotSize
                            radius: Theme.dotSize / 2
                            color: chip.modelData.dot
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: chip.modelData.title
                            font: Theme.weighted(Theme.caption9, Font.Medium)
                            color: Theme.textPrimary
                        }
                    }
                    background: Capsule {
                        fill: Theme.whiteAt(0.055)
                        stroke: Theme.whiteAt(0.1)
                        lineWidth: Theme.borderWidth
                    }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
            }
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Click any signal to preview it live.")
            font: Theme.caption9
            color: Theme.textTertiary
        }
    }

    ColumnLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: Theme.space5
        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: Theme.space6
            Repeater {
                model: [
                    { title: qsTr("Surfaces"), symbol: "laptopcomputer" },
                    { title: qsTr("Agents"), symbol: "point.3.connected.trianglepath.dotted" },
                    { title: qsTr("Cadence"), symbol: "metronome" }
                ]
                delegate: Item {
                    id: pill
                    required property var modelData
                    implicitWidth: pillRow.implicitWidth + Theme.space18
                    implicitHeight: pillRow.implicitHeight + Theme.space8
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.title
                    Capsule {
                        anchors.fill: parent
                        fill: Theme.whiteAt(0.03)
                        stroke: Theme.cardFill
                        lineWidth: Theme.borderWidth
                    }
                    Row {
                        id: pillRow
                        anchors.centerIn: parent
                        spacing: Theme.space5
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: pill.modelData.symbol
                            size: Theme.symbol9
                            color: Theme.textTertiary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: pill.modelData.title
                            font: Theme.weighted(Theme.caption9, Font.Medium)
                            color: Theme.textTertiary
                        }
                    }
                }
            }
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("About 30 seconds.")
            font: Theme.caption9
            color: Theme.textTertiary
        }
    }
}
