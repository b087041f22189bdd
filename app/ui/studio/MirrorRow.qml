import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit

// The switch that mirrors alerts to the phone; it shows what the store publishes.
CompanionPanel {
    id: row
    required property bool checked
    signal toggled(bool on)

    inset: 10

    RowLayout {
        width: parent.width
        spacing: Theme.space10
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.space1
            Text {
                text: qsTr("Mirror to iPhone Simultaneously")
                font: Theme.weighted(Theme.body12, Font.Medium)
                color: Theme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("Mirrors live agent alerts to nearby iPhones running Vivad Ozuv on the same Wi-Fi.")
                font: Theme.caption9
                color: Theme.textTertiary
                wrapMode: Text.Wrap
            }
        }
        StudioSwitch {
            objectName: "mirrorSwitch"
            Layout.leftMargin: Theme.space8
            checked: row.checked
            Accessible.name: qsTr("Mirror to iPhone Simultaneously")
            onFlipped: on => row.toggled(on)
        }
    }
}
