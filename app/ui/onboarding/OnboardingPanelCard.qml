import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit

// The plate under the agents step's tile row: a faint rounded card, outlined green while what it stands for is live.
Item {
    id: card
    property bool live: false
    property real inset: 14
    property real spacing: Theme.space11
    default property alias content: column.data

    implicitHeight: column.implicitHeight + 2 * inset
    Layout.fillWidth: true

    Capsule {
        anchors.fill: parent
        radius: Theme.radius12
        fill: Theme.whiteAt(0.035)
        stroke: "transparent"
    }
    InsideStroke {
        anchors.fill: parent
        radius: Theme.radius12
        lineWidth: Theme.borderWidth
        topColor: card.live ? Theme.withOpacity(Theme.brandGreen, 0.32) : Theme.cardStroke
    }
    ColumnLayout {
        id: column
        x: card.inset
        y: card.inset
        width: card.width - 2 * card.inset
        spacing: card.spacing
    }
}
