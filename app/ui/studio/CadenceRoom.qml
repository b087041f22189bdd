import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Store
import VivadOzuv.Studio

// How often the signal speaks: the cadence cards, opening at login, and what the chosen cadence does.
ColumnLayout {
    id: room
    required property StudioFrame frame
    spacing: Theme.space16

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.space12
        Repeater {
            model: [Cadence.Calm, Cadence.Lively, Cadence.FocusQuiet]
            delegate: CadenceCard {
                required property int modelData
                objectName: "cadenceCard_" + Kit.cadenceKey(modelData)
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                cadence: modelData
                isSelected: Preferences.cadence === modelData
                onClicked: RoomActions.setCadence(modelData)
            }
        }
    }

    OpenAtLoginRow {
        objectName: "openAtLoginRow"
        Layout.fillWidth: true
        launchAtLogin: Store.launchAtLoginEnabled
        onToggled: (on) => RoomActions.setOpenAtLogin(on)
    }

    Text {
        id: explanation
        objectName: "cadenceExplanation"
        Layout.fillWidth: true
        textFormat: Text.PlainText
        text: CadenceRoomTexts.explanation(Preferences.cadence)
        font: Theme.caption9
        color: Theme.textMuted
        wrapMode: Text.Wrap
        Accessible.name: text
        // The new explanation fades in as the old one fades out.
        Behavior on text {
            SequentialAnimation {
                NumberAnimation { target: explanation; property: "opacity"; to: 0; duration: 80; easing.type: Easing.InOutQuad }
                PropertyAction {}
                NumberAnimation { target: explanation; property: "opacity"; to: 1; duration: 80; easing.type: Easing.InOutQuad }
            }
        }
    }
}
