import QtQuick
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
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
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

    function save(item, tag) {
        waitForRendering(item)
        grabImage(item).save(testOutputDir + "/listening_setup_" + tag + ".png")
    }

    function cleanup() { listeningTestTheme.setDark(false) }

    function test_sheetLightAndDark_data() {
        return [{tag: "light", dark: false}, {tag: "dark", dark: true}]
    }
    function test_sheetLightAndDark(data) {
        const o = open(1280, 860, data.dark)
        verify(findNamed(o.sheet, "commandCentre").visible)
        verify(!findNamed(o.sheet, "loadingText").visible)
        verify(findNamed(o.sheet, "pageRepeatRow").visible)
        save(o.sheet, "1280x860_" + data.tag)
        const small = open(800, 400, data.dark)
        verify(small.sheet.compactLandscape)
        save(small.sheet, "800x400_" + data.tag)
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

    function test_startWithoutASegmentToasts() {
        const o = open(1280, 860, false)
        o.gallery.state.setSegmentModeIndex(1)
        findNamed(o.sheet, "startButton").action()
        tryVerify(() => AppToast.current !== null && AppToast.current.message === "اختر ثمن قبل تشغيل التلاوة.")
        compare(o.gallery.engineCalls.length, 0)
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
