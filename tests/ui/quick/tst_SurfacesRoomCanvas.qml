import QtQuick
import QtTest
import VivadOzuv.Kit
import VivadOzuv.Store
import VivadOzuv.Studio
import VivadOzuv.Testing

// The canvas in the surfaces room over the real store: zones and chips switch surfaces in the preferences and
// preview the ones switched on; the status line and the summary follow what the store publishes.
Item {
    id: scene
    width: 700
    height: 720

    StudioFrame { id: studioFrame; store: Store }
    Component {
        id: roomComponent
        SurfacesRoom { width: 660; frame: studioFrame }
    }

    TestCase {
        name: "SurfacesRoomCanvas"
        when: windowShown

        function makeCanvas() {
            const room = createTemporaryObject(roomComponent, scene)
            const canvas = findChild(room, "surfaceCanvas")
            verify(canvas)
            waitForRendering(canvas)
            return canvas
        }
        function isActive(surface) { return Preferences.activeSurfaces.indexOf(surface) >= 0 }

        function test_zonesAndChipsSwitchSurfacesThroughTheStore_data() {
            return [
                { tag: "edge strip", object: "edgeStrip2", surface: Surface.Bezel, x: 11, y: 30 },
                { tag: "window zone", object: "windowZone", surface: Surface.Window },
                { tag: "pointer zone", object: "pointerZone", surface: Surface.Pointer },
                // Offered only with a notched screen, which this row connects.
                { tag: "notch chip", object: "chip-notch", surface: Surface.Notch, notched: true },
                { tag: "edge chip", object: "chip-bezel", surface: Surface.Bezel },
                { tag: "window chip", object: "chip-window", surface: Surface.Window },
                { tag: "cursor chip", object: "chip-pointer", surface: Surface.Pointer },
            ]
        }
        function test_zonesAndChipsSwitchSurfacesThroughTheStore(data) {
            const notched = Store.hasNotchedDisplay
            if (data.notched)
                Fakes.setScreens(1, true)
            const canvas = makeCanvas()
            const target = findChild(canvas, data.object)
            const line = findChild(canvas, "statusLine")
            const x = data.x !== undefined ? data.x : target.width / 2
            const y = data.y !== undefined ? data.y : target.height / 2
            const wasOn = isActive(data.surface)
            const plays = Fakes.playCount()
            mouseMove(scene, 1, 1) // the pointer comes in from outside, as a hover needs
            mouseMove(target, x, y)
            mouseClick(target, x, y)
            compare(isActive(data.surface), !wasOn, "the store switched the surface")
            tryCompare(line, "idle", false)
            compare(findChild(line, "stateText").text, wasOn ? "Off" : "On", "the status line follows the store")
            if (!wasOn)
                compare(Fakes.playCount(), plays + 1, "switching on previews the surface")
            mouseClick(target, x, y)
            compare(isActive(data.surface), wasOn)
            compare(findChild(line, "stateText").text, wasOn ? "On" : "Off")
            if (data.notched)
                Fakes.setScreens(1, notched)
        }

        function test_summaryAmberWithNoSurfaceAndNamesOtherwise() {
            const canvas = makeCanvas()
            for (const s of Preferences.activeSurfaces.slice())
                studioFrame.toggleSurface(s)
            const summary = findChild(canvas, "summaryText")
            compare(summary.text, "No surface selected")
            compare(Theme.hexString(summary.color), "#FFD60A")
            studioFrame.toggleSurface(Surface.Pointer)
            studioFrame.toggleSurface(Surface.Notch)
            compare(summary.text, "Camera Notch + Cursor Ribbon")
            compare(Theme.hexString(summary.color), "#FFFFFF")
        }

        function test_monitorsReachTheStoreAndTheHapticsSwitchShowsUnavailable() {
            const canvas = makeCanvas()
            Fakes.setScreens(2, false)
            if (!isActive(Surface.Bezel))
                studioFrame.toggleSurface(Surface.Bezel)
            const picker = findChild(canvas, "monitorsPicker")
            tryVerify(() => picker.visible)
            picker.selected(Monitors.Cursor)
            compare(Preferences.displayTarget, Monitors.Cursor)
            picker.selected(Monitors.Cursor)
            compare(Preferences.displayTarget, Monitors.Cursor)
            // The store's desktop has no haptic device, as on Linux.
            const tap = findChild(canvas, "hapticsSwitch")
            verify(!tap.enabled)
            const before = Preferences.hapticsEnabled
            mouseClick(tap)
            compare(Preferences.hapticsEnabled, before)
            compare(tap.checked, false)
        }
    }
}
