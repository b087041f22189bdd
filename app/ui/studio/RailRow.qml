import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit

// One room of the rail; the whole rounded shape takes clicks and hovers.
Item {
    id: row
    required property var room // a Room
    required property string key // the room's raw word, naming the row for tests
    required property string title
    required property string symbol
    required property bool selected
    required property bool hovered
    // Whether the row shows its hint dot (the Agents and Cadence rows have one).
    required property bool hintDot
    signal picked()
    signal hoverChanged(bool over)

    objectName: "railRow_" + key
    implicitHeight: label.implicitHeight + 2 * Theme.space8
    Accessible.role: Accessible.PageTab
    Accessible.name: title
    Accessible.selected: selected
    Accessible.onPressAction: row.picked()

    // The selected row's glow; its fill is then drawn twice, as the row has always been drawn.
    BlurredShape {
        anchors.fill: fill
        visible: row.selected
        cornerRadius: Theme.radius9
        fill: [Theme.material]
        outline: [Theme.cardStroke]
        lineWidth: Theme.borderWidth
        color: Theme.withOpacity(Theme.brandSky, 0.18)
        radius: 8
        samples: 17
    }
    Rectangle {
        anchors.fill: parent
        visible: row.selected
        radius: Theme.radius9
        color: Theme.material
        border.width: Theme.borderWidth
        border.color: Theme.cardStroke
    }
    Rectangle {
        id: fill
        anchors.fill: parent
        radius: Theme.radius9
        color: row.selected ? Theme.material : row.hovered ? Theme.whiteAt(0.032) : "transparent"
        border.width: row.selected ? 0.8 : 0
        border.color: Theme.cardStroke
        Behavior on color { ColorAnimation { duration: 160; easing.type: Easing.InOutQuad } }
    }
    BlurredShape {
        anchors.fill: marker
        visible: row.selected
        cornerRadius: 1
        color: Theme.withOpacity(Theme.brandSky, 0.7)
        radius: 3
        samples: 7
    }
    Rectangle {
        id: marker
        visible: row.selected
        width: Theme.space2
        height: Theme.checkSize
        radius: 1
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.brandSky
    }
    RowLayout {
        id: label
        anchors.fill: parent
        anchors.leftMargin: Theme.space9
        anchors.rightMargin: Theme.space9
        spacing: Theme.space10
        Symbol {
            Layout.preferredHeight: size
            Layout.preferredWidth: Theme.railSymbolColumn
            symbol: row.symbol
            size: Theme.symbol11_5
            color: row.selected ? Theme.textPrimary : Theme.textSecondary
        }
        Text {
            textFormat: Text.PlainText
            text: row.title
            font: Theme.weighted(Theme.body12, row.selected ? Font.DemiBold : Font.Medium)
            color: row.selected ? Theme.textPrimary : Theme.textSecondary
        }
        Item { Layout.fillWidth: true }
        Rectangle {
            objectName: "hintDot"
            visible: row.hintDot
            implicitWidth: Theme.dotSize
            implicitHeight: Theme.dotSize
            radius: Theme.radius3
            color: row.room === Room.Agents ? Theme.brandAmber : Theme.withOpacity(Theme.brandSky, 0.65)
            Accessible.ignored: true
            HoverHandler { id: dotHover }
            ToolTip.visible: dotHover.hovered
            ToolTip.text: row.room === Room.Agents ? qsTr("Connect an agent to receive live glows")
                                                   : qsTr("Pick a cadence to finish setup")
        }
    }
    TapHandler { onTapped: row.picked() }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
        onHoveredChanged: row.hoverChanged(hovered)
    }
    activeFocusOnTab: true
    Keys.onSpacePressed: row.picked()
    Keys.onReturnPressed: row.picked()
    Keys.onEnterPressed: row.picked()
    FocusRing { controlRadius: Theme.radius9 }
}
