import QtQuick
import QtTest
import Qirfa.Quran.Tray
import Qirfa.Quran.TrayTools
import Qirfa.Quran.Study

// The similar-ayahs card in the tray over the study content the tests set: the three blocks
// with their captions and sources, the title's count, the phrase boxes and their tiles (the
// typed text with the phrase marked while no printed words are known), copy and the reader;
// the spinner while the extras load with no similar ayah yet; groups alone or notes alone;
// the ayah strip in the full tray only. Screens saved beside the test binary.
TestCase {
    id: testCase
    name: "StudySimilarCard"
    when: windowShown
    visible: true
    width: 700
    height: 900

    readonly property int mutashabihat: 3
    readonly property string ayahText: "قُلْ هُوَ ٱللَّهُ أَحَدٌ"
    property var copied: []

    Component {
        id: pageComponent
        Rectangle {
            id: page
            property alias tray: trayItem
            color: trayItem.kit.dark ? "#16181b" : "#f6efe0"
            AyahActionCarouselOverlay {
                id: trayItem
                anchors.fill: parent
                windowSize: Qt.size(page.width, page.height)
                anchorRect: Qt.rect(page.width / 2 - 26, 274, 52, 52)
                ayahLineRects: [Qt.rect(28, 285, page.width - 56, 30)]
                property int askedDetent: 0
                property var askedHeight: null
                roomAsked: (detent, heldHeight) => { askedDetent = detent; askedHeight = heldHeight }
                hostRoom: cardsHooks.plan(Qt.size(width, height), ayahLineRects, anchorRect, askedDetent,
                                            askedHeight, compact, inSpread, panelWidth)
                surah: 112
                ayah: 1
                surahName: "الإخلاص"
                ayahText: testCase.ayahText
                dismiss: () => {}
                copyText: (text, toast) => { testCase.copied.push([text, toast]) }
            }
        }
    }

    function init() {
        cardsHooks.reset()
        cardsHooks.clearPushed()
        cardsHooks.clearExtras()
        cardsHooks.setEasternDigits(false)
        cardsHooks.setDark(false)
        copied = []
    }
    function cleanup() {
        cardsHooks.reset()
        cardsHooks.clearExtras()
        cardsHooks.setEasternDigits(false)
        TrayTools.chooseMode(1)
    }

    function findVisible(item, name) {
        if (!item || !item.visible)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findVisible(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function findAllVisible(item, name, out) {
        if (!item || !item.visible)
            return out
        if (item.objectName === name)
            out.push(item)
        for (let i = 0; i < item.children.length; ++i)
            findAllVisible(item.children[i], name, out)
        return out
    }
    function openOn(mode) {
        TrayTools.chooseMode(mode)
        const page = createTemporaryObject(pageComponent, testCase, { width: 700, height: 900 })
        tryCompare(page.tray, "presence", 1, 3000)
        const state = page.tray.overlay
        let number = -1
        for (let t = 0; t < 23; ++t)
            if (TrayTools.name(t) === "mutashabihat")
                number = t
        state.openTool(number)
        tryVerify(() => state.cardIndex > 0, 3000)
        tryVerify(() => findVisible(page, "studySimilarCard") !== null, 3000)
        return page
    }
    function save(page, tag) {
        wait(80)
        grabImage(page).save(testOutputDir + "/study_card_" + tag + "_light.png")
        cardsHooks.setDark(true)
        wait(80)
        grabImage(page).save(testOutputDir + "/study_card_" + tag + "_dark.png")
        cardsHooks.setDark(false)
    }
    function similar(surah, ayah, text, name) { return { surah: surah, ayah: ayah, text: text, surahName: name } }
    function group(id, title) {
        return { id: id, n: 2, b: null, title: title, places: [{ surah: 112, fromAyah: 1, fromWord: 1, toAyah: 1, toWord: 2 },
                                                             { surah: 6, fromAyah: 14, fromWord: 1, toAyah: 14, toWord: 2 }] }
    }
    function note(text) { return { id: 1, text: text, isTalk: false, source: null, bookName: null, media: [] } }
    function setAll(entries, groups, notes) {
        cardsHooks.set(mutashabihat, { entries: entries, tanzilGroups: groups })
        cardsHooks.setExtras(112, 1, { mutashabihatNotes: notes })
    }
    readonly property var threeAyahs: [similar(6, 14, "قُلْ هُوَ ٱلۡقَادِرُ", "الأنعام"),
                                       similar(13, 30, "قُلْ هُوَ رَبِّى", "الرعد"),
                                       similar(67, 29, "قُلْ هُوَ ٱلرَّحۡمَٰنُ ءَامَنَّا بِهِۦ", "الملك")]

    // Everything: the title counts one group and three ayahs; one box for the shared phrase
    // with three tiles marked; the three captions and sources; copy in plain digits; the reader
    // holds the ayahs and the note, not the group.
    function test_threeBlocks() {
        cardsHooks.setEasternDigits(true)
        setAll(threeAyahs, [group(1, "تنزيلة ٢")], [note("عيّنة: ضبط الموضع")])
        const page = openOn(1)
        const card = findVisible(page, "studySimilarCard")
        tryVerify(() => !card.loading && card.noteItems.length === 1)
        compare(findVisible(card, "trayStudyHead").title, "المتشابهات (٤)")
        verify(findVisible(card, "studySimilarAyahText") !== null || findVisible(card, "studySimilarAyahLine") !== null)
        compare(findAllVisible(card, "studySimilarTanzilGroup", []).length, 1)
        const boxes = findAllVisible(card, "studySimilarPhraseBox", [])
        compare(boxes.length, 1)
        compare(findVisible(boxes[0], "studySimilarPhrase").text, "قُلْ هُوَ")
        const tiles = findAllVisible(boxes[0], "studySimilarTile", [])
        compare(tiles.length, 3)
        compare(findVisible(tiles[0], "studySimilarTileTitle").text, "الأنعام · ١٤")
        const typed = findVisible(tiles[1], "studySimilarTyped")
        verify(typed !== null)
        verify(/<span style="color:#[0-9a-f]{8}">قُلْ هُوَ<\/span> رَبِّى/.test(typed.text), typed.text)
        compare(findAllVisible(card, "studySimilarNote", []).length, 1)
        for (const name of ["studySimilarTanzilSource", "studySimilarPhrasesSource", "studySimilarNotesSource"])
            verify(findVisible(card, name).text.length > 0, name)
        const labels = findAllVisible(card, "studySectionLabel", []).map(l => l.text)
        compare(labels, ["التنزيلات", "جُمَل قد تتشابه على الحافظ", "ضبط المواضع"])
        save(page, "mutashabihat_full")

        findVisible(card, "studySimilarCopy").onTap()
        compare(copied.length, 1)
        verify(copied[0][0].indexOf("المتشابهات (3):\n\nقُلْ هُوَ\n  الأنعام · 14\n") === 0, copied[0][0])
        compare(copied[0][1], "تم نسخ المتشابهات")
        card.openReader()
        const p = cardsHooks.pushed()[0].properties
        compare(p.title, "المتشابهات")
        compare(p.sections.map(s => s.heading), ["الأنعام · ١٤", "الرعد · ٣٠", "الملك · ٢٩", "ضبط المواضع"])
    }

    // The compact tray: no ayah strip.
    function test_compactWithoutStrip() {
        setAll(threeAyahs, [], [])
        const page = openOn(0)
        const card = findVisible(page, "studySimilarCard")
        tryVerify(() => findAllVisible(card, "studySimilarTile", []).length === 3)
        compare(findVisible(card, "studySimilarAyahText"), null)
        compare(findVisible(card, "studySimilarAyahLine"), null)
        save(page, "mutashabihat_compact")
    }

    // Groups alone: counted, but nothing to copy or read, so no copy and no expand. Notes
    // alone: no count, no copy, a reader of the notes.
    function test_groupsAloneOrNotesAlone() {
        setAll([], [group(1, "تنزيلة ٢"), group(2, "غريبة")], [])
        const page = openOn(1)
        const card = findVisible(page, "studySimilarCard")
        tryCompare(findAllVisible(card, "studySimilarTanzilGroup", []), "length", 2)
        compare(findVisible(card, "trayStudyHead").title, "المتشابهات (2)")
        compare(findVisible(card, "studySimilarCopy"), null)
        compare(findVisible(card, "trayStudyHead").onExpand, null)
        compare(findVisible(card, "studySimilarPhrases"), null)

        setAll([], [], [note("عيّنة: ضبط")])
        cardsHooks.notify(mutashabihat)
        cardsHooks.notify(13)
        tryVerify(() => card.noteItems.length === 1 && card.tanzilGroups.length === 0)
        compare(findVisible(card, "trayStudyHead").title, "المتشابهات")
        compare(findVisible(card, "studySimilarCopy"), null)
        verify(typeof findVisible(card, "trayStudyHead").onExpand === "function")
        card.openReader()
        compare(cardsHooks.pushed()[0].properties.sections.length, 1)

        setAll([], [], [])
        cardsHooks.notify(mutashabihat)
        cardsHooks.notify(13)
        tryVerify(() => findVisible(card, "studySimilarEmpty") !== null)
        compare(findVisible(card, "studySimilarEmpty").text, "لا توجد آيات متشابهة مسجّلة لهذه الآية.")
    }

    // While the extras load and no similar ayah is in, the card waits even though its own
    // section is done; with a similar ayah in, it shows it without waiting.
    function test_waitsForTheExtrasWithoutAyahs() {
        cardsHooks.holdExtras()
        setAll([], [group(1, "تنزيلة ٢")], [note("عيّنة: ضبط")])
        const page = openOn(1)
        const card = findVisible(page, "studySimilarCard")
        tryVerify(() => findVisible(card, "studyCardLoading") !== null)
        verify(card.loading)
        cardsHooks.releaseExtras()
        tryVerify(() => !card.loading && findVisible(card, "studySimilarNote") !== null)

        cardsHooks.holdExtras()
        setAll(threeAyahs, [], [])
        cardsHooks.notify(mutashabihat)
        cardsHooks.notify(13)
        tryVerify(() => card.entries.length === 3)
        verify(!card.loading)
        compare(findVisible(card, "studyCardLoading"), null)
        cardsHooks.releaseExtras()
    }
}
