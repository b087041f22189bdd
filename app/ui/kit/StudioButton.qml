import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VivadOzuv.Kit

// The studio's button: a capsule in one of four looks (ButtonVariant.Primary, Ghost, Quiet, Gold), regular or
// compact.
// Pressed, it dims and shrinks a little. Before its text it may show a symbol, a busy indicator or an item of the
// owner's (`decoration`, for instance a status dot); `minimumLabelWidth` keeps its size while its text changes, and
// `help` shows as a tool tip.
Button {
    id: button
    property int variant: ButtonVariant.Ghost
    property bool compact: false
    property string symbol: ""
    property bool busy: false
    property Component decoration: null
    property real minimumLabelWidth: 0
    property string help: ""

    readonly property color ink: variant === ButtonVariant.Primary ? Theme.primaryText
                               : variant === ButtonVariant.Gold ? Theme.goldText
                               : variant === ButtonVariant.Quiet ? Theme.textSecondary : Theme.textPrimary

    font: Theme.weighted(compact ? Theme.caption10 : Theme.body12, Font.DemiBold)
    leftPadding: compact ? Theme.space10 : Theme.space14
    rightPadding: leftPadding
    topPadding: compact ? Theme.space5 : Theme.space7
    bottomPadding: topPadding
    opacity: down ? 0.72 : 1
    scale: down ? 0.985 : 1
    hoverEnabled: true

    Behavior on opacity { NumberAnimation { duration: Theme.pressDuration; easing.type: Easing.OutQuad } }
    Behavior on scale { NumberAnimation { duration: Theme.pressDuration; easing.type: Easing.OutQuad } }

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()

    // A symbol, a busy indicator or a decoration before the text.
    readonly property bool decorated: busy || symbol !== "" || decoration !== null

    contentItem: Item {
        implicitWidth: Math.max(button.minimumLabelWidth, button.decorated ? row.implicitWidth : plain.implicitWidth)
        implicitHeight: button.decorated ? row.implicitHeight : plain.implicitHeight
        Text {
            id: plain
            anchors.fill: parent
            visible: !button.decorated
            textFormat: Text.PlainText
            text: button.text
            font: button.font
            color: button.ink
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        Loader {
            id: row
            anchors.centerIn: parent
            active: button.decorated
            sourceComponent: RowLayout {
                spacing: button.decoration ? Theme.space7 : Theme.space6
                Loader {
                    visible: active
                    active: button.busy
                    sourceComponent: BusyIndicator {
                        implicitWidth: Theme.spinnerSize
                        implicitHeight: Theme.spinnerSize
                        padding: 0
                        running: true
                    }
                }
                Loader {
                    visible: active
                    active: button.decoration !== null
                    sourceComponent: button.decoration
                }
                Symbol {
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
    }
    background: Item {
        implicitHeight: 1
        implicitWidth: 1
        Capsule {
            anchors.fill: parent
            visible: button.variant === ButtonVariant.Ghost || button.variant === ButtonVariant.Quiet
            fill: button.variant === ButtonVariant.Ghost ? Theme.whiteAt(0.055) : "transparent"
            stroke: button.variant === ButtonVariant.Ghost ? Theme.cardStroke : "transparent"
            lineWidth: button.variant === ButtonVariant.Ghost ? 0.8 : 0
        }
        GradientCapsule {
            anchors.fill: parent
            visible: button.variant === ButtonVariant.Primary || button.variant === ButtonVariant.Gold
            stops: button.variant === ButtonVariant.Gold
                   ? [{ position: 0, color: Theme.goldLight }, { position: 0.55, color: Theme.goldMiddle },
                      { position: 1, color: Theme.goldDark }]
                   : [{ position: 0, color: Theme.brandIce }, { position: 0.5, color: Theme.brandSky },
                      { position: 1, color: Theme.brandBlue }]
            stroke: Theme.whiteAt(0.3)
            lineWidth: 0.7
        }
    }
    PointingCursor { anchors.fill: parent }
    ToolTip.visible: hovered && help !== ""
    ToolTip.delay: 600
    ToolTip.text: help
    FocusRing {}
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
}
