import QtQuick
import QtQuick.Controls
import VivadOzuv.Kit
import VivadOzuv.Onboarding

// The welcome step's hero above the title: the application's glass icon, or an outlined sky circle when the build
// carries none. Clicking it plays the welcome glow again.
AbstractButton {
    id: hero
    // The artwork; the application's glass icon unless told otherwise.
    property alias iconSource: glass.source
    implicitWidth: Theme.heroIconSize
    implicitHeight: Theme.heroIconSize
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Preview welcome glow")
    Accessible.onPressAction: hero.clicked()
    ToolTip.visible: hovered
    ToolTip.text: qsTr("Preview the welcome glow")
    ToolTip.delay: 600

    contentItem: Item {}
    background: GlassIcon {
        id: glass
        side: Theme.heroIconSize
        radius: Theme.radius14
        lineWidth: 0.9
        edgeOpacity: 0.32
        fallbackFillOpacity: 0.1
        fallbackEdgeOpacity: 0.28
        shadow: true
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    FocusRing {}
    Keys.onReturnPressed: hero.clicked()
    Keys.onEnterPressed: hero.clicked()
}
