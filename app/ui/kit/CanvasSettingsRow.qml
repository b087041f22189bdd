import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VivadOzuv.Kit

// The full canvas's settings row: the summary of the active surfaces, the monitors picker (with several screens,
// while the screen edge or the notch is on) and the trackpad-tap switch.
RowLayout {
    id: row
    required property var activeSurfaces
    required property string summary
    required property int screenCount
    required property string displayTarget
    required property bool hapticsEnabled
    signal displayTargetSelected(string target)
    signal hapticsToggled(bool enabled)
    spacing: 12

    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        SectionLabel { label: qsTr("Active") }
        Text {
            objectName: "summaryText"
            textFormat: Text.PlainText
            text: row.summary
            font: Theme.weighted(Theme.body12, Font.DemiBold)
            color: row.activeSurfaces.length === 0 ? Theme.brandAmber : Theme.textPrimary
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: Theme.body12.pointSize * 0.85
            elide: Text.ElideRight
            maximumLineCount: 1
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            HoverHandler { id: summaryHover }
            ToolTip.visible: summaryHover.hovered
            ToolTip.delay: 600
            ToolTip.text: text
        }
    }
    Item { Layout.minimumWidth: 8; Layout.preferredWidth: 8 }
    RowLayout {
        objectName: "monitorsRow"
        visible: Kit.showsMonitorPicker(row.screenCount, row.activeSurfaces)
        spacing: 6
        Symbol {
            symbol: "display"
            size: 10
            color: Theme.textTertiary
            HoverHandler { id: displayHover }
            ToolTip.visible: displayHover.hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("Monitors: where glows appear")
        }
        SegmentedControl {
            objectName: "monitorsPicker"
            options: Kit.monitorOptions
            selection: row.displayTarget
            compact: true
            Layout.preferredWidth: 158
            Accessible.name: qsTr("Monitors")
            onSelected: (value) => row.displayTargetSelected(value)
        }
    }
    RowLayout {
        spacing: 6
        Switch {
            id: tapSwitch
            objectName: "trackpadSwitch"
            checked: row.hapticsEnabled
            padding: 0
            implicitHeight: 16
            indicator: Rectangle {
                implicitWidth: 26
                implicitHeight: 15
                radius: height / 2
                color: tapSwitch.checked ? Theme.brandSky : Theme.whiteAt(0.14)
                Rectangle {
                    x: tapSwitch.checked ? parent.width - width - 2 : 2
                    anchors.verticalCenter: parent.verticalCenter
                    width: 11
                    height: 11
                    radius: 5.5
                    color: Theme.white
                    Behavior on x { NumberAnimation { duration: Theme.pressDuration } }
                }
            }
            // The switch shows the stored value; a flip asks the store, which publishes the new value.
            onToggled: {
                const wanted = checked
                checked = Qt.binding(() => row.hapticsEnabled)
                row.hapticsToggled(wanted)
            }
            Accessible.name: qsTr("Trackpad tap")
            Accessible.onToggleAction: toggle()
            HoverHandler { id: tapHover; cursorShape: Qt.PointingHandCursor }
            ToolTip.visible: tapHover.hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("Play a subtle Force Touch tap on every glow")
        }
        Text {
            text: qsTr("Trackpad tap")
            font: Theme.caption10
            color: Theme.textSecondary
        }
    }
}
