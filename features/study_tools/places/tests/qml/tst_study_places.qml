import QtQuick
import QtTest
import Qirfa.Testing
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Layout
import Qirfa.Numerals
import Qirfa.StudyTools
import Qirfa.StudyTools.Places
import Qirfa.StudyTools.Corpus

// The study places' views: the hub's block of the last and saved places on the real hub, the
// saved screen's tabs, groups, notes, removal with undo and the recent list with its clearing,
// the empty states, and the bridge to a proper name; light and dark (PNGs beside the binary).
TestCase {
    id: testCase
    name: "StudyPlaces"
    when: windowShown
    visible: true
    width: 1000
    height: 860

    Component {
        id: hubComponent
        ContentLane {
            property alias screen: hubScreen
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            StudyToolsScreen {
                id: hubScreen
                anchors.fill: parent
            }
        }
    }
    Component {
        id: savedComponent
        ContentLane {
            property alias screen: savedScreen
            property int tab: 0
            StudySavedScreen {
                id: savedScreen
                anchors.fill: parent
                initialTab: parent.tab
            }
        }
    }
    Component {
        id: nameComponent
        CorpusNameByIdScreen {
            width: testCase.width
            height: testCase.height
        }
    }

    readonly property var fivePlaces: [
        { tool: "qa", key: "2:17", title: "ما أول ما نزل من القرآن؟", subtitle: "علوم القرآن", ago: 5,
          args: { set: 2, title: "عيّنة: أسئلة", count: 40, item: 17 } },
        { tool: "tafsir", key: "tafsir_sample_2:2:15", title: "عيّنة: التفسير · البقرة ١٥", subtitle: "البقرة", ago: 60,
          args: { book: "tafsir_sample_2", ayahId: "2:15", surah: 2, ayah: 15 } },
        { tool: "qa", key: "2", title: "عيّنة: أسئلة", ago: 120, args: { set: 2, title: "عيّنة: أسئلة", count: 40 } },
        { tool: "flashcards", key: "old", title: "موضع من إصدار قديم", ago: 3000 },
        { tool: "roots", key: "كتب", title: "كتب", subtitle: "جذر", ago: 1500, note: "لأراجعه مع الطلاب", args: { root: "كتب" } }
    ]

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
        if (item.contentItem && item.contentItem !== item) {
            const found = findNamed(item.contentItem, name)
            if (found)
                return found
        }
        return null
    }
    function namedPrefix(item, prefix, out) {
        if (!item)
            return out
        if (item.objectName && item.objectName.startsWith(prefix) && item.visible)
            out.push(item.objectName)
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i)
            namedPrefix(kids[i], prefix, out)
        return out
    }
    function save(item, name) {
        TestFrames.render(item)
        grabImage(item).save(testOutputDir + "/" + name + ".png")
    }
    function savedScreen(dark, tab, places, visits) {
        placesTest.prepare(dark === true)
        if (places)
            placesTest.save(places)
        if (visits)
            placesTest.visit(visits)
        const lane = createTemporaryObject(savedComponent, testCase, { width: testCase.width, height: testCase.height, tab: tab || 0 })
        verify(lane)
        tryVerify(() => lane.screen.savedState.loaded, 3000)
        return lane.screen
    }
    function tryCompareKeys(keys) {
        tryVerify(() => JSON.stringify(placesTest.savedKeys()) === JSON.stringify(keys), 3000,
                  "saved " + JSON.stringify(placesTest.savedKeys()))
    }
    // A row's button once the list has been laid out.
    function rowButton(screen, id, name) {
        tryVerify(() => findNamed(screen, "study-place-" + id) !== null)
        TestFrames.render(screen)
        return findNamed(findNamed(screen, "study-place-" + id), name)
    }
    function clickNamed(root, name) {
        const item = findNamed(root, name)
        verify(item, name)
        mouseClick(item)
    }

    function test_hubBlock_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_hubBlock(data) {
        placesTest.prepare(data.dark)
        const lane = createTemporaryObject(hubComponent, testCase, { width: testCase.width, height: testCase.height })
        const hub = lane.screen
        tryVerify(() => hub.currentBody && hub.currentBody.progress === 1 && findNamed(hub, "study-hub-marks") !== null, 5000)
        const marks = findNamed(hub, "study-hub-marks")
        // Before anything reads the marks: no resume card, the entry's empty line.
        compare(findNamed(marks, "study-resume-card").visible, false)
        compare(findNamed(marks, "study-saved-line").text, "ما تحفظه من الجذور والأبواب والأسئلة والآيات، وآخر ما قرأت")
        verify(!placesTest.marksLoaded())

        placesTest.save(fivePlaces.slice(0, 2))
        placesTest.visit([fivePlaces[4], fivePlaces[0]])
        tryCompare(findNamed(marks, "study-resume-card"), "visible", true)
        compare(findNamed(marks, "study-resume-title").text, "ما أول ما نزل من القرآن؟")
        compare(findNamed(marks, "study-saved-line").text, "محفوظان · وآخر ما قرأت")
        compare(findNamed(marks, "study-resume-card").Accessible.name, "تابع من حيث توقفت: ما أول ما نزل من القرآن؟")
        save(hub, "places_hub_" + data.tag)

        // The resume card opens the question in its screen; the entry the saved screen.
        mouseClick(findNamed(marks, "study-resume-card"))
        tryCompare(placesTest, "pushed", ["QaListScreen"])
        mouseClick(findNamed(marks, "study-saved-entry"))
        tryCompare(placesTest, "pushed", ["QaListScreen", "StudySavedScreen"])
        verify(!placesTest.isNew("study.saved"))
    }

    function test_placeThatCannotOpenToasts() {
        placesTest.prepare(false)
        placesTest.visit([{ tool: "exam", key: "2", title: "عيّنة: اختبار", args: { surah: 2 } }])
        const lane = createTemporaryObject(hubComponent, testCase, { width: testCase.width, height: testCase.height })
        tryVerify(() => findNamed(lane.screen, "study-hub-marks") !== null, 5000)
        const card = findNamed(findNamed(lane.screen, "study-hub-marks"), "study-resume-card")
        tryCompare(card, "visible", true)
        mouseClick(card)
        tryVerify(() => AppToast.current !== null && AppToast.current.message === "تعذّر فتح هذا الموضع، فقد لا يكون على جهازك الآن.", 3000)
        compare(AppToast.current.icon, 0xF05A)
        compare(placesTest.pushed, [])
    }

    function test_savedGroupsInCatalogueOrder_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_savedGroupsInCatalogueOrder(data) {
        const screen = savedScreen(data.dark, 0, fivePlaces, [fivePlaces[2]])
        tryVerify(() => findNamed(screen, "study-saved-tab") !== null)
        compare(namedPrefix(screen, "study-group-", []).filter(n => n !== "study-group-header"),
                ["study-group-tafsir", "study-group-roots", "study-group-qa", "study-group-flashcards"])
        compare(findNamed(screen, "study-tab-0").Accessible.name, "المحفوظات " + Numerals.format(5))
        verify(findNamed(screen, "study-tab-0").Accessible.checked)
        save(screen, "places_saved_" + data.tag)
        mouseClick(findNamed(screen, "study-tab-1"))
        tryVerify(() => findNamed(screen, "study-recent-tab") !== null)
        tryVerify(() => findNamed(screen, "study-tab-1").Accessible.checked)
        wait(260) // the pills' change
        save(screen, "places_recent_" + data.tag)
    }

    function test_noteThroughThePen() {
        const screen = savedScreen(false, 0, fivePlaces.slice(0, 1))
        const pen = rowButton(screen, "qa|2:17", "study-note-button")
        compare(pen.tip, "إضافة ملاحظة")
        mouseClick(pen)
        tryVerify(() => findNamed(screen.Window.contentItem, "studyNoteField") !== null, 3000)
        const field = findNamed(screen.Window.contentItem, "studyNoteField")
        tryVerify(() => field.activeFocus, 3000)
        // 140 letters with their marks go in; the 141st does not.
        const letters = "بِ".repeat(140)
        field.insert(0, letters)
        compare(field.text, letters)
        field.insert(field.length, "ت")
        compare(field.text, letters)
        field.text = ""
        TestTyping.type(field, "  لأراجعه غدًا  ")
        save(screen, "places_note_dialog")
        clickNamed(screen.Window.contentItem, "studyNoteSave")
        tryVerify(() => placesTest.noteOf("qa|2:17") === "لأراجعه غدًا", 3000)
        tryVerify(() => findNamed(screen, "place-note-line") && findNamed(screen, "place-note-line").visible, 3000)
        compare(findNamed(screen, "study-note-button").tip, "تعديل الملاحظة")

        // A note of spaces removes it.
        mouseClick(rowButton(screen, "qa|2:17", "study-note-button"))
        tryVerify(() => findNamed(screen.Window.contentItem, "studyNoteField") !== null && findNamed(screen.Window.contentItem, "studyNoteField").text === "لأراجعه غدًا", 3000)
        findNamed(screen.Window.contentItem, "studyNoteField").text = "   "
        clickNamed(screen.Window.contentItem, "studyNoteSave")
        tryVerify(() => placesTest.noteOf("qa|2:17") === "", 3000)
        tryCompare(findNamed(screen, "study-note-button"), "tip", "إضافة ملاحظة")
    }

    function test_removeAndUndo() {
        const screen = savedScreen(false, 0, [
            { tool: "roots", key: "a", title: "أ" }, { tool: "roots", key: "b", title: "ب" },
            { tool: "roots", key: "c", title: "ج" }, { tool: "roots", key: "d", title: "د" },
            { tool: "roots", key: "e", title: "هـ" }])
        tryVerify(() => findNamed(screen, "study-place-roots|c") !== null)
        mouseClick(rowButton(screen, "roots|c", "study-remove-button"))
        tryCompareKeys(["a", "b", "d", "e"])
        tryVerify(() => AppToast.current && AppToast.current.message === "أُزيل من المحفوظات")
        compare(AppToast.current.actionLabel, "تراجع")
        const first = AppToast.current
        // A second removal replaces the first toast: only it can be undone.
        mouseClick(rowButton(screen, "roots|a", "study-remove-button"))
        tryCompareKeys(["b", "d", "e"])
        tryVerify(() => AppToast.current !== first)
        AppToast.current.takeAction()
        tryCompareKeys(["a", "b", "d", "e"])
        compare(namedPrefix(screen, "study-place-roots|", []),
                ["study-place-roots|a", "study-place-roots|b", "study-place-roots|d", "study-place-roots|e"])
    }

    function test_recentListAndItsClearing() {
        const screen = savedScreen(false, 1, [], [fivePlaces[4], fivePlaces[0]])
        tryVerify(() => findNamed(screen, "study-recent-tab") !== null)
        compare(namedPrefix(screen, "study-place-", []), ["study-place-qa|2:17", "study-place-roots|كتب"])
        mouseClick(rowButton(screen, "roots|كتب", "study-place-roots|كتب"))
        tryCompare(placesTest, "pushed", ["CorpusRootScreen"])
        TestFrames.render(screen)
        mouseClick(findNamed(screen, "study-clear-recent"))
        tryVerify(() => placesTest.recentCount() === 0)
        tryVerify(() => findNamed(screen, "study-recent-empty").visible)
    }

    function test_emptyStates_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_emptyStates(data) {
        const screen = savedScreen(data.dark, 0)
        tryVerify(() => findNamed(screen, "study-saved-empty") && findNamed(screen, "study-saved-empty").visible)
        compare(findNamed(screen, "study-tab-0").Accessible.name, "المحفوظات")
        save(screen, "places_saved_empty_" + data.tag)
        mouseClick(findNamed(screen, "study-tab-1"))
        tryVerify(() => findNamed(screen, "study-recent-empty") && findNamed(screen, "study-recent-empty").visible)
        wait(260)
        save(screen, "places_recent_empty_" + data.tag)
    }

    function test_nameById() {
        placesTest.prepare(false)
        const missing = createTemporaryObject(nameComponent, testCase, { nameId: 987654 })
        tryVerify(() => findNamed(missing, "corpus-name-missing").visible, 10000)
        save(missing, "places_name_missing")
        const first = createTemporaryObject(namesComponent, testCase)
        tryVerify(() => first.names.length > 0, 10000)
        const found = createTemporaryObject(nameComponent, testCase, { nameId: first.names[0].id })
        tryCompare(found.nameState, "status", "found", 10000)
        compare(found.nameState.name.name, first.names[0].name)
        tryVerify(() => findNamed(found, "CorpusNamePlacesScreen") !== null, 5000)
    }
    Component {
        id: namesComponent
        CorpusNamesState {}
    }
}
