import QtQuick
import QtTest
import VivadOzuv.Kit
import VivadOzuv.Store
import VivadOzuv.Studio

// The cadence card, full and compact, choosing the store's cadence the way the Cadence room and onboarding do.
TestCase {
    name: "CadenceCard"
    width: 640
    height: 400
    when: windowShown
    visible: true

    Component {
        id: cardComponent
        CadenceCard {
            id: card
            property int clicks: 0
            width: 200
            isSelected: Preferences.cadence === cadence
            onClicked: {
                clicks += 1
                RoomActions.setCadence(cadence)
            }
        }
    }

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function test_sizesAndNames_data() {
        return [
            { tag: "calm full", cadence: "calm", compact: false, height: 168, name: "Calm" },
            { tag: "lively full", cadence: "lively", compact: false, height: 168, name: "Lively" },
            { tag: "quiet full", cadence: "focusQuiet", compact: false, height: 168, name: "Quiet" },
            { tag: "calm compact", cadence: "calm", compact: true, height: 138, name: "Calm" },
            { tag: "quiet compact", cadence: "focusQuiet", compact: true, height: 138, name: "Quiet" },
        ]
    }
    function test_sizesAndNames(data) {
        const card = createTemporaryObject(cardComponent, this, { cadence: data.cadence, compact: data.compact })
        verify(card)
        compare(card.height, data.height)
        compare(card.Accessible.name, data.name)
    }

    function test_clickChoosesTheCadenceAndMovesTheCheck() {
        const calm = createTemporaryObject(cardComponent, this, { cadence: "calm" })
        const quiet = createTemporaryObject(cardComponent, this, { cadence: "focusQuiet", x: 220 })
        compare(Preferences.cadence, "calm")
        verify(findNamed(calm, "cadenceCheck").visible)
        verify(!findNamed(quiet, "cadenceCheck").visible)

        mouseClick(quiet)
        compare(quiet.clicks, 1)
        compare(Preferences.cadence, "focusQuiet")
        compare(Preferences.hasConfiguredCadence, true)
        verify(findNamed(quiet, "cadenceCheck").visible)
        verify(!findNamed(calm, "cadenceCheck").visible)
        verify(quiet.Accessible.selected)

        // The selected card still reports a click.
        mouseClick(quiet)
        compare(quiet.clicks, 2)
        compare(Preferences.cadence, "focusQuiet")
    }

    function test_compactQuietBlurbStaysWithinFourLines() {
        const card = createTemporaryObject(cardComponent, this, { cadence: "focusQuiet", compact: true })
        const blurb = findNamed(card, "cadenceBlurb")
        verify(blurb.lineCount <= 4)
        verify(blurb.y + blurb.height <= card.height)
    }
}
