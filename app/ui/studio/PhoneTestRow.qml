pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit

// "Send Test to iPhone", the number of phones found, and the two verdict lines of the last test.
ColumnLayout {
    id: row
    required property bool testing
    required property string phoneCount
    required property bool hasVerdict
    required property string verdictWifi
    required property string verdictCloud
    signal send()

    spacing: Theme.space8

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.space9
        StudioButton {
            id: sendButton
            objectName: "sendTestButton"
            text: qsTr("Send Test to iPhone")
            symbol: row.testing ? "" : "paperplane.fill"
            busy: row.testing
            variant: ButtonVariant.Primary
            compact: true
            enabled: !row.testing
            help: qsTr("Sends a real signal to your iPhone — pairing first if needed — and reports Wi-Fi and cloud sync separately.")
            Accessible.name: qsTr("Send Test to iPhone")
            onClicked: row.send()
        }
        Text {
            objectName: "phoneCount"
            visible: row.phoneCount !== ""
            textFormat: Text.PlainText
            text: row.phoneCount
            font: Theme.caption9
            color: Theme.textTertiary
        }
        Item { Layout.fillWidth: true }
    }

    // A positioner with one line per medium, keyed by position: the texts change under the lines, which stay (a
    // layout keeps reading a Repeater's items after they are gone, and a list of the texts would rebuild them).
    Column {
        objectName: "verdict"
        Layout.fillWidth: true
        spacing: Theme.space3
        visible: row.hasVerdict
        Accessible.role: Accessible.StaticText
        Accessible.name: row.verdictWifi + "\n" + row.verdictCloud
        opacity: visible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 160 } }

        Repeater {
            model: ["wifi", "icloud"]
            delegate: RowLayout {
                id: line
                required property int index
                required property string modelData
                objectName: "verdictLine"
                width: row.width   // the column fills the row
                spacing: Theme.space4
                Symbol {
                    Layout.preferredWidth: size
                    Layout.preferredHeight: size
                    Layout.alignment: Qt.AlignTop
                    symbol: line.modelData
                    size: Theme.symbol9_5
                    color: Theme.textSecondary
                }
                Text {
                    objectName: "verdictText"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: line.index === 0 ? row.verdictWifi : row.verdictCloud
                    font: Theme.caption9
                    color: Theme.textSecondary
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
