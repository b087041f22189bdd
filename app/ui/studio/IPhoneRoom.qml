import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Store
import VivadOzuv.Studio

// The iPhone room: the companion card, then a note on where the phone application comes from.
ColumnLayout {
    id: room
    required property StudioFrame frame
    // The card refreshes from the link only while the room is on screen.
    readonly property bool shown: frame.active && frame.room === Room.IPhone
    spacing: Theme.space14

    // Reads the link and the mirror again now, without waiting for the next poll.
    function refresh() { companion.refresh() }

    CompanionSection {
        Layout.fillWidth: true
        model: companion
    }

    Text {
        Layout.fillWidth: true
        text: qsTr("The iPhone app is not part of this Linux build. This computer looks for an iPhone running Vivad Ozuv on the same Wi-Fi only after you turn mirroring on.")
        font: Theme.caption9
        color: Theme.textMuted
        wrapMode: Text.Wrap
    }

    CompanionRoom {
        id: companion
        store: Store
        active: room.shown
    }
}
