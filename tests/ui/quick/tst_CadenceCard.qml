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
            { tag: "calm full", cadence: Cadence.Calm, compact: false, height: 168, name: "Calm" },
            { tag: "lively full", cadence: Cadence.Lively, compact: false, height: 168, name: "Lively" },
            { tag: "quiet full", cadence: Cadence.FocusQuiet, compact: false, height: 168, name: "Quiet" },
            { tag: "calm compact", cadence: Cadence.Calm, compact: true, height: 138, name: "Calm" },
            { tag: "quiet compact", cadence: Cadence.FocusQuiet, compact: true, height: 138, name: "Quiet" },
        ]
    }
    function test_sizesAndNames(data) {
        // Wide enough for every blurb: the design's height.
        const card = createTemporaryObject(cardComponent, this,
                                           { cadence: data.cadence, compact: data.compact, width: 320 })
        verify(card)
        compare(card.height, data.height)
        compare(card.Accessible.name, data.name)
    }

    function test_clickChoosesTheCadenceAndMovesTheCheck() {
        const calm = createTemporaryObject(cardComponent, this, { cadence: Cadence.Calm })
        const quiet = createTemporaryObject(cardComponent, this, { cadence: Cadence.FocusQuiet, x: 220 })
        compare(Preferences.cadence, Cadence.Calm)
        verify(findNamed(calm, "cadenceCheck").visible)
        verify(!findNamed(quiet, "cadenceCheck").visible)

        mouseClick(quiet)
        compare(quiet.clicks, 1)
        compare(Preferences.cadence, Cadence.FocusQuiet)
        compare(Preferences.hasConfiguredCadence, true)
        verify(findNamed(quiet, "cadenceCheck").visible)
        verify(!findNamed(calm, "cadenceCheck").visible)
        verify(quiet.Accessible.selected)

        // The selected card still reports a click.
        mouseClick(quiet)
        compare(quiet.clicks, 2)
        compare(Preferences.cadence, Cadence.FocusQuiet)
    }

    // The longest blurb, Quiet's, is never cut: at any width the card grows to show all of it.
    function test_quietBlurbShowsInFull_data() {
        return [
            { tag: "full, the room at its default width", compact: false, width: 201, minimum: 168 },
            { tag: "full, the room at its smallest width", compact: false, width: 181, minimum: 168 },
            { tag: "full, narrow", compact: false, width: 120, minimum: 168 },
            { tag: "compact, onboarding", compact: true, width: 185, minimum: 138 },
            { tag: "compact, narrow", compact: true, width: 120, minimum: 138 },
        ]
    }
    function test_quietBlurbShowsInFull(data) {
        const card = createTemporaryObject(cardComponent, this,
                                           { cadence: Cadence.FocusQuiet, compact: data.compact, width: data.width })
        const blurb = findNamed(card, "cadenceBlurb")
        waitForRendering(card)
        verify(!blurb.truncated)
        compare(blurb.height, blurb.implicitHeight)
        verify(blurb.mapToItem(card, 0, blurb.height).y <= card.height - card.bottomPadding + 0.5,
               "blurb ends at " + blurb.mapToItem(card, 0, blurb.height).y + " in a card of " + card.height)
        verify(card.height >= data.minimum)
        compare(blurb.font.pointSize, Theme.caption9.pointSize) // not shrunk either
    }
}
