import QtQuick
import VivadOzuv.Kit

// The picture at the top of the surface canvas: a device drawn from vector shapes with four clickable glow zones.
// Rebuilt from the size it is given; zones drawn later lie above earlier ones and take the clicks where they
// overlap (the pointer zone last).
Item {
    id: picture
    required property var activeSurfaces
    required property var accentStops
    required property color firstAccent
    required property bool hasNotchedDisplay
    required property SurfaceCanvasState canvasState
    signal toggleSurface(int surface) // a Surface

    readonly property laptopPicture geometry: Kit.laptopPicture(width, height)
    function isOn(surface) { return Kit.isActive(surface, activeSurfaces) }

    // The floor shadow's blur deviation; the shadow reaches three of them beyond the lid.
    readonly property real floorShadowDeviation: 43

    // The floor shadow under the lid.
    BlurredShape {
        x: picture.geometry.floorShadow.x
        y: picture.geometry.floorShadow.y
        width: picture.geometry.floorShadow.width
        height: picture.geometry.floorShadow.height
        cornerRadius: height / 2
        shadow: false
        fill: [Theme.withOpacity(Theme.black, 0.5)]
        // As wide as the multi-level blur it stands in for: barely a shade.
        deviation: picture.floorShadowDeviation
    }

    Item {
        id: lid
        objectName: "lid"
        x: picture.geometry.lid.x
        y: picture.geometry.lid.y
        width: picture.geometry.lidWidth
        height: picture.geometry.lidHeight

        LaptopLid {
            anchors.fill: parent
            geometry: picture.geometry
            firstAccent: picture.firstAccent
        }
        ScreenEdgeZone {
            anchors.fill: parent
            geometry: picture.geometry
            isOn: picture.isOn(Surface.Bezel)
            accentStops: picture.accentStops
            firstAccent: picture.firstAccent
            canvasState: picture.canvasState
            onToggled: picture.toggleSurface(Surface.Bezel)
        }
        NotchZone {
            objectName: "notchZone"
            visible: picture.hasNotchedDisplay
            enabled: visible
            x: picture.geometry.notch.x
            y: picture.geometry.notch.y
            width: picture.geometry.notch.width
            height: picture.geometry.notch.height
            notchWidth: picture.geometry.notchWidth
            isOn: picture.isOn(Surface.Notch)
            accentStops: picture.accentStops
            firstAccent: picture.firstAccent
            canvasState: picture.canvasState
            onClicked: picture.toggleSurface(Surface.Notch)
        }
        // Without a notched display, a camera dot; the notch is then reached only from its chip.
        Rectangle {
            visible: !picture.hasNotchedDisplay
            x: picture.geometry.cameraDot.x - 1.2
            y: picture.geometry.cameraDot.y - 1.2
            width: 2.4
            height: 2.4
            radius: 1.2
            color: Theme.whiteAt(0.14)
        }
        WindowZone {
            objectName: "windowZone"
            x: picture.geometry.window.x
            y: picture.geometry.window.y
            width: picture.geometry.window.width
            height: picture.geometry.window.height
            isOn: picture.isOn(Surface.Window)
            accentStops: picture.accentStops
            firstAccent: picture.firstAccent
            canvasState: picture.canvasState
            onClicked: picture.toggleSurface(Surface.Window)
        }
        CursorZone {
            objectName: "pointerZone"
            x: picture.geometry.pointer.x
            y: picture.geometry.pointer.y
            isOn: picture.isOn(Surface.Pointer)
            firstAccent: picture.firstAccent
            shimmer: picture.canvasState.shimmer
            reduceMotion: picture.canvasState.reduceMotion
            canvasState: picture.canvasState
            onClicked: picture.toggleSurface(Surface.Pointer)
        }
    }
}

