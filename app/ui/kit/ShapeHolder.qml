import QtQuick

// Holds a shape that is built afresh each time it enters a window. Qt Quick's software shape renderer remembers
// the scene node it last drew into by its address alone: when a shape leaves its window (a popup drops its
// content out of the scene when it closes) and comes back, its new node can be given the freed node's address, and
// the renderer then writes its paths past the new node's empty list. A shape made on entry has no such past.
Loader {
    anchors.fill: parent
    active: Window.window !== null
}
