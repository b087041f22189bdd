import QtQuick
import QtTest
import VivadOzuv.Agents

// A test file's window: a fresh agents room per test function, over the file's one store and bridge.
Item {
    id: top
    width: 880
    height: 1400
    default property alias tests: holder.data
    property var room: null

    Component {
        id: roomComponent
        AgentsRoomBody { width: top.width }
    }
    Item { id: holder }

    function makeRoom(testCase) {
        room = testCase.createTemporaryObject(roomComponent, top)
        testCase.verify(room)
        testCase.waitForRendering(room)
        return room
    }
    function card(testCase, agent) { return testCase.findChild(room, "agentCard_" + agent) }
}
