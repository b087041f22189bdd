import QtQuick
import QtQuick.Controls
import VivadOzuv.Kit
import VivadOzuv.Studio

// The current room in a scroll view. A room is built the first time it is shown and then stays alive in the
// stack; what a room runs when it comes on screen or leaves it is the frame's, on each change of the room.
// The room on screen is built with the stack, so that it shows with the stack's first frame; a window may let the
// rooms not on screen build in the background once that frame is drawn (`preloadRooms`), in slices between
// frames, so that the first visit of a room finds it made.
ScrollView {
    id: area
    required property StudioFrame frame
    property bool preloadRooms: false

    contentWidth: availableWidth
    contentHeight: stack.implicitHeight + Theme.pageTop + Theme.pageMargin
    ScrollBar.vertical.policy: ScrollBar.AsNeeded

    // The room slots, one per room, of which only the current one shows (a hidden slot is out of the focus chain
    // and of what assistive technologies see). A plain item rather than a StackLayout: Qt 6.4 never frees a
    // StackLayout's attached objects, so each open of the studio would leave them behind.
    Item {
        id: stack
        objectName: "roomStack"
        x: Theme.pageMargin
        y: Theme.pageTop
        width: area.availableWidth - 2 * Theme.pageMargin
        property int currentIndex: area.frame.roomIndex
        // Sized by the room on screen, not by the tallest room.
        implicitHeight: children[currentIndex] ? children[currentIndex].implicitHeight : 0
        onCurrentIndexChanged: {
            keepKeyboardOnScreen()
            easeIn()
        }
        // A new room eases in; with reduced motion it is simply there.
        function easeIn() { if (!Motion.reduced) roomIn.restart() }
        // The keyboard does not stay on a control of the room just hidden (where a key would act unseen): it goes
        // to the room area, from which Tab reaches the room now on screen.
        function keepKeyboardOnScreen() {
            const chain = []
            for (let item = stack.Window.activeFocusItem; item; item = item.parent) {
                if (item === stack) {
                    // Let go first, up to the stack: the area would hand the keyboard straight back to the control
                    // (or the room's loader) it last held.
                    for (const held of chain)
                        held.focus = false
                    area.forceActiveFocus()
                    return
                }
                chain.push(item)
            }
        }
        NumberAnimation {
            id: roomIn
            target: stack
            property: "opacity"
            from: 0
            to: 1
            duration: Theme.roomSwitchDuration
            easing.type: Easing.InOutQuad
        }

        RoomLoader { index: 0; current: stack.currentIndex === index; preload: area.preloadRooms; room: Component { SurfacesRoom { objectName: "surfacesRoom"; frame: area.frame } } }
        RoomLoader { index: 1; current: stack.currentIndex === index; preload: area.preloadRooms; room: Component { CadenceRoom { objectName: "cadenceRoom"; frame: area.frame } } }
        RoomLoader { index: 2; current: stack.currentIndex === index; preload: area.preloadRooms; room: Component { EventsRoom { objectName: "eventsRoom"; frame: area.frame } } }
        RoomLoader { index: 3; current: stack.currentIndex === index; preload: area.preloadRooms; room: Component { PalettesRoom { objectName: "palettesRoom"; frame: area.frame } } }
        RoomLoader { index: 4; current: stack.currentIndex === index; preload: area.preloadRooms; room: Component { AgentsRoom { objectName: "agentsRoom"; frame: area.frame } } }
        RoomLoader { index: 5; current: stack.currentIndex === index; preload: area.preloadRooms; room: Component { IPhoneRoom { objectName: "iphoneRoom"; frame: area.frame } } }
    }

    // A room at its own height, at the top of the stack's slot, built on its first visit and kept from then on.
    component RoomLoader: Item {
        id: slot
        required property int index
        required property bool current
        required property Component room
        required property bool preload
        width: parent ? parent.width : 0
        visible: current
        implicitHeight: (loader.item as Item)?.implicitHeight ?? 0
        Loader {
            id: loader
            width: slot.width
            active: slot.current || slot.preload || item !== null
            // Only a room built in the background is built in slices; one that comes on screen before it is done
            // is finished at once.
            asynchronous: slot.preload && !slot.current
            sourceComponent: slot.room
        }
    }
}
