import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import VivadOzuv.Kit
import VivadOzuv.Onboarding

// The welcome step's hero above the title: the application's glass icon, or an outlined sky circle when the build
// carries none. Clicking it plays the welcome glow again.
AbstractButton {
    id: hero
    readonly property bool hasImage: image.status === Image.Ready

    implicitWidth: 60
    implicitHeight: 60
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Preview welcome glow")
    Accessible.onPressAction: hero.clicked()
    ToolTip.visible: hovered
    ToolTip.text: qsTr("Preview the welcome glow")
    ToolTip.delay: 600

    contentItem: Item {}
    background: Item {
        DropShadow {
            anchors.fill: art
            source: art
            visible: hero.hasImage
            color: Theme.withOpacity(Theme.brandSky, 0.24)
            radius: 14
            samples: 29
            verticalOffset: 4
            transparentBorder: true
        }
        Item {
            id: art
            anchors.fill: parent
            visible: hero.hasImage
            layer.enabled: hero.hasImage
            layer.effect: OpacityMask { maskSource: Rectangle { width: 60; height: 60; radius: 14 } }
            Image {
                id: image
                anchors.fill: parent
                source: OnboardingLook.heroImage
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
                sourceSize: Qt.size(120, 120)
            }
        }
        InsideStroke {
            anchors.fill: parent
            visible: hero.hasImage
            radius: 14
            lineWidth: 0.9
            topColor: Theme.withOpacity(Theme.brandSky, 0.32)
        }
        Rectangle {
            objectName: "heroFallback"
            anchors.fill: parent
            visible: !hero.hasImage
            radius: width / 2
            color: Theme.withOpacity(Theme.brandSky, 0.1)
            border.color: Theme.withOpacity(Theme.brandSky, 0.28)
            border.width: 0.9
        }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
