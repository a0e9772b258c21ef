import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// The memorisation group's sheet over a sample group read from the packaged study assets, the
// text and the printed words of the sample assets: the title chip, the counting line, one card
// per place with the group's words marked, the place opened from marked; the tone of the theme
// at opening kept after a switch; a place closes the sheet before the reader is asked to move.
// Pictures beside the test binary, light and dark.
Item {
    id: root
    width: 420
    height: 900

    TestCase {
        name: "TanzilGroupSheet"
        when: windowShown

        function cleanup() {
            studyTest.dark(false)
            if (KitWindow.topRoute())
                KitWindow.topRoute().dismiss()
            tryVerify(() => KitWindow.topRoute() === null, 5000)
        }

        function openSheet(group, here, onOpen) {
            TanzilGroupSheet.show(root, group, here, onOpen)
            tryVerify(() => TanzilGroupSheet.openedBody !== null, 5000)
            const body = TanzilGroupSheet.openedBody
            tryVerify(() => body.view.groupState.places.length === group.places.length
                      && body.view.groupState.places.every(p => p.plain !== ""), 20000)
            return body
        }

        function test_theSheetOfASampleGroup() {
            const group = studyTest.sampleTanzilGroup(3)
            verify(group.places && group.places.length >= 3, JSON.stringify(group))
            const here = { surah: group.places[1].surah, ayah: group.places[1].toAyah }
            for (const dark of [false, true]) {
                studyTest.dark(dark)
                const body = openSheet(group, here, null)
                const view = body.view
                compare(findChild(view, "tanzilTitle").text, view.groupState.title)
                verify(view.groupState.title.indexOf("تنزيلة") === 0)
                verify(findChild(view, "tanzilCountLine").text.length > 0)
                const places = view.groupState.places
                compare(places.map(p => p.here), places.map((p, i) => i === 1))
                compare(findChild(view, "tanzilPlace-1").border.width, 1.4)
                compare(findChild(view, "tanzilPlace-0").border.width, 1)
                // The printed words once known, the typed ones before.
                tryVerify(() => view.groupState.places.every(p => p.printed.length > 0), 20000)
                verify(view.groupState.places.every(p => p.printed.some(a => a.highlighted.length > 0)))
                verify(findChild(body, "tanzilSource").text.indexOf("المصدر: ") === 0)
                wait(600)
                grabImage(KitWindow.topRoute().contentItem).save(testOutputDir + "/tanzil_sheet_" + (dark ? "dark" : "light") + ".png")
                KitWindow.topRoute().dismiss()
                tryVerify(() => KitWindow.topRoute() === null, 5000)
            }
        }

        function test_theToneOfTheOpening() {
            const group = studyTest.sampleTanzilGroup(2)
            studyTest.dark(true)
            const body = openSheet(group, { surah: 0, ayah: 0 }, null)
            const darkTone = TanzilGroupSheet.tone(true)
            verify(Qt.colorEqual(body.view.tone, darkTone))
            verify(!Qt.colorEqual(TanzilGroupSheet.tone(false), darkTone))
            studyTest.dark(false)
            wait(50)
            verify(Qt.colorEqual(body.view.tone, darkTone), "the theme switched while the sheet is open")
        }

        function test_aPlaceClosesTheSheetFirst() {
            const group = studyTest.sampleTanzilGroup(2)
            let opened = null
            let routeWhenOpened = "unset"
            const body = openSheet(group, { surah: 0, ayah: 0 }, (surah, ayah) => {
                routeWhenOpened = KitWindow.topRoute()
                opened = surah + ":" + ayah
            })
            // Each update of the places makes their cards again: the card is taken after the
            // last one (the printed words), else the click may reach a card already gone.
            tryVerify(() => body.view.groupState.places.every(p => p.printed.length > 0), 20000)
            tryCompare(KitWindow.topRoute(), "progress", 1)
            const card = findChild(body.view, "tanzilPlace-1")
            verify(card !== null)
            mouseClick(card)
            tryVerify(() => opened !== null, 5000)
            compare(opened, group.places[1].surah + ":" + group.places[1].fromAyah)
            compare(routeWhenOpened, null)
        }
    }
}
