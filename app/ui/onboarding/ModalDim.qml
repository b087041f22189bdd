import QtQuick
import VivadOzuv.Kit

// The dim of a modal layer over the whole studio window: it swallows every click and scroll, so that nothing reaches
// the studio beneath.
Rectangle {
    property real dimOpacity: 0.6
    anchors.fill: parent
    color: Theme.withOpacity(Theme.black, dimOpacity)
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: (wheel) => wheel.accepted = true
    }
}
