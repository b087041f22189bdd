import QtQuick
import QtTest
import VivadOzuv.Onboarding

// A test file's window: a fresh agents step per test function, as wide as the onboarding card's column, over the
// file's one store and bridge.
Item {
    id: top
    width: 576
    height: 700
    default property alias tests: holder.data
    property var step: null

    Component {
        id: stepComponent
        AgentsStep { width: top.width }
    }
    Item { id: holder }

    function makeStep(testCase) {
        step = testCase.createTemporaryObject(stepComponent, top)
        testCase.verify(step)
        testCase.waitForRendering(step)
        return step
    }
    function find(testCase, name) { return testCase.findChild(step, name) }
    function tile(testCase, agent) { return testCase.findChild(step, "toolTile_" + agent) }
}
