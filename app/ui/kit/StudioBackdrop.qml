import QtQuick
import VivadOzuv.Kit

// The studio's full-window background: a dark diagonal wash, a sky glow from the top-right corner and a faint
// violet glow from the bottom-left corner.
BackdropPicture {
    topColor: Theme.backdropTop
    middleColor: Theme.backdropMiddle
    bottomColor: Theme.backdropBottom
    skyColor: Theme.withOpacity(Theme.brandSky, 0.1)
    violetColor: Theme.backdropViolet
}
