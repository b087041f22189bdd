import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit

// The notes under the full canvas: the notch's fallback without a notched display, and the reduced-motion pill.
ColumnLayout {
    id: notes
    required property bool showNoNotch
    required property bool showReducedMotion
    spacing: Theme.space6

    RowLayout {
        objectName: "noNotchNote"
        visible: notes.showNoNotch
        spacing: Theme.space6
        Layout.fillWidth: true
        Symbol {
            symbol: "display"
            size: Theme.symbol9
            color: Theme.textTertiary
            Layout.alignment: Qt.AlignTop
        }
        Text {
            text: qsTr("Without a camera notch, the halo rests on the top edge instead.")
            font: Theme.caption9
            color: Theme.textMuted
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Item {
        objectName: "reducedMotionNote"
        visible: notes.showReducedMotion
        implicitWidth: pill.implicitWidth + Theme.space18
        implicitHeight: pill.implicitHeight + Theme.space8
        Accessible.role: Accessible.StaticText
        Accessible.name: pillText.text
        Capsule {
            anchors.fill: parent
            fill: Theme.whiteAt(0.045)
            stroke: Theme.cardFill
            lineWidth: Theme.borderWidth
        }
        Row {
            id: pill
            anchors.centerIn: parent
            spacing: Theme.space5
            Symbol {
                symbol: "moon.stars"
                size: Theme.symbol9_5
                color: Theme.textSecondary
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: pillText
                text: qsTr("Reduce Motion on — glows fade without movement")
                font: Theme.caption9
                color: Theme.textSecondary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
