pragma ComponentBehavior: Bound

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
            // A request that arrives while another is shown replaces it; the one replaced is answered as cancelled.
            if (picker.visible && !picker.answered) AgentActions.folderPanel.cancel(host.requestID)
            host.requestID = id
            picker.title = title
            picker.message = message
            picker.acceptLabel = acceptLabel
            picker.checkboxTitle = checkboxTitle
            picker.openFolder(startFolder)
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
        width: Theme.folderDialogWidth
        height: Math.min(Theme.folderDialogHeight, parent ? parent.height - 2 * Theme.space20 : Theme.folderDialogHeight)
        padding: Theme.space16
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape
        background: PopoverBackground {}
        Overlay.modal: Rectangle { color: Theme.withOpacity(Theme.black, 0.45) }

        property string title: ""
        property string message: ""
        property string acceptLabel: ""
        property string checkboxTitle: ""
        property url currentFolder
        // The folder highlighted in the list; none: the folder shown is the pick.
        property url chosenFolder
        property bool answered: false
        readonly property url selectedFolder: String(chosenFolder) !== "" ? chosenFolder : currentFolder

        function accept() {
            answered = true
            const folder = selectedFolder
            close()
            // Without a choice in the request there is nothing to approve, whatever the box's last state.
            AgentActions.folderPanel.answer(host.requestID, folder, checkboxTitle !== "" && choice.checked)
        }
        function reject() { close() }
        function openFolder(folder) {
            currentFolder = folder
            chosenFolder = ""
            list.currentIndex = -1
        }
        function choose(index) {
            if (index < 0 || index >= list.count) return
            list.currentIndex = index
            chosenFolder = listing.get(index, "fileUrl")
        }
        onOpened: list.forceActiveFocus()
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
            spacing: Theme.space8
            Text {
                objectName: "folderTitle"
                Layout.fillWidth: true
                text: picker.title
                textFormat: Text.PlainText
                font: Theme.title13
                color: Theme.textPrimary
                elide: Text.ElideRight
            }
            Text {
                objectName: "folderMessage"
                Layout.fillWidth: true
                text: picker.message
                textFormat: Text.PlainText
                visible: text !== ""
                wrapMode: Text.Wrap
                font: Theme.body12
                color: Theme.textSecondary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: Theme.space4
                spacing: Theme.space8
                StudioButton {
                    objectName: "folderUp"
                    text: qsTr("Parent Folder")
                    compact: true
                    variant: ButtonVariant.Ghost
                    enabled: String(AgentActions.folderPanel.parentFolder(picker.currentFolder)) !== ""
                    onClicked: picker.openFolder(AgentActions.folderPanel.parentFolder(picker.currentFolder))
                }
                Text {
                    objectName: "folderPath"
                    Layout.fillWidth: true
                    text: AgentActions.folderPanel.shownPath(picker.currentFolder)
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    font: Theme.mono10
                    color: Theme.textSecondary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                radius: Theme.menuRadius
                color: Theme.whiteAt(0.03)
                border.width: Theme.hairline
                border.color: Theme.cardStroke
                ListView {
                    id: list
                    objectName: "folderList"
                    anchors.fill: parent
                    anchors.margins: Theme.space4
                    clip: true
                    currentIndex: -1
                    model: listing
                    boundsBehavior: Flickable.StopAtBounds
                    keyNavigationEnabled: false
                    activeFocusOnTab: true
                    Accessible.role: Accessible.List
                    Accessible.name: qsTr("Folders")
                    ScrollBar.vertical: ScrollBar {}
                    delegate: FolderPickerRow {
                        width: ListView.view.width
                        chosen: String(fileUrl) === String(picker.chosenFolder)
                        onClicked: picker.choose(index)
                        onOpened: picker.openFolder(fileUrl)
                    }
                    Keys.onUpPressed: picker.choose(Math.max(0, currentIndex - 1))
                    Keys.onDownPressed: picker.choose(Math.min(count - 1, currentIndex + 1))
                    Keys.onReturnPressed: if (String(picker.chosenFolder) !== "") picker.openFolder(picker.chosenFolder)
                    Keys.onEnterPressed: if (String(picker.chosenFolder) !== "") picker.openFolder(picker.chosenFolder)
                    Keys.onPressed: (event) => {
                        if (event.key === Qt.Key_Backspace && String(AgentActions.folderPanel.parentFolder(picker.currentFolder)) !== "") {
                            picker.openFolder(AgentActions.folderPanel.parentFolder(picker.currentFolder))
                            event.accepted = true
                        }
                    }
                    FocusRing { controlRadius: Theme.menuRadius }
                }
            }
            StudioCheckBox {
                id: choice
                objectName: "folderChoice"
                Layout.fillWidth: true
                visible: picker.checkboxTitle !== ""
                text: picker.checkboxTitle
            }
            RowLayout {
                Layout.topMargin: Theme.space4
                spacing: Theme.space8
                Item { Layout.fillWidth: true }
                StudioButton {
                    objectName: "folderCancel"
                    text: qsTr("Cancel")
                    variant: ButtonVariant.Quiet
                    onClicked: picker.reject()
                }
                StudioButton {
                    objectName: "folderAccept"
                    text: picker.acceptLabel
                    variant: ButtonVariant.Primary
                    onClicked: picker.accept()
                }
            }
        }
    }
}
