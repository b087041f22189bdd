import QtQuick

// The studio's root; the rooms are placed here.
Rectangle {
    id: root
    color: "#E6141418"

    Text {
        anchors.centerIn: parent
        text: "Vivad Ozuv"
        color: "#F2F2F7"
        font.pixelSize: 28
        font.weight: Font.DemiBold
    }
}
