import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.folderlistmodel
import VivadOzuv.Kit
import VivadOzuv.Agents

// Answers the bridge's folder requests with the studio's own folder picker: the request's title and explanation
// above a list of folders that shows hidden ones (every tool keeps its settings in one), opened at the suggested
// folder, with the request's choice (Hermes' allowlist approval) below it. The bridge checks the pick.
Item {
    id: host
    objectName: "folderRequestHost"
    readonly property alias dialog: picker
    property int requestID: 0

    Connections {
        target: AgentActions.folderPanel
        function onRequested(id, title, message, acceptLabel, startFolder, checkboxTitle, checkboxOn) {
            host.requestID = id
            picker.title = title
            picker.message = message
            picker.acceptLabel = acceptLabel
            picker.checkboxTitle = checkboxTitle
            picker.currentFolder = startFolder
            choice.checked = checkboxOn
            picker.answered = false
            picker.open()
        }
    }

    Popup {
        id: picker
        objectName: "folderPicker"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 520
        height: Math.min(480, parent ? parent.height - 40 : 480)
        padding: 16
        modal: true
        closePolicy: Popup.CloseOnEscape
        background: PopoverBackground {}

        property string title: ""
        property string message: ""
        property string acceptLabel: ""
        property string checkboxTitle: ""
        property url currentFolder
        property bool answered: false
        // The highlighted folder, else the one shown.
        readonly property url selectedFolder: list.currentIndex >= 0 ? listing.get(list.currentIndex, "fileUrl")
                                                                      : currentFolder

        function accept() {
            answered = true
            close()
            AgentActions.folderPanel.answer(host.requestID, selectedFolder, choice.checked)
        }
        function reject() { close() }
        function enter(folder) {
            currentFolder = folder
            list.currentIndex = -1
        }
        onClosed: if (!answered) { answered = true; AgentActions.folderPanel.cancel(host.requestID) }

        FolderListModel {
            id: listing
            objectName: "folderListing"
            folder: picker.currentFolder
            showFiles: false
            showHidden: true
            showDotAndDotDot: false
            sortCaseSensitive: false
        }

        contentItem: ColumnLayout {
            spacing: 8
            Text {
                Layout.fillWidth: true
                text: picker.title
                font: Theme.title13
                color: Theme.textPrimary
                elide: Text.ElideRight
            }
            Text {
                objectName: "folderMessage"
                Layout.fillWidth: true
                text: picker.message
                visible: text !== ""
                wrapMode: Text.Wrap
                font: Theme.caption10
                color: Theme.textSecondary
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                AgentButton {
                    objectName: "folderUp"
                    text: qsTr("Up")
                    variant: "ghost"
                    enabled: listing.parentFolder.toString() !== ""
                    Accessible.name: qsTr("Enclosing folder")
                    onClicked: picker.enter(listing.parentFolder)
                }
                Text {
                    objectName: "folderPath"
                    Layout.fillWidth: true
                    text: decodeURIComponent(picker.currentFolder.toString().replace(/^file:\/\//, ""))
                    elide: Text.ElideMiddle
                    font: Theme.mono10
                    color: Theme.textSecondary
                }
            }
            ListView {
                id: list
                objectName: "folderList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                currentIndex: -1
                model: listing
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                delegate: ItemDelegate {
                    required property int index
                    required property string fileName
                    required property url fileUrl
                    width: ListView.view.width
                    text: fileName
                    highlighted: ListView.isCurrentItem
                    Accessible.name: fileName
                    onClicked: list.currentIndex = index
                    onDoubleClicked: picker.enter(fileUrl)
                    Keys.onReturnPressed: picker.enter(fileUrl)
                }
            }
            CheckBox {
                id: choice
                objectName: "folderChoice"
                visible: picker.checkboxTitle !== ""
                text: picker.checkboxTitle
                Accessible.name: picker.checkboxTitle
            }
            RowLayout {
                Item { Layout.fillWidth: true }
                AgentButton { text: qsTr("Cancel"); variant: "quiet"; onClicked: picker.reject() }
                AgentButton {
                    objectName: "folderAccept"
                    text: picker.acceptLabel
                    variant: "primary"
                    onClicked: picker.accept()
                }
            }
        }
    }
}
