import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Badges
import Qirfa.Kit

TestCase {
    id: testCase
    name: "Kit"
    when: windowShown
    visible: true
    width: 1360
    height: 980

    function light() { AppColors.chrome = MushafThemeCatalog.chromeOf(MushafThemeCatalog.paletteById("default_light")) }
    function dark() { AppColors.chrome = MushafThemeCatalog.chromeOf(MushafThemeCatalog.paletteById("default_dark")) }

    function cleanup() {
        while (KitWindow.topRoute()) {
            const r = KitWindow.topRoute()
            KitWindow.removeRoute(r)
            r.destroy()
        }
        light()
        wait(20)
    }

    // --- icons ---------------------------------------------------------------

    Component {
        id: iconBox
        Item {
            property alias scoped: scoped
            property alias sized: sized
            property alias rtl: rtl
            property alias ltr: ltr
            width: 200; height: 60
            IconThemeScope {
                iconSize: 20
                FaIcon { id: scoped; glyph: Fa.check }
                FaIcon { id: sized; x: 30; glyph: Fa.check; size: 16 }
            }
            Rectangle {
                x: 60; width: 40; height: 40; color: "white"
                LayoutMirroring.enabled: true
                LayoutMirroring.childrenInherit: true
                FaIcon { id: rtl; anchors.centerIn: parent; glyph: Fa.arrowRight; size: 32; color: "black" }
            }
            Rectangle {
                x: 110; width: 40; height: 40; color: "white"
                FaIcon { id: ltr; anchors.centerIn: parent; glyph: Fa.arrowRight; size: 32; color: "black" }
            }
        }
    }

    function test_iconsTakeTheirSquareAndNeverMirror() {
        tryCompare(FaFont, "available", true, 2000, "the icon font is in the asset folder")
        const box = createTemporaryObject(iconBox, testCase)
        compare(box.scoped.width, 20)
        compare(box.scoped.height, 20)
        compare(box.sized.width, 16)
        TestFrames.render(box)
        const image = grabImage(box)
        // The same arrow in both directions: identical pixels.
        let differences = 0
        let ink = 0
        for (let y = 0; y < 40; y += 2) {
            for (let x = 0; x < 40; x += 2) {
                const a = image.pixel(60 + x, y)
                const b = image.pixel(110 + x, y)
                if (a.r !== b.r)
                    differences++
                if (a.r < 0.5)
                    ink++
            }
        }
        compare(differences, 0)
        verify(ink > 20, "the glyph draws")
    }

    // --- adaptive controls -----------------------------------------------------

    Component {
        id: segmented
        QirfaAdaptiveSegmentedControl {
            width: 300
            labels: ["أ", "ب", "ج", "د"]
            property var taps: []
            onActivated: (i) => taps.push(i)
        }
    }

    function test_segmentedControlRunsRightToLeftAndClamps() {
        const c = createTemporaryObject(segmented, testCase, { selectedIndex: 2 })
        compare(c.segmentWidth, 74)
        compare(c.width - (KitRules.segmentThumbLeft(c.width, 4, 2) + 74), 150)
        c.selectedIndex = -1
        compare(c.shownIndex, 0)
        c.selectedIndex = 4
        compare(c.shownIndex, 3)
        // Label 0 sits at the right end; a tap on the selected label still reports it.
        mouseClick(c, c.width - 20, c.height / 2)
        mouseClick(c, 20, c.height / 2)
        mouseClick(c, 20, c.height / 2)
        compare(c.taps, [0, 3, 3])
    }

    Component {
        id: controls
        Item {
            property alias sw: sw
            property alias both: both
            property alias group: group
            property alias tap: tap
            property int flips: 0
            property int taps: 0
            width: 400; height: 200
            QirfaAdaptiveSwitch { id: sw; value: true; enabled: false; onSwitched: parent.flips++ }
            QirfaAdaptiveButton { id: both; y: 40; text: "زر"; prominent: true; gray: true }
            QirfaAdaptiveSegmentedIconActionGroup {
                id: group
                y: 100
                items: [{ glyph: Fa.magnifyingGlass, tooltip: "بحث في التفسير", action: () => {} },
                        { glyph: Fa.bookmark, tooltip: "حفظ الآية", action: () => {} }]
            }
            QirfaPlainTapTarget {
                id: tap; x: 200; minimumWidth: 44; minimumHeight: 44
                targetEnabled: false
                tapAction: () => parent.taps++
                Rectangle { width: 10; height: 10 }
            }
        }
    }

    function test_controlsFollowTheirFlags() {
        const c = createTemporaryObject(controls, testCase)
        mouseClick(c.sw)
        compare(c.flips, 0, "a disabled switch ignores taps")
        compare(c.both.fillColor, AppColors.accentFill, "prominent wins over gray")
        compare(c.group.tooltip, "بحث في التفسير، حفظ الآية")
        compare(c.tap.width, 44)
        mouseClick(c.tap)
        compare(c.taps, 0)
        verify(!c.tap.active)
        c.tap.targetEnabled = true
        mouseClick(c.tap)
        compare(c.taps, 1)
    }

    Component {
        id: backButtons
        Item {
            property alias rtl: rtl
            property alias ltr: ltr
            property alias busy: busy
            width: 200; height: 60
            Item {
                LayoutMirroring.enabled: true
                LayoutMirroring.childrenInherit: true
                GlassBackButton { id: rtl }
            }
            GlassBackButton { id: ltr; x: 60 }
            MiniPlayerHeaderAction { id: busy; x: 120; busy: true; pressAction: () => { throw new Error("pressed while busy") } }
        }
    }

    function test_backChevronFollowsTheDirection() {
        const c = createTemporaryObject(backButtons, testCase)
        compare(c.rtl.glyph, 0xF054)
        compare(c.ltr.glyph, 0xF053)
        mouseClick(c.busy)
        verify(c.busy.hasAction, "the face still counts as enabled")
        verify(!c.busy.enabled)
    }

    // --- badges ----------------------------------------------------------------

    Component {
        id: badges
        Row {
            property alias known: known
            property alias unknown: unknown
            NewTag { id: known; feature: "reader.talqeen" }
            NewTag { feature: "reader.talqeen" }
            NewTag { id: unknown; feature: "no.such.feature" }
        }
    }

    function test_newTagsShowForAnnouncedFeatures() {
        const row = createTemporaryObject(badges, testCase)
        tryCompare(NewBadges, "loaded", true)
        tryCompare(row.known, "showing", true)
        verify(row.known.width > 20)
        compare(row.unknown.showing, false)
        compare(row.unknown.width, 0)
        NewBadges.markOpened("reader.talqeen")
        tryCompare(row.known, "showing", false)
    }

    // --- glass -----------------------------------------------------------------

    Component {
        id: fading
        GlassFade {
            duration: 120
            property alias probe: probe
            Item { id: probe; readonly property bool seen: GlassStackVisibility.visible }
        }
    }

    function test_glassLayerIsVisibleOnlyWhenFullyShown() {
        const f = createTemporaryObject(fading, testCase, { shown: true })
        compare(f.probe.seen, true)
        compare(f.progress, 1)
        f.shown = false
        compare(f.probe.seen, false, "hidden at once while fading out")
        tryCompare(f, "progress", 0)
        f.shown = true
        compare(f.probe.seen, false, "not yet while fading in")
        tryCompare(f.probe, "seen", true)
        const hidden = createTemporaryObject(fading, testCase, { shown: false })
        compare(hidden.probe.seen, false)
    }

    Component {
        id: glassOverBackground
        Item {
            width: 200
            height: 120
            property alias glass: glass
            Rectangle { id: under; anchors.fill: parent; color: "#2a6" }
            GlassSurface { id: glass; anchors.fill: parent; blurSource: under }
        }
    }

    function test_glassBuildsItsBlurOnlyWhereItCanDraw() {
        const box = createTemporaryObject(glassOverBackground, testCase)
        const glass = box.glass
        const blur = findChild(glass, "glassBlur")
        verify(blur)
        waitForRendering(box)
        // Under the software renderer there is no blur, and nothing of it is made.
        compare(blur.active, glass.canBlur)
        compare(blur.item === null, !glass.canBlur)
        // Without a source the blur goes, whatever the renderer.
        glass.blurSource = null
        compare(glass.canBlur, false)
        compare(blur.item, null)
    }

    Component {
        id: fadesComponent
        SafeAreaEdgeFades {
            width: 200; height: 150
            fadeColor: "red"
            Rectangle { anchors.fill: parent; color: "white" }
        }
    }

    function test_edgeFadesOnlyWhereBothHaveAnInset() {
        const f = createTemporaryObject(fadesComponent, testCase, { fadeTop: true, surroundingTop: 22, windowTop: 22 })
        const top = findChild(f, "topFade")
        verify(top.visible)
        compare(top.height, 44)
        compare(top.fade.stops, [0, 0.3, 0.5, 0.775, 1])
        TestFrames.render(f)
        const image = grabImage(f)
        verify(image.pixel(100, 1).r > 0.9 && image.pixel(100, 1).g < 0.1, "the colour itself at the edge")
        compare(image.pixel(100, 100).g, 1, "the content below the band")
        // A sheet that removed the top padding: no fade though the window has an inset.
        f.surroundingTop = 0
        verify(!top.visible)
        const none = createTemporaryObject(fadesComponent, testCase, { fadeTop: false })
        verify(!findChild(none, "topFade").visible)
        verify(!findChild(none, "bottomFade").visible)
    }

    // --- sheets ----------------------------------------------------------------

    Component {
        id: sheetList
        ListView {
            model: 60
            delegate: Rectangle { required property int index; width: ListView.view.width; height: 40; color: index % 2 ? "#eee" : "#ddd" }
        }
    }

    function openSheet(initial, options) {
        const o = Object.assign({ scrollableBuilder: sheetList }, options || {})
        const outcome = { done: false, value: "pending" }
        Kit.showAdaptiveSheet(testCase, initial, o).then(v => { outcome.done = true; outcome.value = v })
        const route = KitWindow.topRoute()
        verify(route, "the sheet route is open")
        tryCompare(route, "progress", 1)
        return { route: route, sheet: route.sheet, outcome: outcome }
    }

    function test_sheetSnapListsAndClosingAtTheMinimum() {
        const s = openSheet(0.5)
        compare(s.sheet.impliedSnapSizes, [0.32, 0.5, 0.74, 0.94])
        compare(s.sheet.currentSize, 0.5)
        verify(s.sheet.flickable !== null, "the list is attached")
        // A slow release between sizes settles on the nearer one.
        s.sheet.dragBy(-0.2 * s.sheet.height)
        s.sheet.release(0)
        tryCompare(s.sheet, "settling", false)
        compare(s.sheet.currentSize, 0.74)
        // Dragged down to its minimum, the sheet closes and yields nothing.
        s.sheet.dragBy(2000)
        tryVerify(() => s.outcome.done)
        compare(s.outcome.value, undefined)
    }

    // The sheet is at most 640 wide, centred; its content fills it (the content's own 680 cap
    // is wider) from the top.
    function test_sheetWidthAndItsContent() {
        const s = openSheet(0.5)
        compare(s.sheet.width, 640)
        const content = findChild(s.route, "sheetContent")
        verify(content)
        compare(content.width, Math.min(s.sheet.width, 680))
        const centre = content.mapToItem(testCase, content.width / 2, 0)
        fuzzyCompare(centre.x, testCase.width / 2, 0.5)
        s.route.dismiss()
        tryVerify(() => s.outcome.done)
    }

    Component {
        id: sheetHeader
        AppSheetHeader { width: 400; title: "عنوان" }
    }

    // The header is as tall as its content: the handle, the 12-pixel gap and the row.
    function test_sheetHeaderIsAsTallAsItsContent() {
        const header = createTemporaryObject(sheetHeader, testCase)
        const row = header.children[1]
        compare(header.height, 4 + 12 + row.height)
        compare(header.children[0].y, 0)
    }

    function test_sheetOpeningAtItsMinimumStaysOpen() {
        const s = openSheet(0.2, { minSize: 0.32 })
        compare(s.sheet.currentSize, 0.32)
        wait(50)
        verify(!s.outcome.done)
        s.route.dismiss()
        tryVerify(() => s.outcome.done)
    }

    function test_dragsResizeFirstThenScrollTheList() {
        const s = openSheet(0.9, { minSize: 0.3, maxSize: 0.96, snapSizes: [] })
        const list = s.sheet.flickable
        s.sheet.dragBy(-1000)
        compare(s.sheet.currentSize, 0.96)
        s.sheet.dragBy(-100)
        compare(list.contentY, 100, "at the maximum the list scrolls")
        s.sheet.dragBy(60)
        compare(list.contentY, 40, "down, the list first scrolls back")
        compare(s.sheet.currentSize, 0.96)
        s.sheet.dragBy(60)
        compare(list.contentY, 0)
        s.sheet.dragBy(60)
        verify(s.sheet.currentSize < 0.96, "then the sheet shrinks")
        // A fast downward fling settles on the minimum and closes the sheet.
        s.sheet.release(-3000)
        tryVerify(() => s.outcome.done, 3000)
    }

    function test_mouseDragMovesTheSheet() {
        const s = openSheet(0.5)
        const w = s.sheet
        const x = w.width / 2
        const y = w.height - w.boxHeight + 80
        mousePress(w, x, y)
        for (let i = 1; i <= 10; ++i)
            mouseMove(w, x, y - i * 15, 16)
        mouseRelease(w, x, y - 150, Qt.LeftButton, Qt.NoModifier, 16)
        verify(w.hasDragged)
        tryCompare(w, "settling", false)
        verify(w.currentSize > 0.5, "dragged up, the sheet grew: " + w.currentSize)
        verify([0.5, 0.74, 0.94].indexOf(w.currentSize) >= 0, "and snapped: " + w.currentSize)
    }

    function test_aSheetClosedWhileSettlingGoesQuietly() {
        const s = openSheet(0.5)
        s.sheet.dragBy(-100)
        s.sheet.release(200)
        verify(s.sheet.settling)
        s.route.destroy()
        wait(100)
    }

    Component {
        id: redSheet
        Rectangle { color: "#ff0000" }
    }

    function openFixedSheet() {
        const outcome = { done: false, value: "pending" }
        AppModalBottomSheet.show(testCase, redSheet, () => 0.5).then(v => { outcome.done = true; outcome.value = v })
        const route = KitWindow.topRoute()
        verify(route, "the sheet route is open")
        tryCompare(route, "progress", 1)
        return { route: route, sheet: route.sheet, outcome: outcome }
    }

    function test_aFixedSheetIsDraggedAwayOrGlidesBack() {
        const s = openFixedSheet()
        const h = s.sheet.height
        // A short slow drag glides back.
        s.route.dragBy(0.3 * h)
        s.route.release(0)
        tryCompare(s.route, "dragOffset", 0)
        verify(!s.outcome.done)
        // A short fast fling down carries it away.
        s.route.dragBy(0.1 * h)
        s.route.release(1500)
        tryVerify(() => s.outcome.done)
        compare(s.outcome.value, undefined)
    }

    function test_aFixedSheetFollowsTheMouseDown() {
        const s = openFixedSheet()
        const w = s.sheet
        const x = w.width / 2
        const start = w.mapToItem(testCase, x, 60)
        // A click on the sheet itself is no click on the barrier.
        mouseClick(testCase, start.x, start.y)
        verify(!s.route.closing, "a click on the sheet keeps it open")
        mousePress(testCase, start.x, start.y)
        for (let i = 1; i <= 20; ++i)
            mouseMove(testCase, start.x, start.y + i * w.height * 0.04, 30)
        verify(s.route.dragOffset > 0.7 * w.height, "the sheet follows the mouse: " + s.route.dragOffset)
        mouseRelease(testCase, start.x, start.y + w.height * 0.8, Qt.LeftButton, Qt.NoModifier, 200)
        tryVerify(() => s.outcome.done, 3000)
        compare(s.outcome.value, undefined)
    }

    function test_sheetContentIsClippedToTheRoundedShape() {
        if (GraphicsInfo.api === GraphicsInfo.Software)
            skip("the software renderer has no masks")
        const s = openFixedSheet()
        TestFrames.render(s.sheet)
        const image = grabImage(testCase)
        const corner = s.sheet.mapToItem(testCase, 2, 2)
        const middle = s.sheet.mapToItem(testCase, s.sheet.width / 2, s.sheet.height / 2)
        compare(image.pixel(middle.x, middle.y), Qt.rgba(1, 0, 0, 1))
        verify(image.pixel(corner.x, corner.y) !== Qt.rgba(1, 0, 0, 1), "the corner shows no content")
        s.route.dismiss()
        tryVerify(() => s.outcome.done)
    }

    Component {
        id: plainSheet
        Item { Text { text: "محتوى"; textFormat: Text.PlainText } }
    }

    function test_escapeClosesOnlyTheTopmostRoute() {
        const s = openSheet(0.5)
        let confirmed = "pending"
        Kit.showConfirmRemove(testCase, "لا يمكن التراجع.", "حذف «القائمة»؟").then(v => confirmed = v)
        compare(KitWindow.routeCount(), 2)
        keyClick(Qt.Key_Escape)
        tryVerify(() => confirmed !== "pending")
        compare(confirmed, false, "dismissal is cancel")
        compare(KitWindow.routeCount(), 1)
        verify(!s.outcome.done)
        keyClick(Qt.Key_Escape)
        tryVerify(() => s.outcome.done)
        compare(KitWindow.routeCount(), 0)
    }

    function chooseInAlert(objectName) {
        const route = KitWindow.topRoute()
        tryCompare(route, "progress", 1)
        const button = findChild(route.contentItem, objectName)
        verify(button, objectName)
        mouseClick(button)
    }

    function test_confirmIsTrueOnlyForTheConfirmingAction() {
        let result = "pending"
        Kit.showConfirmDeleteDownload(testCase, "سورة البقرة").then(v => result = v)
        compare(KitWindow.topRoute().message, "هل تريد حذف تنزيل «سورة البقرة»؟ يمكنك تنزيلها مرة أخرى لاحقًا.")
        chooseInAlert("alertAction1")
        tryVerify(() => result !== "pending")
        compare(result, true)

        result = "pending"
        Kit.showConfirmDeleteLeftoverRecordings(testCase, "12.5", "الحصري").then(v => result = v)
        compare(KitWindow.topRoute().actions[0].label, "إبقاء")
        chooseInAlert("alertAction0")
        tryVerify(() => result !== "pending")
        compare(result, false)

        result = "pending"
        Kit.showConfirmRemove(testCase, "رسالة", "عنوان", { confirm: "إزالة", destructive: false }).then(v => result = v)
        compare(KitWindow.topRoute().actions[1].style, "primary")
        const route = KitWindow.topRoute()
        tryCompare(route, "progress", 1)
        mouseClick(route.contentItem, 5, 5) // the barrier
        tryVerify(() => result !== "pending")
        compare(result, false)

        let prompted = "pending"
        Kit.promptAppText(() => Promise.resolve("اسم جديد")).then(v => prompted = v)
        tryCompare(this, "dummy", undefined)
        tryVerify(() => prompted === "اسم جديد")
    }
    property var dummy: undefined

    // --- toasts ----------------------------------------------------------------

    Component {
        id: underButton
        MouseArea {
            property int clicks: 0
            anchors.fill: parent
            onClicked: clicks++
        }
    }

    function toastViews() {
        const layer = KitWindow.layer(testCase)
        const views = []
        if (layer) {
            for (let i = 0; i < layer.children.length; ++i) {
                if (layer.children[i].entry !== undefined)
                    views.push(layer.children[i])
            }
        }
        return views
    }

    function test_oneToastAtATimeThatLetsTouchesThrough() {
        const below = createTemporaryObject(underButton, testCase)
        AppToast.show(testCase, "الأول", { duration: 5000 })
        const first = AppToast.current
        AppToast.show(testCase, "الثاني", { duration: 150 })
        const second = AppToast.current
        verify(first !== second)
        tryVerify(() => toastViews().length === 1)
        compare(toastViews()[0].entry.message, "الثاني")
        // A toast without an action lets a click reach what lies beneath it.
        const card = findChild(toastViews()[0], "toastCard")
        const p = card.mapToItem(testCase, card.width / 2, card.height / 2)
        mouseClick(testCase, p.x, p.y)
        compare(below.clicks, 1)
        tryVerify(() => AppToast.current === null, 2000)
        tryVerify(() => toastViews().length === 0)
    }

    // The toast layer lies above the popups' overlay, which eats a wheel whose topmost item
    // lies outside an open modal popup: the layer and a toast away from its card must not
    // count as that item, during the toast and after it.
    function test_aToastLeavesTheWheelToAnOpenSheet() {
        const s = openSheet(0.5, { snapSizes: [] })
        const x = s.sheet.width / 2
        const y = s.sheet.height - s.sheet.boxHeight + 60
        AppToast.show(testCase, "أُضيفت إلى القائمة", { duration: 5000 })
        tryVerify(() => toastViews().length === 1)
        let before = s.sheet.currentSize
        for (let i = 0; i < 12; ++i)
            mouseWheel(s.sheet, x, y, 0, -120)
        verify(s.sheet.currentSize > before, "the wheel reaches the sheet while the toast shows: " + s.sheet.currentSize)
        AppToast.show(testCase, "قصير", { duration: 100 })
        tryVerify(() => AppToast.current === null, 2000)
        tryVerify(() => toastViews().length === 0)
        // At its largest the sheet scrolls its list instead.
        const list = s.sheet.flickable
        const top = list.contentY
        for (let i = 0; i < 3; ++i)
            mouseWheel(s.sheet, x, s.sheet.height - s.sheet.boxHeight + 60, 0, -120)
        compare(s.sheet.currentSize, 0.94)
        verify(list.contentY > top, "and after it: " + list.contentY)
    }

    function test_toastActionRunsOnce() {
        let undone = 0
        AppToast.show(testCase, "حُذفت العلامة", { actionLabel: "تراجع", onAction: () => undone++, duration: 5000 })
        AppToast.show(testCase, "بلا إجراء", { actionLabel: "تراجع", duration: 5000 })
        compare(AppToast.current.hasAction, false, "a label without an action is not shown")
        AppToast.show(testCase, "حُذفت العلامة", { actionLabel: "تراجع", onAction: () => undone++, duration: 5000 })
        tryVerify(() => toastViews().length === 1)
        const action = findChild(toastViews()[0], "toastAction")
        wait(300)
        mouseClick(action)
        mouseClick(action)
        compare(undone, 1)
        tryVerify(() => AppToast.current === null, 2000)
    }

    // --- the gallery -----------------------------------------------------------

    Component {
        id: galleryComponent
        KitGallery {}
    }

    function shoot(name) {
        wait(400)
        grabImage(testCase).save(testOutputDir + "/" + name + ".png")
    }

    function test_zzGalleryInLightAndDark() {
        tryCompare(FaFont, "available", true)
        const g = createTemporaryObject(galleryComponent, testCase, { paletteId: "default_light" })
        TestFrames.render(g)
        shoot("kit_gallery_light")
        g.paletteId = "default_dark"
        compare(AppColors.isDark, true)
        shoot("kit_gallery_dark")
        g.runDemo("sheet")
        tryCompare(KitWindow.topRoute(), "progress", 1)
        shoot("kit_gallery_dark_sheet")
        KitWindow.topRoute().dismiss()
        tryVerify(() => KitWindow.routeCount() === 0)
        g.paletteId = "default_light"
        g.runDemo("sheet")
        tryCompare(KitWindow.topRoute(), "progress", 1)
        shoot("kit_gallery_light_sheet")
        KitWindow.topRoute().dismiss()
        wait(600)
        g.runDemo("alert")
        tryCompare(KitWindow.topRoute(), "progress", 1)
        shoot("kit_gallery_light_alert")
        KitWindow.topRoute().dismiss()
        wait(300)
        g.runDemo("toast")
        shoot("kit_gallery_light_toast")
        g.paletteId = "default_dark"
        g.runDemo("modal")
        tryCompare(KitWindow.topRoute(), "progress", 1)
        g.runDemo("toast")
        shoot("kit_gallery_dark_modal_toast")
        KitWindow.topRoute().dismiss()
    }
}
