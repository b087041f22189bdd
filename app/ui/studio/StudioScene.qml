import QtQuick
import VivadOzuv.Kit

// The studio window's scene, made in steps so that the window is on screen at once (see OpeningSteps): its
// background first, the studio (a StudioRoot: frame, header, rail and the room on screen, the other rooms held
// back) once the window has painted and the studio's code is read (`studioCode`). The studio is made by a Loader,
// like the rooms, so that assistive technologies hear of its controls as they come; its code is read apart from the
// scene's, so that the scene's own first frame waits for none of it.
Item {
    id: scene
    implicitWidth: Theme.windowWidth
    implicitHeight: Theme.windowHeight

    // The studio's code, given once the window has painted; the studio is made as it is given.
    property Component studioCode: null
    // The studio's root, once made.
    readonly property Item studio: studioLoader.item as Item

    // Until the studio is made, the window is in the backdrop's colour, without its glows: a plain fill costs the
    // first frame next to nothing, where the backdrop's gradients would hold it back.
    Rectangle {
        anchors.fill: parent
        visible: !scene.studio
        color: Theme.backdropMiddle
    }

    Loader {
        id: studioLoader
        objectName: "studioLoader"
        anchors.fill: parent
        // The Loader is a focus scope: the studio's controls take the keyboard through it.
        focus: true
        sourceComponent: scene.studioCode
    }
}
