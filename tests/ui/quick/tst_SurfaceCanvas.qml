import QtQuick
import QtTest
import VivadOzuv.Kit

// The surface canvas over plain values: zones and chips ask to toggle their surface, the looks follow the values
// given back, hover drives the status line, and the settings row and notes follow their rules.
Item {
    id: scene
    width: 640
    height: 620

    Component {
        id: canvasComponent
        SurfaceCanvas {
            width: 600
            activeSurfaces: []
            accentHexes: ["#38BDF8", "#0A84FF"]
            hasNotchedDisplay: true
            screenCount: 1
            displayTarget: Monitors.All
            hapticsEnabled: true
            hapticsAvailable: true
            summary: "No surface selected"
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "SurfaceCanvas"
        when: windowShown

        function make(props) {
            const canvas = createTemporaryObject(canvasComponent, scene, props || {})
            // The canvas keeps no state of the surfaces: play the store, which flips the toggled surface.
            canvas.toggleSurface.connect(function(surface) {
                const list = canvas.activeSurfaces.slice()
                const at = list.indexOf(surface)
                if (at >= 0)
                    list.splice(at, 1)
                else
                    list.push(surface)
                canvas.activeSurfaces = list
            })
            waitForRendering(canvas)
            return canvas
        }

        function test_eachZoneAndChipTogglesItsSurface_data() {
            return [
                { tag: "top strip", object: "edgeStrip0", surface: Surface.Bezel },
                { tag: "left strip", object: "edgeStrip2", surface: Surface.Bezel },
                { tag: "notch zone", object: "notchZone", surface: Surface.Notch },
                { tag: "window zone", object: "windowZone", surface: Surface.Window },
                { tag: "pointer zone", object: "pointerZone", surface: Surface.Pointer },
                { tag: "notch chip", object: "chip-notch", surface: Surface.Notch },
                { tag: "edge chip", object: "chip-bezel", surface: Surface.Bezel },
                { tag: "window chip", object: "chip-window", surface: Surface.Window },
                { tag: "cursor chip", object: "chip-pointer", surface: Surface.Pointer },
            ]
        }
        function test_eachZoneAndChipTogglesItsSurface(data) {
            const canvas = make()
            const spy = createTemporaryObject(spyComponent, scene, { target: canvas, signalName: "toggleSurface" })
            const target = findChild(canvas, data.object)
            verify(target, data.object)
            // Strips are clicked near their start: the notch zone lies over the top strip's middle.
            const x = data.object.startsWith("edgeStrip") ? 16 : target.width / 2
            const y = data.object.startsWith("edgeStrip") ? 16 : target.height / 2
            mouseClick(target, x, y)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], data.surface)
            verify(canvas.activeSurfaces.indexOf(data.surface) >= 0)
            compare(target.isOn, true)
            mouseClick(target, x, y)
            compare(spy.count, 2)
            verify(canvas.activeSurfaces.indexOf(data.surface) < 0)
        }

        function test_hoverDrivesTheStatusLine() {
            const canvas = make({ activeSurfaces: [Surface.Pointer] })
            const line = findChild(canvas, "statusLine")
            verify(line.idle)
            compare(line.spoken, "Click any zone in the picture or a chip below to toggle and preview live.")
            const chip = findChild(canvas, "chip-window")
            mouseMove(chip)
            tryCompare(line, "idle", false)
            compare(line.spoken, "Active Window · Off · A soft outline locked to the active window. · "
                    + "Click to turn on and preview")
            mouseClick(chip)
            compare(line.spoken, "Active Window · On · A soft outline locked to the active window. · Click to turn off")
            mouseMove(scene, 630, 610)
            tryCompare(line, "idle", true)
        }

        // The zone under the pointer, and only that one, shows hovered; the status line names its surface.
        function test_zoneHoverMarksItsZoneAndTheStatusLine() {
            const canvas = make()
            const zone = findChild(canvas, "windowZone")
            const notch = findChild(canvas, "notchZone")
            const line = findChild(canvas, "statusLine")
            mouseMove(scene, 630, 610)
            mouseMove(zone, zone.width / 2, zone.height / 2)
            tryCompare(zone, "isHovered", true)
            verify(!notch.isHovered)
            compare(line.idle, false)
            verify(line.spoken.startsWith("Active Window · Off"), line.spoken)
            mouseMove(scene, 630, 610)
            tryCompare(zone, "isHovered", false)
            tryCompare(line, "idle", true)
        }

        function test_summaryAmberWithoutSurface() {
            const canvas = make()
            const summary = findChild(canvas, "summaryText")
            compare(summary.text, "No surface selected")
            compare(Theme.hexString(summary.color), "#FFD60A")
            canvas.activeSurfaces = [Surface.Notch, Surface.Pointer]
            canvas.summary = "Camera Notch + Cursor Ribbon"
            compare(summary.text, "Camera Notch + Cursor Ribbon")
            compare(Theme.hexString(summary.color), "#FFFFFF")
            fuzzyCompare(summary.color.a, 0.94, 0.01)
        }

        function test_monitorsPickerRule() {
            const canvas = make({ activeSurfaces: [Surface.Bezel] })
            const row = findChild(canvas, "monitorsRow")
            verify(!row.visible, "one screen")
            canvas.screenCount = 2
            verify(row.visible)
            canvas.activeSurfaces = [Surface.Window, Surface.Pointer]
            verify(!row.visible, "window and pointer alone")
            canvas.activeSurfaces = [Surface.Notch]
            verify(row.visible)
        }

        function test_monitorsPickerFiresOnReselection() {
            const canvas = make({ activeSurfaces: [Surface.Bezel], screenCount: 2, displayTarget: Monitors.Main })
            const spy = createTemporaryObject(spyComponent, scene,
                                              { target: canvas, signalName: "displayTargetSelected" })
            const picker = findChild(canvas, "monitorsPicker")
            picker.selected(Monitors.Main)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], Monitors.Main)
        }

        function test_hapticsSwitchAsksAndShowsTheStoredValue() {
            const canvas = make({ hapticsEnabled: true })
            const spy = createTemporaryObject(spyComponent, scene, { target: canvas, signalName: "hapticsToggled" })
            const toggle = findChild(canvas, "hapticsSwitch")
            mouseClick(toggle)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], false)
            compare(toggle.checked, true, "it shows the value the store keeps until the store publishes another")
            canvas.hapticsEnabled = false
            compare(toggle.checked, false)
        }

        function test_withoutAHapticDeviceTheSwitchSaysSoAndDoesNothing() {
            const canvas = make({ hapticsEnabled: true, hapticsAvailable: false })
            const spy = createTemporaryObject(spyComponent, scene, { target: canvas, signalName: "hapticsToggled" })
            const toggle = findChild(canvas, "hapticsSwitch")
            verify(!toggle.enabled)
            compare(toggle.checked, false, "a stored on that cannot play is not shown as on")
            mouseClick(toggle)
            compare(spy.count, 0)
            compare(findChild(canvas, "hapticsLabel").text, "Haptic tap (not available on Linux)")
        }

        function test_notchChipOnlyWithANotchedScreenOrWhileOn() {
            const canvas = make({ hasNotchedDisplay: false, activeSurfaces: [Surface.Bezel] })
            verify(!findChild(canvas, "chip-notch"))
            verify(findChild(canvas, "chip-bezel"))
            canvas.activeSurfaces = [Surface.Notch, Surface.Bezel]
            tryVerify(() => findChild(canvas, "chip-notch") !== null, 5000, "kept while on, so it can be switched off")
            canvas.hasNotchedDisplay = true
            canvas.activeSurfaces = []
            tryVerify(() => findChild(canvas, "chip-notch") !== null)
        }

        function test_compactVariantHasNoSettingsOrNotes() {
            const canvas = make({ compact: true, hasNotchedDisplay: false, activeSurfaces: [Surface.Notch] })
            verify(!findChild(canvas, "settingsRow").visible)
            verify(!findChild(canvas, "notes").visible)
            compare(findChild(canvas, "picture").height, 210)
            verify(findChild(canvas, "chip-notch").compact)
        }

        function test_notchZoneTakesTheTopMiddleOnlyOnANotchedDisplay() {
            const canvas = make({ hasNotchedDisplay: false })
            const spy = createTemporaryObject(spyComponent, scene, { target: canvas, signalName: "toggleSurface" })
            const strip = findChild(canvas, "edgeStrip0")
            mouseClick(strip)
            compare(spy.signalArguments[0][0], Surface.Bezel)
            canvas.hasNotchedDisplay = true
            waitForRendering(canvas)
            mouseClick(strip)
            compare(spy.signalArguments[1][0], Surface.Notch)
        }

        function test_noNotchNoteAndNotchZone() {
            const canvas = make({ hasNotchedDisplay: false, activeSurfaces: [Surface.Notch] })
            verify(findChild(canvas, "noNotchNote").visible)
            verify(!findChild(canvas, "notchZone").visible)
            canvas.hasNotchedDisplay = true
            verify(!findChild(canvas, "noNotchNote").visible)
            verify(findChild(canvas, "notchZone").visible)
            compare(findChild(canvas, "picture").height, 276)
        }
    }
}
