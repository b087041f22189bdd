import QtQuick
import QtQuick.Controls
import QtTest
import VivadOzuv.Kit
import VivadOzuv.Agents

// A popup drops its content out of the window when it closes and puts it back when it opens again. The kit's
// shapes must draw again each time without harm; with the software renderer a shape that kept its old renderer
// state once crashed a few reopenings in.
Item {
    id: scene
    width: 400
    height: 300

    Popup {
        id: popup
        x: 20
        y: 20
        width: 320
        height: 200
        Column {
            spacing: 8
            StudioButton { id: ghost; text: "Ghost" }
            StudioButton { text: "Primary"; variant: ButtonVariant.Primary }
            PaletteBar { width: 200; colors: ["#ff0000", "#00ff00", "#0000ff"] }
            GradientRing {
                width: 40
                height: 24
                radius: 6
                lineWidth: 2
                colorStops: [{ position: 0, color: "#ffffff" }, { position: 1, color: "#000000" }]
            }
            InsideStroke { width: 40; height: 24; radius: 6; topColor: "#ffffff" }
            AgentGlyph { tool: AgentTool.Codex }
        }
    }

    TestCase {
        name: "ShapesInPopups"
        when: windowShown

        function test_reopenedShapesDrawEachTime() {
            for (let round = 0; round < 100; ++round) {
                popup.open()
                tryCompare(popup, "opened", true)
                waitForRendering(ghost)
                const picture = grabImage(ghost)
                // The ghost button's capsule fill is drawn over the transparent popup content.
                verify(picture.pixel(ghost.width / 2, 2).a > 0, "round " + round)
                popup.close()
                tryCompare(popup, "visible", false)
            }
        }
    }
}
