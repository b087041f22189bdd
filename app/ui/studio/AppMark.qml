import QtQuick
import VivadOzuv.Kit
import VivadOzuv.Onboarding

// The application's mark at the head of the rail: its glass icon artwork in a rounded square, or a drawn square
// with the hexagon-grid symbol when the artwork is missing.
Item {
    id: mark
    property real size: Theme.appMarkSize
    // The artwork; the application's glass icon unless told otherwise.
    property url source: OnboardingLook.heroImage
    readonly property bool hasImage: art.status === Image.Ready
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        id: clip
        anchors.fill: parent
        radius: Theme.radius6
        color: "transparent"
        clip: true
        visible: mark.hasImage
        Image {
            id: art
            objectName: "markImage"
            anchors.fill: parent
            source: mark.source
            sourceSize: Qt.size(mark.size * 2, mark.size * 2)
            fillMode: Image.PreserveAspectCrop
            smooth: true
            mipmap: true
        }
    }
    Rectangle {
        objectName: "markFallback"
        anchors.fill: parent
        visible: !mark.hasImage
        radius: Theme.radius5
        color: Theme.withOpacity(Theme.brandSky, 0.2)
        Symbol {
            anchors.centerIn: parent
            symbol: "circle.hexagongrid"
            size: Theme.symbol10
            color: Theme.brandSky
        }
    }
}
