import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Agents

// Answers the bridge's folder requests: a folder dialog at the suggested folder, preceded, when the request
// carries a choice (Hermes' allowlist approval), by a short note holding that choice. The bridge checks the pick.
Item {
    id: host
    objectName: "folderRequestHost"
    readonly property alias dialog: dialog
    readonly property alias note: note
    property int requestID: 0
    property string message: ""
    property string checkboxTitle: ""

    Connections {
        target: AgentActions.folderPanel
        function onRequested(id, title, message, acceptLabel, startFolder, checkboxTitle, checkboxOn) {
            host.requestID = id
            host.message = message
            host.checkboxTitle = checkboxTitle
            dialog.title = title
            dialog.acceptLabel = acceptLabel
            dialog.currentFolder = startFolder
            choice.checked = checkboxOn
            if (checkboxTitle !== "")
                note.open()
            else
                dialog.open()
        }
    }

    FolderDialog {
        id: dialog
        objectName: "folderDialog"
        options: FolderDialog.DontUseNativeDialog
        onAccepted: AgentActions.folderPanel.answer(host.requestID, selectedFolder, choice.checked)
        onRejected: AgentActions.folderPanel.cancel(host.requestID)
    }

    Popup {
        id: note
        objectName: "folderNote"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 380
        padding: 16
        modal: true
        closePolicy: Popup.CloseOnEscape
        background: PopoverBackground {}
        onClosed: if (!dialog.visible && !proceeding) AgentActions.folderPanel.cancel(host.requestID)
        property bool proceeding: false
        onAboutToShow: proceeding = false
        contentItem: ColumnLayout {
            spacing: 10
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: host.message
                wrapMode: Text.Wrap
                font: Theme.caption10
                color: Theme.textSecondary
            }
            CheckBox {
                id: choice
                text: host.checkboxTitle
                Accessible.name: host.checkboxTitle
            }
            RowLayout {
                Item { Layout.fillWidth: true }
                AgentButton { text: qsTr("Cancel"); variant: "quiet"; onClicked: note.close() }
                AgentButton {
                    text: qsTr("Choose Folder…")
                    variant: "primary"
                    onClicked: { note.proceeding = true; note.close(); dialog.open() }
                }
            }
        }
    }
}
