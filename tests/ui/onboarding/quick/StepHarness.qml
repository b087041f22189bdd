import QtQuick
import QtTest
import VivadOzuv.Kit
import VivadOzuv.Onboarding
import VivadOzuv.Store

// A test file's window: a fresh agents step per test function, as wide as the onboarding card's column, over the
// file's one store and bridge, and the overlay state it shares (reset for each step).
Item {
    id: top
    width: 576
    height: 700
    default property alias tests: holder.data
    property var step: null
    readonly property alias overlay: overlayState

    OnboardingOverlay { id: overlayState; store: Store }
    Component {
        id: stepComponent
        AgentsStep {}
    }
    Item { id: holder }

    function makeStep(testCase) {
        // A user with surfaces on, so that a tool with a verified signal counts as live.
        rig.finishOnboarding()
        overlayState.selectedTool = AgentTool.Antigravity // also leaves the custom tile
        overlayState.customName = ""
        overlayState.customPaletteID = "hermes"
        step = testCase.createTemporaryObject(stepComponent, top, {overlay: overlayState, width: top.width})
        testCase.verify(step)
        testCase.waitForRendering(step)
        return step
    }
    function find(testCase, name) { return testCase.findChild(step, name) }
    function tile(testCase, agent) { return testCase.findChild(step, "toolTile_" + agent) }
}
