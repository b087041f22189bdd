import QtQuick
import QtTest
import VivadOzuv.Kit

// The kit's controls over plain values: what they show, what they say to assistive technologies, what they emit.
Item {
    id: scene
    width: 600
    height: 300

    TestCase {
        name: "KitControls"
        when: windowShown

        Component {
            id: segmentedComponent
            SegmentedControl {
                options: [{ value: "all", title: "All" }, { value: "main", title: "Active" },
                          { value: "cursor", title: "Cursor" }]
                selection: "main"
                compact: true
                width: 158
            }
        }
        Component {
            id: chipComponent
            SurfaceChip { surface: Surface.Notch; isOn: false }
        }
        Component {
            id: buttonComponent
            StudioButton { text: "Test Once"; variant: ButtonVariant.Primary }
        }
        Component {
            id: toastComponent
            ToastView {}
        }
        Component {
            id: spyComponent
            SignalSpy {}
        }

        function segment(control, title) {
                const stack = [control]
            while (stack.length > 0) {
                const item = stack.pop()
                if (item.title === title && item.clicked !== undefined)
                    return item
                for (let i = 0; i < item.children.length; ++i)
                    stack.push(item.children[i])
            }
            return null
        }

        function test_segmentedControlFiresAlsoForTheSelectedSegment() {
            const control = createTemporaryObject(segmentedComponent, scene)
            const spy = createTemporaryObject(spyComponent, scene, { target: control, signalName: "selected" })
            const active = segment(control, "Active")
            verify(active.isSelected)
            mouseClick(active)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], "main")
            mouseClick(segment(control, "Cursor"))
            compare(spy.count, 2)
            compare(spy.signalArguments[1][0], "cursor")
            compare(control.selection, "main", "the control never changes its selection itself")
            verify(!segment(control, "All").isSelected)
            compare(segment(control, "Active").Accessible.selected, true)
        }

        function test_chipTextsFollowItsState() {
            const data = [
                { on: false, off: false, look: ChipLook.Off, help: "Add Camera Notch to this event", value: "Off" },
                { on: true, off: false, look: ChipLook.On, help: "Camera Notch glows for this event", value: "On" },
                { on: true, off: true, look: ChipLook.OffInSurfaces, help: "Off in Surfaces — click to turn on",
                  value: "In this event, off in Surfaces" },
                { on: false, off: true, look: ChipLook.OffInSurfaces, help: "Off in Surfaces — click to turn on", value: "Off" },
            ]
            const chip = createTemporaryObject(chipComponent, scene)
            for (const row of data) {
                chip.isOn = row.on
                chip.isOffInSurfaces = row.off
                compare(chip.look, row.look)
                compare(chip.help, row.help)
                compare(chip.accessibleValue, row.value)
                compare(chip.Accessible.name, "Camera Notch")
            }
            chip.helpOverride = "Camera Notch: A tight halo hugging the camera housing."
            compare(chip.help, "Camera Notch: A tight halo hugging the camera housing.")
            compare(chip.accessibleValue, "Off", "an override changes the tooltip only")
        }

        function test_chipClickEmitsOnce() {
            const chip = createTemporaryObject(chipComponent, scene)
            const spy = createTemporaryObject(spyComponent, scene, { target: chip, signalName: "clicked" })
            mouseClick(chip)
            compare(spy.count, 1)
            verify(chip.height >= 24)
        }

        function test_buttonPressedLook() {
            const button = createTemporaryObject(buttonComponent, scene)
            compare(button.leftPadding, 14)
            compare(button.topPadding, 7)
            button.compact = true
            compare(button.leftPadding, 10)
            compare(button.topPadding, 5)
            mousePress(button)
            tryCompare(button, "opacity", 0.72)
            tryCompare(button, "scale", 0.985)
            mouseRelease(button)
            tryCompare(button, "opacity", 1)
        }

        // A toast shows all of its words: a long one wraps onto more lines within its width, a short one stays one
        // line as wide as its text.
        function test_toastShowsItsWholeText_data() {
            return [
                { tag: "short", text: "Reset to first run.", lines: 1 },
                { tag: "long", lines: 3, text: "Claude Code connected — the hook is in ~/.claude/settings.json. Synced "
                  + "2 Hermes profiles. Updated the allowlist. The allowlist still needs your approval in the tool." },
            ]
        }
        function test_toastShowsItsWholeText(data) {
            const toast = createTemporaryObject(toastComponent, scene, { text: data.text })
            const label = findChild(toast, "toastText")
            verify(label)
            waitForRendering(toast)
            verify(!label.truncated)
            verify(label.lineCount >= data.lines, "lines: " + label.lineCount)
            verify(toast.width <= toast.maxWidth)
            verify(label.height <= toast.height, label.height + " in " + toast.height)
            compare(label.height, label.implicitHeight)
        }
    }
}
