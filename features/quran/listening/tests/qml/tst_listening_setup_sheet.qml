import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Kit
import Qirfa.Quran.Listening

// The set-up sheet over scripted neighbours (page 50 in surah 2): its command centre, the
// segment summary of a chosen juz, the typed field, the untimed form and the panel's forms,
// at 1280 × 860 and 800 × 400, light and dark. The screens are saved beside the binary.
TestCase {
    id: testCase
    name: "ListeningSetupSheet"
    when: windowShown
    visible: true
    width: 1280
    height: 860

    Component {
        id: galleryComponent
        ListeningSetupGallery {}
    }
    Component {
        id: sheetComponent
        QuranAudioDownloadsSheet {}
    }

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        // A route's tree holds objects that are not items (without children).
        const children = item.children || []
        for (let i = 0; i < children.length; ++i) {
            const found = findNamed(children[i], name)
            if (found)
                return found
        }
        return null
    }

    function open(w, h, dark) {
        listeningTestTheme.setDark(dark)
        const gallery = createTemporaryObject(galleryComponent, testCase)
        const sheet = createTemporaryObject(sheetComponent, testCase, {width: w, height: h})
        sheet.setup = Qt.binding(() => gallery.state)
        sheet.panel = Qt.binding(() => gallery.panel)
        return {gallery: gallery, sheet: sheet}
    }

    // Scrolls the command centre so that `item` stands near its top (for the pictures).
    function scrollTo(sheet, item) {
        const list = findNamed(sheet, "commandCentre")
        const y = item.mapToItem(list.contentItem, 0, 0).y
        list.contentY = Math.min(Math.max(0, y - 80), Math.max(0, list.contentHeight - list.height))
        wait(50)
    }

    function save(item, tag) {
        TestFrames.render(item)
        grabImage(item).save(testOutputDir + "/listening_setup_" + tag + ".png")
    }

    function cleanup() {
        closeRoutes()
        listeningTestTheme.setDark(false)
    }

    function test_sheetLightAndDark_data() {
        return [{tag: "light", dark: false}, {tag: "dark", dark: true}]
    }
    function test_sheetLightAndDark(data) {
        const o = open(1280, 860, data.dark)
        verify(findNamed(o.sheet, "commandCentre").visible)
        verify(!findNamed(o.sheet, "loadingText").visible)
        verify(findNamed(o.sheet, "pageRepeatRow").visible)
        // The page repeat is announced as new after its title.
        verify(findNamed(o.sheet, "pageRepeatNew").showing)
        save(o.sheet, "1280x860_" + data.tag)
        const small = open(800, 400, data.dark)
        small.sheet.windowSize = Qt.size(800, 400)
        verify(small.sheet.compactLandscape)
        save(small.sheet, "800x400_" + data.tag)
    }

    // The compact title follows the window, whatever the sheet's own size.
    function test_compactTitleFollowsTheWindow_data() {
        return [{tag: "900x560", w: 900, h: 560, compact: true},
                {tag: "800x390", w: 800, h: 390, compact: true},
                {tag: "1280x800", w: 1280, h: 800, compact: false}]
    }
    function test_compactTitleFollowsTheWindow(data) {
        const o = open(640, 300, false)
        compare(o.sheet.compactLandscape, false, "the test window is 1280 × 860")
        o.sheet.windowSize = Qt.size(data.w, data.h)
        compare(o.sheet.compactLandscape, data.compact)
        compare(o.sheet.headingSize, data.compact ? 13 : 15)
    }

    function test_panelForms_data() {
        return [{tag: "broken", dark: false}, {tag: "downloading", dark: true}, {tag: "saved", dark: false}]
    }
    function test_panelForms(data) {
        const o = open(1280, 860, data.dark)
        o.gallery.panelForm = data.tag
        compare(o.sheet.panel.broken, data.tag === "broken")
        save(o.sheet, "panel_" + data.tag)
    }

    function test_untimedForm() {
        const o = open(1280, 860, false)
        o.gallery.untimed = true
        verify(findNamed(o.sheet, "untimedNote").visible)
        verify(!findNamed(o.sheet, "pageRepeatRow").visible)
        verify(findNamed(o.sheet, "surahRepeatRow").visible)
        verify(!findNamed(o.sheet, "eachAyahRow").visible)
        scrollTo(o.sheet, findNamed(o.sheet, "reciterRow"))
        save(o.sheet, "untimed")
    }

    Component {
        id: pickerComponent
        ListeningPickerSheet {}
    }

    function test_pickers_data() {
        return [{tag: "surah", dark: false}, {tag: "juz", dark: true}]
    }
    function test_pickers(data) {
        listeningTestTheme.setDark(data.dark)
        const gallery = createTemporaryObject(galleryComponent, testCase)
        gallery.addJuzEntries()
        const s = gallery.state
        const picker = createTemporaryObject(pickerComponent, testCase, {
            width: 800, height: 700,
            heading: data.tag === "surah" ? "اختر السورة" : "اختر الجزء",
            hint: data.tag === "surah" ? "ابحث باسم السورة أو رقمها" : "ابحث بالرقم أو بداية جزء",
            rowsFor: data.tag === "surah" ? (q) => s.surahPickerRows(q) : (q) => s.segmentPickerRows(3, q)})
        verify(picker.rows.length > 0)
        save(picker, "picker_" + data.tag)
        picker.query = "zzz"
        verify(findNamed(picker, "noResults").visible)
        picker.query = data.tag === "surah" ? "الفاتحه" : "30"
        compare(picker.rows.length, 1)
    }

    // The repeat rows' details: the first each-ayah count shown is 3 and the first passage
    // count non-stop; the listener's turn takes the ayah's gap row away; the gap buttons stop
    // at both ends of the list, the last step reading "مثل الآية".
    function test_repeatDetails() {
        const o = open(1280, 860, false)
        const s = o.gallery.state
        const each = findNamed(o.sheet, "eachAyahDetails")
        const passage = findNamed(o.sheet, "passageDetails")
        verify(!each.visible)
        verify(!findNamed(o.sheet, "ayahHighlightRow").visible)
        s.eachAyahOn = true
        s.passageRepeatOn = true
        tryVerify(() => each.height > 0 && passage.height > 0)
        compare(findNamed(each, "repeatCount").selectedIndex, 1)
        compare(findNamed(passage, "repeatCount").selectedIndex, 4)
        compare(findNamed(passage, "repeatCount").labels[0], "2×")
        const gapRow = findNamed(each, "gapRow")
        verify(gapRow.visible)
        compare(s.ayahGapCode, 0)
        verify(!findNamed(each, "gapShorter").enabledNow)
        findNamed(each, "gapLonger").action()
        compare(s.ayahGapCode, 1)
        s.ayahGapCode = 9
        findNamed(each, "gapLonger").action()
        compare(s.ayahGapCode, -1)
        compare(findNamed(each, "gapLabel").text, "مثل الآية")
        verify(!findNamed(each, "gapLonger").enabledNow)
        s.setTalqeenOn(true)
        tryVerify(() => !gapRow.visible)
        verify(findNamed(passage, "gapRow").visible)
        tryVerify(() => findNamed(o.sheet, "talqeenDetails").height > 0)
        compare(findNamed(o.sheet, "talqeenFactor").labels[1], "1.5×")
        compare(findNamed(o.sheet, "speedSelector").labels[0], "0.75x")
        wait(300)
        scrollTo(o.sheet, findNamed(o.sheet, "eachAyahRow"))
        save(o.sheet, "repeat_details")
    }

    // The tafsir section over two voices: a row each, the first marked selected; turning the
    // verses off leaves the tafsir alone. Without a section the sheet shows none.
    function test_tafsirSection() {
        const o = open(1280, 860, true)
        const section = findNamed(o.sheet, "tafsirSection")
        verify(!section.visible)
        o.sheet.tafsir = o.gallery.tafsir
        verify(section.visible)
        compare(o.gallery.tafsir.rows.length, 2)
        verify(o.gallery.tafsir.rows[0].selected)
        const verses = findNamed(section, "tafsirWithRecitationRow")
        verify(verses.value)
        verses.changed(false)
        compare(o.gallery.tafsir.withRecitation, false)
        // The list lays the section out on its next polish.
        wait(50)
        scrollTo(o.sheet, section)
        save(o.sheet, "tafsir_section_dark")
    }

    // The first item named `name` stands in the right half of `within` (the start of a row).
    function verifyAtTheRight(within, name) {
        let item = null
        tryVerify(() => (item = findNamed(within, name)) !== null && item.width > 0)
        const x = item.mapToItem(within, 0, 0).x
        verify(x > within.width / 2, name + " at x " + x + " of " + within.width)
    }

    Component {
        id: mirroringHost
        // As the modal route holds its sheets: its content mirrored.
        Item {
            width: 1280
            height: 860
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
        }
    }

    // The sheet is laid out right to left by hand and shown in a route that mirrors: the
    // title, the reciter's avatar and the switches keep to the right, and a switch that is on
    // shows its knob toward the left, as elsewhere in the program.
    function test_theSheetStaysRightToLeftInAMirroringRoute() {
        const host = createTemporaryObject(mirroringHost, testCase)
        const gallery = createTemporaryObject(galleryComponent, testCase)
        const sheet = createTemporaryObject(sheetComponent, host, {width: 1280, height: 860})
        sheet.setup = Qt.binding(() => gallery.state)
        sheet.panel = Qt.binding(() => gallery.panel)
        const title = findNamed(sheet, "sheetTitle")
        compare(title.effectiveHorizontalAlignment, Text.AlignRight)
        verifyAtTheRight(sheet, "reciterAvatar")
        verifyAtTheRight(sheet, "optionSwitch")
        const toggle = findNamed(sheet, "optionSwitch")
        verify(toggle.mirrored)
        TestFrames.render(sheet)
        grabImage(sheet).save(testOutputDir + "/listening_setup_in_route.png")
    }

    function openedRoute() {
        let route = null
        tryVerify(() => (route = KitWindow.topRoute()) !== null)
        return route
    }
    function closeRoutes() {
        const route = KitWindow.topRoute()
        if (route)
            route.dismiss()
        tryVerify(() => KitWindow.topRoute() === null)
    }

    // The header row's and the reciter row's pickers open over the sheet at their heights
    // (a tall window: 0.72), and a picked row reaches the sheet: a surah keeps the range as far
    // as it fits, a voice without timings turns the options to the whole surah.
    function test_thePickersOpenOverTheSheetAndAnswerIt() {
        const o = open(1280, 860, false)
        const s = o.gallery.state
        o.sheet.pickSurahRequested()
        let route = openedRoute()
        compare(route.heightFraction(), 0.72)
        let picker = null
        tryVerify(() => (picker = findNamed(route.sheet, "surahPicker")) !== null)
        // The route mirrors its content; the picker keeps its rows right to left.
        verifyAtTheRight(picker, "rowBadge")
        picker.query = "الفاتحه"
        compare(picker.rows.length, 1)
        picker.picked(1)
        tryCompare(s, "surahNum", 1)
        compare(s.toAyah, 7)
        tryVerify(() => KitWindow.topRoute() === null)

        o.sheet.pickReciterRequested()
        route = openedRoute()
        tryVerify(() => (picker = findNamed(route.sheet, "reciterPicker")) !== null)
        compare(picker.rows.length, 2)
        verify(picker.rows[0].selected)
        verifyAtTheRight(picker, "rowPortrait")
        TestFrames.render(picker)
        grabImage(picker).save(testOutputDir + "/listening_setup_picker_reciter.png")
        picker.picked("untimed")
        tryVerify(() => o.gallery.untimed)
        tryVerify(() => findNamed(o.sheet, "surahRepeatRow").visible)
        tryVerify(() => KitWindow.topRoute() === null)
    }

    // A picker still open when its sheet's state goes answers nothing.
    function test_aPickerOutlivingItsStateAnswersNothing() {
        const o = open(1280, 860, false)
        o.sheet.pickSurahRequested()
        const route = openedRoute()
        let picker = null
        tryVerify(() => (picker = findNamed(route.sheet, "surahPicker")) !== null)
        // As when the sheet closes: the state it opened the picker for is gone.
        o.gallery.reopen()
        picker.picked(1)
        tryVerify(() => KitWindow.topRoute() === null)
        compare(o.gallery.state.surahNum, 2)
    }

    // Without a state handed in and nothing to open one over, the sheet shows its loading line.
    function test_aSheetWithoutItsServicesWaits() {
        const sheet = createTemporaryObject(sheetComponent, testCase, {width: 800, height: 600})
        compare(sheet.setup, null)
        verify(findNamed(sheet, "loadingText").visible)
        verify(!findNamed(sheet, "commandCentre").visible)
    }

    function test_startWithoutASegmentToasts() {
        const o = open(1280, 860, false)
        o.gallery.state.setSegmentModeIndex(1)
        findNamed(o.sheet, "startButton").action()
        tryVerify(() => AppToast.current !== null && AppToast.current.message === "اختر ثمن قبل تشغيل التلاوة.")
        compare(o.gallery.engineCalls.length, 0)
    }

    // The segment header: the surah's printed name in the ayahs mode; a chosen juz's opening
    // words in the Quran's face; the placeholder in the plain face before one is chosen.
    function test_segmentHeaderForms() {
        const o = open(1280, 860, false)
        const glyph = findNamed(o.sheet, "segmentSurahGlyph")
        const name = findNamed(o.sheet, "segmentNameText")
        verify(glyph.visible)
        verify(!name.visible)
        o.gallery.state.setSegmentModeIndex(3)
        tryVerify(() => name.visible)
        verify(!glyph.visible)
        compare(name.text, "اختر الجزء")
        const plainFamily = name.font.family
        o.gallery.chooseJuz(30)
        tryVerify(() => name.text !== "اختر الجزء")
        compare(name.text, o.gallery.state.segmentName)
        verify(name.font.family !== plainFamily, "the Quran's face: " + name.font.family)

        // The segment picker's rows name their segments in the same face; the surah picker's
        // titles stay in the plain one.
        o.sheet.pickSegmentRequested()
        let picker = null
        tryVerify(() => (picker = findNamed(openedRoute().sheet, "segmentPicker")) !== null)
        let title = null
        tryVerify(() => (title = findNamed(picker, "rowTitle")) !== null)
        compare(title.font.family, name.font.family)
        compare(title.lineHeight, 1.45)
        Kit.close(picker, undefined)
        tryVerify(() => KitWindow.topRoute() === null)
        o.gallery.state.setSegmentModeIndex(0)
        o.sheet.pickSurahRequested()
        tryVerify(() => (picker = findNamed(openedRoute().sheet, "surahPicker")) !== null)
        tryVerify(() => (title = findNamed(picker, "rowTitle")) !== null)
        compare(title.font.family, plainFamily)
        Kit.close(picker, undefined)
        tryVerify(() => KitWindow.topRoute() === null)
    }

    function test_juzSummaryAndStart() {
        const o = open(1280, 860, false)
        o.gallery.chooseJuz(30)
        tryVerify(() => o.gallery.state.segmentMode === 3)
        compare(findNamed(o.sheet, "summary").text.indexOf("من سورة النبأ"), 0)
        // Only for the picture: the selector's thumb slides over 220 ms.
        wait(400)
        save(o.sheet, "juz30")
        o.gallery.state.eachAyahOn = true
        o.gallery.state.eachAyahTimes = 2
        o.gallery.state.setTalqeenOn(true)
        // The start button lies below the fold of the list: its action is what a tap runs.
        findNamed(o.sheet, "startButton").action()
        tryVerify(() => o.gallery.engineCalls.length === 3)
        compare(o.gallery.engineCalls[2].indexOf("ranges 78:1-40"), 0)
    }
}
