import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Printed
import Qirfa.Quran.WordStudy
import Qirfa.QuranShell

// The word report sheet over the test page's third word: its opening size, the choices and
// picks through taps, the answer it closes with; and a look at each state in both palettes
// over a word of the sample page (runs after the card's tests: it registers the sample
// page's services).
TestCase {
    id: testCase
    name: "WordReportSheet"
    when: windowShown
    visible: true
    width: 1000
    height: 800

    property var outcome: null

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i) {
            const found = findNamed(kids[i], name)
            if (found)
                return found
        }
        return null
    }

    function resize(w, h) {
        const window = testCase.Window.window
        window.width = w
        window.height = h
        testCase.width = w
        testCase.height = h
        tryCompare(KitWindow.layer(testCase), "width", w)
    }

    function openSheet(dark, index, word) {
        studyTest.prepare("idle", dark, true)
        WordReport.galleryPalette = MushafThemeCatalog.paletteById(dark ? "default_dark" : "default_light")
        outcome = { done: false, value: "pending" }
        WordReport.showWordReportSheet(testCase, "سورة الفاتحة · الآية ١ · الكلمة ٣",
                                       index === undefined ? studyTest.wordIndex() : index,
                                       word === undefined ? 2 : word)
            .then(v => { outcome.done = true; outcome.value = v })
        const route = KitWindow.topRoute()
        verify(route, "the sheet is open")
        tryCompare(route, "progress", 1)
        const sheet = WordReport.openedSheet
        verify(sheet, "its content is there")
        return { route: route, sheet: sheet }
    }

    function closeAll() {
        const route = KitWindow.topRoute()
        if (route) {
            route.dismiss()
            tryVerify(() => KitWindow.topRoute() === null)
        }
    }

    function cleanup() {
        closeAll()
        WordReport.galleryPalette = null
        resize(1000, 800)
    }

    function save(name) {
        wait(300) // the hint's and the loupe's animations
        const window = testCase.Window.window
        TestFrames.render(window.contentItem)
        grabImage(window.contentItem).save(testOutputDir + "/" + name + ".png")
    }

    function tapLoupeAt(sheet, which) {
        const painter = sheet.loupe.painter
        const at = painter.wordCentre(which)
        verify(at.x >= 0, "the word is in the loupe")
        mouseClick(painter, at.x, at.y)
    }

    function test_opensAtTheLoupesHeightAndNoHigher() {
        const s = openSheet(false)
        const opening = s.sheet.reportState.openingOf(studyTest.wordIndex(), 2, 1000, 800, 0)
        compare(s.route.maxSize, opening.size)
        compare(s.route.minSize, Math.min(0.5, opening.size))
        compare(s.route.snapSizes, [])
        compare(s.sheet.loupe.height, opening.loupeHeight)
        fuzzyCompare(s.route.sheet.currentSize, opening.size, 1e-9)
        s.route.sheet.dragBy(-600)
        s.route.sheet.release(0)
        tryCompare(s.route.sheet, "settling", false)
        verify(s.route.sheet.currentSize <= opening.size + 1e-9, "no higher than it opened")
        // The content's own height fits in what it opened at.
        verify(6 + s.sheet.implicitHeight <= opening.size * 800 + 40, "the content fits: " + s.sheet.implicitHeight)
        compare(s.sheet.header.title, "ساعدنا في تصحيح تلوين هذه الكلمة")
    }

    function test_narrowScreenBreaksTheHeader() {
        resize(360, 640)
        const s = openSheet(false)
        compare(s.sheet.header.title, "ساعدنا في تصحيح\nتلوين هذه الكلمة")
        const opening = s.sheet.reportState.openingOf(studyTest.wordIndex(), 2, 360, 640, 0)
        compare(s.route.maxSize, opening.size)
    }

    function test_choosingThenPointingRingsAPiece() {
        const below = createTemporaryObject(underneath, testCase)
        const s = openSheet(false)
        const sheet = s.sheet
        const send = findNamed(sheet, "report-send")
        verify(!sheet.loupe.tappable, "no tap before a choice")
        verify(!send.active)
        // A tap on the loupe before a choice picks nothing.
        tapLoupeAt(sheet, 0)
        compare(sheet.reportState.picked, -1)
        const base = below.taps

        mouseClick(findNamed(sheet, "choice-0"))
        compare(sheet.reportState.choice, 0)
        verify(sheet.loupe.tappable && send.active)
        compare(sheet.reportState.hintText, "المس في الصورة الجزء الذي بقي بلا لون (اختياري)")
        tapLoupeAt(sheet, 0)
        verify(sheet.reportState.picked >= 0, "a contour is ringed")
        compare(sheet.loupe.painter.picked, sheet.reportState.picked)
        compare(sheet.reportState.hintText, "حُدِّد الجزء المحاط بالدائرة. المس غيره لتغييره")

        mouseClick(findNamed(sheet, "choice-2"))
        compare(sheet.reportState.picked, -1)
        verify(sheet.loupe.painter.wholeWord)
        tapLoupeAt(sheet, 1)
        verify(sheet.reportState.picked >= 0)
        compare(sheet.reportState.hintText, "حُدِّدت الكلمة المحاطة بالدائرة. المس غيرها لتغييرها")

        const picked = sheet.reportState.picked
        mouseClick(send)
        tryVerify(() => outcome.done)
        compare(outcome.value.choice, 2)
        compare(outcome.value.contour, picked)
        compare(below.taps, base, "the choices, the loupe and the send are the sheet's alone")
    }

    function test_closingWithoutSendingGivesNull_data() {
        return [{ tag: "header's close" }, { tag: "dismissal" }]
    }
    function test_closingWithoutSendingGivesNull(data) {
        const s = openSheet(false)
        mouseClick(findNamed(s.sheet, "choice-1"))
        if (data.tag === "dismissal")
            s.route.dismiss()
        else
            s.sheet.header.closeAction()
        tryVerify(() => outcome.done)
        compare(outcome.value, null)
    }

    SignalSpy { id: shellPushes; target: ShellNavigation; signalName: "screenRequested" }

    // A tap handler under the sheet, as the word card's own report link is.
    Component {
        id: underneath
        Item {
            property int taps: 0
            anchors.fill: parent
            TapHandler { onTapped: parent.taps += 1 }
        }
    }

    function test_theFooterOpensSupport() {
        const below = createTemporaryObject(underneath, testCase)
        const s = openSheet(false)
        let opened = 0
        s.sheet.supportOpened = function() { opened += 1 }
        const pushes = shellPushes.count
        mouseClick(findNamed(s.sheet, "report-support"))
        compare(opened, 1)
        compare(below.taps, 0, "the tap is the link's alone")
        // The chat goes over the shell with the sheet as its view, and the sheet closes unanswered.
        tryCompare(shellPushes, "count", pushes + 1)
        tryVerify(() => outcome.done)
        compare(outcome.value, null)
    }

    // The first page's ink, when the sample pages are there.
    // Looked for once: without the pages every later case skips at once.
    property var sampleSelection: null
    function samplePageWord() {
        if (sampleSelection !== null)
            return sampleSelection
        PrintedGallery.ensureServices()
        let selection = {}
        for (let i = 0; i < 100 && selection.words === undefined; ++i) {
            selection = WordStudyGallery.selectionOf(1, 3, 2, 1)
            if (selection.words === undefined)
                wait(50)
        }
        sampleSelection = selection
        return selection
    }

    function test_samplePageInEachState_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_samplePageInEachState(data) {
        const selection = samplePageWord()
        if (selection.words === undefined)
            skip("no sample pages: build the sample assets or set SQ_ASSET_DIR")
        const s = openSheet(data.dark, selection.wordIndex, selection.words[0])
        const sheet = s.sheet
        save("word_report_sample_fresh_" + data.tag)
        sheet.reportState.choose(0)
        tapLoupeAt(sheet, 0)
        verify(sheet.reportState.picked >= 0, "a piece of the word is ringed")
        save("word_report_sample_missing_" + data.tag)
        sheet.reportState.choose(2)
        tapLoupeAt(sheet, 1)
        verify(sheet.reportState.picked >= 0, "a neighbour is ringed")
        save("word_report_sample_wrongword_" + data.tag)
        closeAll()
        resize(360, 640)
        openSheet(data.dark, selection.wordIndex, selection.words[0])
        save("word_report_sample_narrow_" + data.tag)
    }

    // The test screen opens the sheet over the sample page and shows the answer sent.
    function test_theTestScreenShowsTheAnswer() {
        if (samplePageWord().words === undefined)
            skip("no sample pages: build the sample assets or set SQ_ASSET_DIR")
        WordReport.openedSheet = null
        const component = Qt.createComponent("qrc:/qt/qml/Qirfa/Quran/WordStudy/qml/WordReportGalleryWindow.qml")
        compare(component.status, Component.Ready, component.errorString())
        const window = component.createObject(null)
        verify(window)
        tryVerify(() => WordReport.openedSheet !== null, 5000)
        const sheet = WordReport.openedSheet
        tryVerify(() => KitWindow.topRoute() !== null)
        tryCompare(KitWindow.topRoute(), "progress", 1)
        sheet.reportState.choose(1)
        const painter = sheet.loupe.painter
        const at = painter.wordCentre(2)
        sheet.reportState.point(painter.contourAt(at.x, at.y))
        const picked = sheet.reportState.picked
        mouseClick(findNamed(sheet, "report-send"))
        tryVerify(() => window.answerText.indexOf("extra") >= 0)
        compare(window.answerText, window.describe({ choice: 1, contour: picked }))
        tryVerify(() => KitWindow.topRoute() === null)
        TestFrames.render(window.contentItem)
        grabImage(window.contentItem).save(testOutputDir + "/word_report_gallery_sent.png")
        window.destroy()
    }
}
