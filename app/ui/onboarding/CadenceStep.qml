pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit

// The last step's content: the three cadence cards in their compact form, the Open at Login card, and what the
// chosen cadence does. It reads no store: the overlay passes the values in and acts on the signals.
ColumnLayout {
    id: step
    required property int cadence // a Cadence
    required property string blurb
    required property bool launchAtLogin
    required property bool reduceMotion
    signal cadenceChosen(int cadence)
    signal openAtLoginToggled(bool on)
    spacing: Theme.space10

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: Theme.space2
        spacing: Theme.space10
        Repeater {
            model: [Cadence.Calm, Cadence.Lively, Cadence.FocusQuiet]
            delegate: CadenceCard {
                required property int modelData
                objectName: "cadenceCard_" + Kit.cadenceKey(modelData)
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                compact: true
                cadence: modelData
                isSelected: step.cadence === modelData
                onClicked: step.cadenceChosen(modelData)
            }
        }
    }

    GlassCard {
        objectName: "openAtLoginCard"
        Layout.fillWidth: true
        padding: Theme.space12
        radius: Theme.radius12

        RowLayout {
            width: parent.width
            spacing: Theme.space12
            LoginIconBadge {
                Layout.alignment: Qt.AlignVCenter
            }
            ColumnLayout {
                spacing: Theme.space1
                Layout.fillWidth: true
                Text {
                    text: qsTr("Open at Login")
                    font: Theme.weighted(Theme.body12, Font.Medium)
                    color: Theme.textPrimary
                }
                Text {
                    objectName: "loginStatus"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: step.launchAtLogin ? qsTr("Vivad Ozuv starts when you log in.")
                                             : qsTr("Starts quietly in the background after you sign in.")
                    font: Theme.caption9
                    color: Theme.textSecondary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    Accessible.name: text
                }
            }
            Item { Layout.minimumWidth: Theme.space8 }
            StudioSwitch {
                objectName: "openAtLoginSwitch"
                checked: step.launchAtLogin
                Accessible.name: qsTr("Open at Login")
                onFlipped: (value) => step.openAtLoginToggled(value)
            }
        }
    }

    Text {
        id: explanation
        objectName: "cadenceBlurb"
        Layout.fillWidth: true
        textFormat: Text.PlainText
        text: step.blurb
        font: Theme.caption9
        color: Theme.textMuted
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        Accessible.name: text
        // The new explanation fades in as the old one fades out.
        Behavior on text {
            enabled: !step.reduceMotion
            SequentialAnimation {
                NumberAnimation { target: explanation; property: "opacity"; to: 0; duration: 80; easing.type: Easing.InOutQuad }
                PropertyAction {}
                NumberAnimation { target: explanation; property: "opacity"; to: 1; duration: 80; easing.type: Easing.InOutQuad }
            }
        }
    }
}
