import QtQuick
import QtQuick.Shapes
import VivadOzuv.Kit

// The studio's full-window background: a dark diagonal wash, a sky glow from the top-right corner and a faint
// violet glow from the bottom-left corner.
Shape {
    id: backdrop
    // Drawn once into an image that every frame shows: the three full-window gradients cost a software renderer a
    // good part of each frame otherwise, and they change only with the window's size.
    layer.enabled: true
    readonly property string area: Kit.roundedRectPathData(width, height, 0)

    ShapePath {
        strokeWidth: -1
        fillGradient: LinearGradient {
            x1: 0; y1: 0; x2: backdrop.width; y2: backdrop.height
            GradientStop { position: 0; color: Theme.backdropTop }
            GradientStop { position: 0.55; color: Theme.backdropMiddle }
            GradientStop { position: 1; color: Theme.backdropBottom }
        }
        PathSvg { path: backdrop.area }
    }
    ShapePath {
        strokeWidth: -1
        fillGradient: RadialGradient {
            centerX: backdrop.width; centerY: 0; centerRadius: 540
            focalX: backdrop.width; focalY: 0; focalRadius: 4
            GradientStop { position: 0; color: Theme.withOpacity(Theme.brandSky, 0.1) }
            GradientStop { position: 1; color: Theme.withOpacity(Theme.brandSky, 0) }
        }
        PathSvg { path: backdrop.area }
    }
    ShapePath {
        strokeWidth: -1
        fillGradient: RadialGradient {
            centerX: 0; centerY: backdrop.height; centerRadius: 460
            focalX: 0; focalY: backdrop.height; focalRadius: 8
            GradientStop { position: 0; color: Theme.backdropViolet }
            GradientStop { position: 1; color: Theme.withOpacity(Theme.backdropViolet, 0) }
        }
        PathSvg { path: backdrop.area }
    }
}
