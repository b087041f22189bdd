import QtQuick
import VivadOzuv.Kit
import VivadOzuv.Onboarding

// The application's glass icon in a rounded frame with a sky edge, or, when the build carries no icon, a sky circle
// with the same edge.
Item {
    id: icon
    property real side: Theme.heroIconSize
    property real radius: Theme.radius14
    property real lineWidth: 0.9
    property real edgeOpacity: 0.32
    property real fallbackFillOpacity: 0.1
    property real fallbackEdgeOpacity: 0.28
    // A soft sky shadow under the icon (not under the circle).
    property bool shadow: false
    property url source: OnboardingLook.heroImage
    readonly property bool hasImage: image.status === Image.Ready

    implicitWidth: side
    implicitHeight: side
    Accessible.ignored: true

    // The shadow of the rounded frame the artwork is shown in.
    BlurredShape {
        anchors.fill: parent
        visible: icon.shadow && icon.hasImage
        cornerRadius: icon.radius
        color: Theme.withOpacity(Theme.brandSky, 0.24)
        radius: 14
        samples: 29
        verticalOffset: 4
    }
    // The artwork carries its own rounded tile and clear corners.
    Image {
        id: image
        visible: icon.hasImage
        anchors.fill: parent
        source: icon.source
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        sourceSize: Qt.size(icon.side * 2, icon.side * 2)
    }
    InsideStroke {
        anchors.fill: parent
        visible: icon.hasImage
        radius: icon.radius
        lineWidth: icon.lineWidth
        topColor: Theme.withOpacity(Theme.brandSky, icon.edgeOpacity)
    }
    Rectangle {
        objectName: "glassIconFallback"
        anchors.fill: parent
        visible: !icon.hasImage
        radius: width / 2
        color: Theme.withOpacity(Theme.brandSky, icon.fallbackFillOpacity)
        border.color: Theme.withOpacity(Theme.brandSky, icon.fallbackEdgeOpacity)
        border.width: icon.lineWidth
    }
}
