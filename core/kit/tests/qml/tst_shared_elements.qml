import QtQuick
import QtTest
import Qirfa.Kit

// The flight of an element tagged alike on two pages: from where it stands to where its twin
// will stand once the incoming page is in place, on the fast-out-slow-in curve, both ends
// hidden while it flies and shown again when it lands; and the cases without a flight.
TestCase {
    id: testCase
    name: "SharedElements"
    when: windowShown
    visible: true
    width: 400
    height: 600

    Component {
        id: pagesComponent
        Item {
            id: frame
            width: 400
            height: 600
            property alias leftPage: leftPage
            property alias coming: coming
            property alias tile: tile
            property alias twin: twin
            property alias list: list
            property alias farTile: farTile
            Item {
                id: leftPage
                width: 400
                height: 600
                Rectangle {
                    id: tile
                    x: 20; y: 40; width: 50; height: 50
                    color: "teal"
                    SharedElement.tag: "voice-a"
                }
                Flickable {
                    id: list
                    y: 200
                    width: 400
                    height: 100
                    clip: true
                    contentHeight: 2000
                    Rectangle {
                        id: farTile
                        y: 1200; width: 50; height: 50
                        color: "navy"
                        SharedElement.tag: "voice-far"
                    }
                }
            }
            Item {
                id: coming
                // Still sliding in: its twin's place is read as if it stood at the origin.
                x: 300
                width: 400
                height: 600
                Rectangle {
                    id: twin
                    x: 150; y: 300; width: 100; height: 100
                    color: "orange"
                    SharedElement.tag: "voice-a"
                }
                Rectangle {
                    x: 10; y: 10; width: 40; height: 40
                    SharedElement.tag: "voice-far"
                }
                Rectangle {
                    x: 10; y: 100; width: 40; height: 40
                    SharedElement.tag: "voice-only-here"
                }
            }
        }
    }

    function cleanup() {
        SharedElements.holdAt = -1
    }

    function test_aTaggedPairFliesHalfWayAndLands() {
        const pages = createTemporaryObject(pagesComponent, testCase)
        SharedElements.holdAt = 0.5
        const flights = Kit.flySharedElements(pages.leftPage, pages.coming, pages, 300)
        // The tile scrolled out of view and the tag with one end give none.
        compare(flights.length, 1)
        const flight = flights[0]
        verify(flight.visible)
        compare(flight.from, Qt.rect(20, 40, 50, 50))
        compare(flight.to, Qt.rect(150, 300, 100, 100))
        const e = flight.eased
        // Fast out: more than half of the way at half the time.
        verify(e > 0.7 && e < 0.85, e)
        fuzzyCompare(flight.x, 20 + 130 * e, 0.01)
        fuzzyCompare(flight.width, 50 + 50 * e, 0.01)
        compare(pages.twin.opacity, 0)
        grabImage(testCase).save(testOutputDir + "/shared_element_half_way.png")

        flight.land()
        compare(pages.twin.opacity, 1)

        // Run to its end: both ends hidden in flight, shown again once it lands.
        SharedElements.holdAt = -1
        const landing = Kit.flySharedElements(pages.leftPage, pages.coming, pages, 400)
        compare(landing.length, 1)
        compare(pages.twin.opacity, 0)
        tryVerify(() => pages.twin.opacity === 1, 3000)
    }

    function test_noFlight_data() {
        return [
            { tag: "no_duration", duration: 0, hide: "" },
            { tag: "source_hidden", duration: 300, hide: "tile" },
            { tag: "twin_hidden", duration: 300, hide: "twin" }
        ]
    }
    function test_noFlight(data) {
        const pages = createTemporaryObject(pagesComponent, testCase)
        if (data.hide !== "")
            pages[data.hide].visible = false
        compare(Kit.flySharedElements(pages.leftPage, pages.coming, pages, data.duration).length, 0)
    }

    function test_aTileScrolledIntoViewFlies() {
        const pages = createTemporaryObject(pagesComponent, testCase)
        verify(!SharedElements.onScreen(pages.farTile))
        pages.list.contentY = 1180
        verify(SharedElements.onScreen(pages.farTile))
        SharedElements.holdAt = 0
        const flights = Kit.flySharedElements(pages.leftPage, pages.coming, pages, 300)
        compare(flights.length, 2)
        for (const flight of flights)
            flight.land()
    }
}
