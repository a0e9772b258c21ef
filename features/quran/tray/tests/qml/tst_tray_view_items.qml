import QtQuick
import QtTest
import Qirfa.Quran.Tray

// The small items placed around the tray's cards: the grabbers' gestures and labels, the
// clippers' windows, the rise and the surface's shadows.
TestCase {
    id: testCase
    name: "TrayViewItems"
    when: windowShown
    visible: true
    width: 400
    height: 400

    Component {
        id: grabberComponent
        AyahTrayCardGrabber { x: 100; y: 100 }
    }
    Component {
        id: bandComponent
        AyahTrayGrabBand { x: 20; y: 100; width: 300 }
    }
    Component {
        id: clipComponent
        AyahTrayOpenEdgeClip {
            x: 100; y: 100; width: 200; height: 100
            Rectangle { objectName: "inside"; x: -80; y: -80; width: 360; height: 260; color: "red" }
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    function spyOn(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }

    function test_grabberTapAndLabel() {
        const grabber = createTemporaryObject(grabberComponent, testCase, { detent: 1 })
        compare(grabber.width, 132)
        compare(grabber.height, 20)
        compare(grabber.Accessible.name, "تكبير البطاقة")
        grabber.detent = 2
        compare(grabber.Accessible.name, "إعادة البطاقة إلى حجمها")
        const taps = spyOn(grabber, "tapped")
        const drags = spyOn(grabber, "dragUpdated")
        mouseClick(grabber, 66, 10)
        compare(taps.count, 1)
        compare(drags.count, 0)
    }

    function test_grabberDragReportsDeltasAndFlick() {
        const grabber = createTemporaryObject(grabberComponent, testCase)
        const drags = spyOn(grabber, "dragUpdated")
        const ends = spyOn(grabber, "dragEnded")
        const taps = spyOn(grabber, "tapped")
        mousePress(grabber, 66, 10)
        for (let i = 1; i <= 8; ++i)
            mouseMove(grabber, 66, 10 - 10 * i, 5)
        mouseRelease(grabber, 66, -70)
        compare(taps.count, 0)
        verify(drags.count > 0)
        let total = 0
        for (let i = 0; i < drags.count; ++i)
            total += drags.signalArguments[i][0]
        // Everything after the start distance is reported, upwards negative.
        verify(total < -60 && total >= -80, "total " + total)
        compare(ends.count, 1)
        verify(ends.signalArguments[0][0] <= 0, "velocity " + ends.signalArguments[0][0])
    }

    function test_grabBandIsKeyedAndPlacesItsStrips() {
        const band = createTemporaryObject(bandComponent, testCase, { detent: 0 })
        compare(band.objectName, "ayah-tray-grab-band")
        compare(band.height, 44)
        compare(band.Accessible.name, "تكبير البطاقة")
        const taps = spyOn(band, "tapped")
        mouseClick(band, 150, 10)
        mouseClick(band, 150, 35)
        compare(taps.count, 2)
    }

    function test_openEdgeClipWidensTheFreeEdge() {
        const clip = createTemporaryObject(clipComponent, testCase)
        compare(clip.clipRect, Qt.rect(-60, 0, 320, 160))
        clip.joinedOnTop = true
        compare(clip.clipRect, Qt.rect(-60, -60, 320, 160))
        // The content keeps its own coordinates inside the clipping window.
        const inside = findChild(clip, "inside")
        const origin = inside.mapToItem(clip, 0, 0)
        compare(origin.x, -80)
        compare(origin.y, -80)
    }

    function test_sideClipAndRise() {
        compare(AyahTrayRules.sideClip(Qt.size(200, 100)), Qt.rect(0, -60, 200, 220))
        compare(AyahTrayRules.riseOffset(0.25, 400), 300)
        compare(AyahTrayRules.riseOffset(1.4, 400), 0)
        compare(AyahTrayRules.riseOffset(0, 0), 0)
    }

    function test_shadowLayers() {
        const light = AyahTrayRules.shadowLayers("#3d7a5a", false)
        compare(light.length, 2)
        compare(light[0].blur, 28)
        compare(light[0].spread, 2)
        compare(light[1].dy, 8)
        const dark = AyahTrayRules.shadowLayers("#3d7a5a", true)
        compare(dark[0].blur, 16)
        compare(dark[0].spread, 0)
    }
}
