import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit

// A capsule button of the studio's frame: a symbol (or a small dot, or a busy indicator) before its text.
AbstractButton {
    id: button
    // "primary", "ghost" or "gold".
    property string variant: "primary"
    property bool compact: true
    property string symbol: ""
    property bool busy: false
    // A dot before the text; lit while `dotActive`.
    property bool dot: false
    property bool dotActive: false
    property real minimumLabelWidth: 0
    property string help: ""

    readonly property color ink: variant === "primary" ? Theme.primaryText
                               : variant === "gold" ? Theme.goldText : Theme.textPrimary

    implicitHeight: compact ? 26 : 32
    implicitWidth: Math.max(minimumLabelWidth, label.implicitWidth) + (compact ? 24 : 32)
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.onPressAction: if (enabled) button.clicked()

    background: Rectangle {
        radius: height / 2
        color: button.variant === "primary" ? Theme.brandSky
             : button.variant === "gold" ? Theme.goldMiddle
             : Theme.whiteAt(button.hovered ? 0.1 : 0.06)
        border.width: button.variant === "ghost" ? 0.8 : 0
        border.color: Theme.cardStroke
        opacity: button.pressed ? 0.8 : 1
    }

    contentItem: Item {
        RowLayout {
            id: label
            anchors.centerIn: parent
            spacing: 6
            BusyIndicator {
                visible: button.busy
                running: button.busy
                Layout.preferredWidth: 12
                Layout.preferredHeight: 12
            }
            Rectangle {
                visible: button.dot
                implicitWidth: 6
                implicitHeight: 6
                radius: 3
                color: button.dotActive ? Theme.goldText : Theme.withOpacity(button.ink, 0.55)
            }
            Symbol {
                visible: button.symbol !== "" && !button.busy
                name: button.symbol !== "" ? button.symbol : "sparkle"
                size: 9.5
                color: button.ink
            }
            Text {
                text: button.text
                font: Theme.weighted(button.compact ? Theme.caption10 : Theme.body12, Font.DemiBold)
                color: button.ink
            }
        }
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
    ToolTip.visible: hovered && help !== ""
    ToolTip.delay: 600
    ToolTip.text: help
}
