import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Studio

// The current room in a scroll view. Every room stays alive in the stack; what a room runs when it comes on
// screen or leaves it is the frame's, on each change of the room.
ScrollView {
    id: area
    required property StudioFrame frame

    contentWidth: availableWidth
    contentHeight: stack.implicitHeight + 22 + 26
    ScrollBar.vertical.policy: ScrollBar.AsNeeded

    StackLayout {
        id: stack
        objectName: "roomStack"
        x: 26
        y: 22
        width: area.availableWidth - 52
        currentIndex: area.frame.roomIndex
        // Sized by the room on screen, not by the tallest room.
        implicitHeight: children[currentIndex] ? children[currentIndex].implicitHeight : 0

        SurfacesRoom { objectName: "surfacesRoom"; frame: area.frame }
        CadenceRoom { objectName: "cadenceRoom"; frame: area.frame }
        EventsRoom { objectName: "eventsRoom"; frame: area.frame }
        PalettesRoom { objectName: "palettesRoom"; frame: area.frame }
        AgentsRoom { objectName: "agentsRoom"; frame: area.frame }
        IPhoneRoom { objectName: "iphoneRoom"; frame: area.frame }
    }
}
