import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit

// The canvas's status line: what the zone or chip under the pointer is, whether it is on and what a click does;
// at rest, how to use the canvas.
Item {
    id: line
    required property bool hasHovered
    required property int hovered // a Surface, while hasHovered
    required property var activeSurfaces
    required property color firstAccent
    readonly property canvasStatusLine status: Kit.statusLine(hasHovered, hovered, activeSurfaces)
    readonly property bool idle: status.idle
    // The whole line as one text, for assistive technologies and tests.
    readonly property string spoken: idle ? status.idleText
        : status.name + " · " + status.state + " · " + status.description + " · " + status.action
    implicitHeight: Theme.rowHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: spoken

    Capsule {
        anchors.fill: parent
        fill: Theme.whiteAt(line.idle ? 0 : 0.045)
        stroke: line.idle ? "transparent" : Theme.cardFill
        lineWidth: Theme.borderWidth
        Behavior on fill { ColorAnimation { duration: Theme.hoverDuration; easing.type: Easing.OutQuad } }
    }
    Text {
        objectName: "idleText"
        anchors.fill: parent
        anchors.leftMargin: Theme.space10
        anchors.rightMargin: Theme.space10
        visible: line.idle
        textFormat: Text.PlainText
        text: line.status.idleText
        font: Theme.caption9
        color: Theme.textTertiary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.HorizontalFit
        minimumPointSize: Theme.caption9.pointSize * 0.9
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.space10
        anchors.rightMargin: Theme.space10
        spacing: Theme.space6
        visible: !line.idle
        Rectangle {
            width: Theme.smallDotSize
            height: Theme.smallDotSize
            radius: width / 2
            color: line.status.on ? line.firstAccent : Theme.textTertiary
        }
        Text {
            textFormat: Text.PlainText
            text: line.status.name
            font: Theme.weighted(Theme.caption9, Font.DemiBold)
            color: Theme.textPrimary
        }
        Text { text: "·"; font: Theme.caption9; color: Theme.textTertiary }
        Text {
            objectName: "stateText"
            textFormat: Text.PlainText
            text: line.status.state
            font: Theme.weighted(Theme.caption9, Font.DemiBold)
            color: line.status.on ? Theme.brandGreen : Theme.textTertiary
        }
        Text { text: "·"; font: Theme.caption9; color: Theme.textTertiary }
        Text {
            textFormat: Text.PlainText
            text: line.status.description
            font: Theme.caption9
            color: Theme.textSecondary
            elide: Text.ElideRight
            maximumLineCount: 1
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            Layout.minimumWidth: 0
        }
        Text { text: "·"; font: Theme.caption9; color: Theme.textTertiary }
        Text {
            objectName: "actionText"
            textFormat: Text.PlainText
            text: line.status.action
            font: Theme.weighted(Theme.caption9, Font.Medium)
            color: line.status.on ? Theme.textSecondary : Theme.brandIce
        }
        Item { Layout.fillWidth: true }
    }
}
