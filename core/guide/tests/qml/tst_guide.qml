import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Guide

TestCase {
    id: testCase
    name: "GuideDemo"
    when: windowShown
    visible: true
    width: 1200
    height: 900

    function light() { AppColors.chrome = MushafThemeCatalog.chromeOf(MushafThemeCatalog.paletteById("default_light")) }
    function dark() { AppColors.chrome = MushafThemeCatalog.chromeOf(MushafThemeCatalog.paletteById("default_dark")) }

    Component {
        id: galleryComponent
        KitGallery { width: testCase.width; height: testCase.height }
    }

    property var gallery: null

    function init() {
        light()
        gallery = createTemporaryObject(galleryComponent, testCase)
        wait(50)
    }
    function cleanup() {
        const o = GuideGallery.overlay(testCase)
        if (o) {
            o.skip()
            tryCompare(GuideService, "running", "", 3000)
        }
        GuideGallery.releaseTargets()
        light()
    }

    function start(from) {
        GuideGallery.startDemo(gallery, from || 0)
        const o = GuideGallery.overlay(testCase)
        verify(o, "the overlay is on the window's layer")
        compare(GuideService.running, "reader")
        settle(o)
        return o
    }
    function settle(o) {
        tryCompare(o, "busy", false, 3000)
        wait(600) // the morph and the tightening
        o.tickNow()
    }
    function findNamed(root, name) {
        if (root.objectName === name)
            return root
        for (let i = 0; i < root.children.length; ++i) {
            const f = findNamed(root.children[i], name)
            if (f)
                return f
        }
        return null
    }

    function test_keysMoveBackAndClose() {
        const o = start()
        compare(o.index, 0)
        compare(o.primaryLabel, "ابدأ الجولة")
        verify(!findNamed(o, "guideBack").visible, "no back on the first step")
        keyClick(Qt.Key_Right)
        settle(o)
        compare(o.index, 0)
        keyClick(Qt.Key_Return)
        settle(o)
        compare(o.index, 1)
        compare(o.primaryLabel, "التالي")
        // The card sits below its target.
        const card = findNamed(o, "guideCard")
        verify(o.hasCardTarget)
        verify(card.y >= o.cardTarget.y + o.cardTarget.height, "below the target")
        keyClick(Qt.Key_Space)
        settle(o)
        compare(o.index, 2)
        keyClick(Qt.Key_Left)
        settle(o)
        compare(o.index, 3)
        keyClick(Qt.Key_Right)
        settle(o)
        compare(o.index, 2)
        keyClick(Qt.Key_Escape)
        tryCompare(GuideService, "running", "", 3000)
    }

    function test_aClickOutsideTheCardGoesOnAndTheLastStepSaysDone() {
        const o = start()
        mouseClick(testCase, 8, 8)
        settle(o)
        compare(o.index, 1)
        // Past the pinch step the missing target is passed over to the closing card.
        for (let i = 0; i < 4; ++i) {
            keyClick(Qt.Key_Return)
            settle(o)
        }
        compare(o.index, 6)
        verify(o.last)
        compare(o.primaryLabel, "تم")
        verify(!findNamed(o, "guideSkip").visible, "no skip on the last step")
        compare(findNamed(o, "guideProgressText").text, Numerals.format(7) + " من " + Numerals.format(7))
        mouseClick(findNamed(o, "guidePrimary"))
        tryCompare(GuideService, "running", "", 3000)
    }

    function test_aClickInTheHoleReachesTheSwitchAndMovesOn() {
        const o = start(2)
        compare(o.title, "جرّب المفتاح")
        const hole = o.hole
        verify(hole.width > 0, "the live step lets pointers through")
        mouseClick(testCase, hole.x + hole.width / 2, hole.y + hole.height / 2)
        // The switch changed; four polls later the tour moves on.
        tryCompare(o, "index", 3, 3000)
    }

    function test_progressIsAQuarterFromTheRight() {
        const o = start()
        for (let i = 0; i < 2; ++i) {
            keyClick(Qt.Key_Return)
            settle(o)
        }
        compare(o.index, 2)
        const fill = findNamed(o, "guideProgressFill")
        const bar = fill.parent
        fuzzyCompare(fill.width, bar.width * 3 / 7, 0.5)
        compare(fill.x + fill.width, bar.width)
    }

    // A click step's mouse pointer casts a soft shadow of its own shape.
    function test_theMousePointerHasASoftShadow() {
        const o = start()
        o.holdHint(0.5)
        keyClick(Qt.Key_Return)
        settle(o)
        o.tickNow()
        const glyph = findNamed(o, "mouseGlyph")
        verify(glyph)
        tryVerify(() => glyph.visible && glyph.parent.opacity > 0)
        const shadow = findNamed(glyph, "glyphShadow")
        verify(shadow.visible)
        compare(shadow.glyph, 0xF245)
        verify(Qt.colorEqual(shadow.color, "#88000000"))
        compare(shadow.blur, 6)
        verify(shadow.padding >= 11)
        compare(shadow.width, glyph.side + 2 * shadow.padding)
        wait(80)
        grabImage(testCase).save(testOutputDir + "/guide_mouse_step.png")
    }

    function test_screenshotsOfEveryStep_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_screenshotsOfEveryStep(data) {
        if (data.dark)
            dark()
        const o = start()
        o.holdHint(0.5)
        for (let i = 0; i < 6; ++i) {
            o.tickNow()
            wait(80)
            const image = grabImage(testCase)
            image.save(testOutputDir + "/guide_demo_" + data.tag + "_" + i + ".png")
            if (o.last)
                break
            keyClick(Qt.Key_Return)
            settle(o)
        }
    }
}
