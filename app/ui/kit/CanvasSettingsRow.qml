import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VivadOzuv.Kit

// The full canvas's settings row: the summary of the active surfaces, the monitors picker (with several screens,
// while the screen edge or the notch is on) and the haptic-tap switch, shown unavailable without a haptic device.
RowLayout {
    id: row
    required property var activeSurfaces
    required property string summary
    required property int screenCount
    required property int displayTarget     // a Display value
    required property bool hapticsEnabled
    required property bool hapticsAvailable
    readonly property hapticsSwitchTexts hapticsTexts: Kit.hapticsSwitch(hapticsAvailable, false)
    signal displayTargetSelected(int target)
    signal hapticsToggled(bool enabled)
    spacing: Theme.space12

    RowLayout {
        spacing: Theme.space8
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
    Item { Layout.minimumWidth: Theme.space8; Layout.preferredWidth: Theme.space8 }
    RowLayout {
        objectName: "monitorsRow"
        visible: Kit.showsMonitorPicker(row.screenCount, row.activeSurfaces)
        spacing: Theme.space6
        Symbol {
            symbol: "display"
            size: Theme.symbol10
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
            Layout.preferredWidth: Theme.monitorPickerWidth
            Accessible.name: qsTr("Monitors")
            onSelected: (value) => row.displayTargetSelected(value)
        }
    }
    RowLayout {
        spacing: Theme.space6
        Switch {
            id: tapSwitch
            objectName: "hapticsSwitch"
            // Without a haptic device the switch neither works nor shows a stored "on" it cannot keep.
            enabled: row.hapticsAvailable
            opacity: enabled ? 1 : 0.45
            checked: row.hapticsAvailable && row.hapticsEnabled
            padding: 0
            implicitHeight: Theme.smallSwitchHeight + Theme.space1
            indicator: Rectangle {
                implicitWidth: Theme.smallSwitchWidth
                implicitHeight: Theme.smallSwitchHeight
                radius: height / 2
                color: tapSwitch.checked ? Theme.brandSky : Theme.whiteAt(0.14)
                Rectangle {
                    // Inset as far from the ends as from the top and bottom.
                    readonly property real inset: (parent.height - height) / 2
                    x: tapSwitch.checked ? parent.width - width - inset : inset
                    anchors.verticalCenter: parent.verticalCenter
                    width: Theme.smallSwitchKnob
                    height: Theme.smallSwitchKnob
                    radius: width / 2
                    color: Theme.white
                    Behavior on x { NumberAnimation { duration: Theme.pressDuration } }
                }
            }
            // The switch shows the stored value; a flip asks the store, which publishes the new value.
            onToggled: {
                const wanted = checked
                checked = Qt.binding(() => row.hapticsAvailable && row.hapticsEnabled)
                row.hapticsToggled(wanted)
            }
            Accessible.name: row.hapticsTexts.label
            Accessible.description: row.hapticsTexts.help
            Accessible.onToggleAction: toggle()
            HoverHandler { id: tapHover; cursorShape: Qt.PointingHandCursor }
            ToolTip.visible: tapHover.hovered
            ToolTip.delay: 600
            ToolTip.text: row.hapticsTexts.help
        }
        Text {
            objectName: "hapticsLabel"
            text: row.hapticsTexts.label
            font: Theme.caption10
            color: row.hapticsAvailable ? Theme.textSecondary : Theme.textMuted
            // The switch takes no hover while unavailable: the label carries the reason.
            HoverHandler { id: labelHover }
            ToolTip.visible: labelHover.hovered
            ToolTip.delay: 600
            ToolTip.text: row.hapticsTexts.help
        }
    }
}
