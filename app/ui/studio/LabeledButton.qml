import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Onboarding

// The kit's studio button with a symbol (or the demo's pulsing dot, or a busy indicator) before its text, a help text and a
// minimum label width that keeps the button's size while its text changes.
StudioButton {
    id: button
    property string symbol: ""
    property bool busy: false
    // A dot before the text; lit while `dotActive`.
    property bool dot: false
    property bool dotActive: false
    property real minimumLabelWidth: 0
    property string help: ""

    contentItem: Item {
        implicitWidth: Math.max(button.minimumLabelWidth, label.implicitWidth)
        implicitHeight: label.implicitHeight
        RowLayout {
            id: label
            anchors.centerIn: parent
            spacing: button.dot ? 7 : 6
            BusyIndicator {
                visible: button.busy
                running: button.busy
                Layout.preferredWidth: 12
                Layout.preferredHeight: 12
                padding: 0
            }
            DemoPulseDot {
                objectName: "demoPulseDot"
                visible: button.dot
                active: button.dotActive
            }
            Symbol {
                Layout.preferredWidth: size
                Layout.preferredHeight: size
                visible: button.symbol !== "" && !button.busy
                symbol: button.symbol !== "" ? button.symbol : "sparkle"
                size: Theme.symbol9_5
                color: button.ink
            }
            Text {
                textFormat: Text.PlainText
                text: button.text
                font: button.font
                color: button.ink
            }
        }
    }

    PointingCursor { anchors.fill: parent }
    ToolTip.visible: hovered && help !== ""
    ToolTip.delay: 600
    ToolTip.text: help
}
