import QtQuick
import QtTest
import Qirfa.Quran.Overlays

Item {
    id: root
    width: 400
    height: 600

    MushafFitTouchSlop {
        id: slop
        anchors.fill: parent
        fit: true
        Item {
            id: viewer
            objectName: "viewer"
            anchors.fill: parent
            property int completions: 0
            Component.onCompleted: completions++
        }
    }

    AyahHighlightItem {
        id: highlight
        anchors.fill: parent
    }

    AyahMarkPainter {
        id: markWashes
        anchors.fill: parent
        property var leafMarks: [{ surah: 2, ayah: 7, colour: 9, note: "" }, { surah: 2, ayah: 8, colour: 0 }]
        marks: leafMarks
    }

    TestCase {
        name: "Overlays"
        when: windowShown

        // The leaf's marks, a list of maps bound from QML, reach the painter as marks.
        function test_markPainterTakesTheLeafsList() {
            compare(markWashes.markCount, 2)
            markWashes.leafMarks = []
            compare(markWashes.markCount, 0)
        }

        function test_heldViewerFollowsTheWindowWithoutBeingMadeAgain() {
            compare(viewer.width, 400)
            const held = viewer
            root.width = 300
            root.height = 500
            compare(viewer, held)
            compare(viewer.completions, 1)
            compare(viewer.width, 300)
            compare(viewer.height, 500)
            verify(slop.windowSize.width > 0)
            verify(slop.devicePixelRatio > 0)
        }

        function test_highlightWithoutRegionNeverHits() {
            verify(!highlight.hits(Qt.point(10, 10)))
            compare(highlight.baseAlpha, 0.1)
            compare(highlight.peakAlpha, 0.12)
            highlight.fadeDuration = 10
            highlight.fadeKey = "2:255-1-1"
            tryCompare(highlight, "progress", 1)
        }
    }
}
