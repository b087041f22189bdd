import QtQuick
import QtQuick.Controls.Basic
import VivadOzuv.Kit

// The studio's button: a capsule in one of four looks ("primary", "ghost", "quiet", "gold"), regular or compact.
// Pressed, it dims and shrinks a little.
Button {
    id: button
    property string variant: "ghost"
    property bool compact: false

    readonly property color ink: variant === "primary" ? Theme.primaryText
                               : variant === "gold" ? Theme.goldText
                               : variant === "quiet" ? Theme.textSecondary : Theme.textPrimary

    font: Theme.weighted(compact ? Theme.caption10 : Theme.body12, Font.DemiBold)
    leftPadding: compact ? 10 : 14
    rightPadding: leftPadding
    topPadding: compact ? 5 : 7
    bottomPadding: topPadding
    opacity: down ? 0.72 : 1
    scale: down ? 0.985 : 1
    hoverEnabled: true

    Behavior on opacity { NumberAnimation { duration: Theme.pressDuration; easing.type: Easing.OutQuad } }
    Behavior on scale { NumberAnimation { duration: Theme.pressDuration; easing.type: Easing.OutQuad } }

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()

    contentItem: Text {
        textFormat: Text.PlainText
        text: button.text
        font: button.font
        color: button.ink
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Item {
        implicitHeight: 1
        implicitWidth: 1
        Capsule {
            anchors.fill: parent
            visible: button.variant === "ghost" || button.variant === "quiet"
            fill: button.variant === "ghost" ? Theme.whiteAt(0.055) : "transparent"
            stroke: button.variant === "ghost" ? Theme.cardStroke : "transparent"
            lineWidth: button.variant === "ghost" ? 0.8 : 0
        }
        GradientCapsule {
            anchors.fill: parent
            visible: button.variant === "primary" || button.variant === "gold"
            stops: button.variant === "gold"
                   ? [{ position: 0, color: Theme.goldLight }, { position: 0.55, color: Theme.goldMiddle },
                      { position: 1, color: Theme.goldDark }]
                   : [{ position: 0, color: Theme.brandIce }, { position: 0.5, color: Theme.brandSky },
                      { position: 1, color: Theme.brandBlue }]
            stroke: Theme.whiteAt(0.3)
            lineWidth: 0.7
        }
    }
    PointingCursor { anchors.fill: parent }
    FocusRing {}
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
}
