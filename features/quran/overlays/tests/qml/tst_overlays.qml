import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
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

    // A page of paper with the recited word's glow over it, and the frame without an engine.
    Rectangle {
        id: paper
        width: 400
        height: 300
        color: glow.palette.paper
        RecitationWordGlowItem {
            id: glow
            anchors.fill: parent
            pageRect: Qt.rect(0, 0, 400, 300)
            wordRect: Qt.rect(0.5, 0.4, 0.2, 0.1)
            strength: 1
            palette: MushafPaletteScope.palette
            colour: palette.gold
        }
        RecitationWordFrame {
            id: frame
            anchors.fill: parent
            pageRect: Qt.rect(0, 0, 400, 300)
            palette: MushafPaletteScope.palette
        }
    }

    TestCase {
        name: "Overlays"
        when: windowShown

        function sum(image, x, y) {
            const c = image.pixel(x, y)
            return c.r + c.g + c.b
        }

        // The software renderer paints the glow with its own painter, blended over the paper.
        function test_wordGlowBlendsOverThePaper() {
            compare(glow.renderPath, "painter")
            TestFrames.render(paper)
            let image = grabImage(paper)
            const plain = sum(image, 10, 10)
            // Word at (200, 120)-(280, 150): darker on and around it, paper far away.
            verify(sum(image, 240, 135) < plain)
            verify(sum(image, 240, 156) < plain)
            compare(sum(image, 100, 250), plain)
            // Moved, the old place is paper again.
            glow.wordRect = Qt.rect(0.1, 0.7, 0.2, 0.1)
            TestFrames.render(paper)
            image = grabImage(paper)
            compare(sum(image, 240, 135), plain)
            verify(sum(image, 80, 225) < plain)
            // Nothing at opacity 0.
            glow.strength = 0
            TestFrames.render(paper)
            image = grabImage(paper)
            compare(sum(image, 80, 225), plain)
        }

        // Without an engine the frame frames nothing and runs no ticker.
        function test_frameWithoutAnEngineShowsNothing() {
            compare(frame.active, false)
            compare(frame.frameState.ticking, false)
            compare(frame.glowItem.visible, false)
        }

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
