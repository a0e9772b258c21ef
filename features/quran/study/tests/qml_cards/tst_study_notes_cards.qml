import QtQuick
import QtTest
import Qirfa.Quran.Shared
import Qirfa.Quran.Tray
import Qirfa.Quran.TrayTools
import Qirfa.Quran.Study

// The extras' cards in the tray view on a page of lines, over extras the test sets: the notes
// card of the rulings without notes (its icon and empty text, neither count nor expand) and
// with notes (the count of benefits and clips, the notes, the clips' heading, the card reader
// with one section per note), the abrogation card's attributions; the surah information card
// without information, before the surah names (the number as the name, no ayah count), its
// full screen pushed with the facts, and loading again after a walk to the next ayah.
TestCase {
    id: testCase
    name: "StudyNotesCards"
    when: windowShown
    visible: true
    width: 760
    height: 900

    Component {
        id: pageComponent
        Rectangle {
            id: page
            property alias tray: trayItem
            readonly property real ayahY: 200
            color: trayItem.kit.dark ? "#16181b" : "#f6efe0"
            AyahActionCarouselOverlay {
                id: trayItem
                anchors.fill: parent
                readonly property real lineHeight: 40
                windowSize: Qt.size(page.width, page.height)
                anchorRect: Qt.rect(page.width / 2 - 26, page.ayahY - 26, 52, 52)
                ayahLineRects: [Qt.rect(28, page.ayahY - lineHeight / 2, page.width - 56, lineHeight)]
                property int askedDetent: 0
                property var askedHeight: null
                roomAsked: (detent, heldHeight) => { askedDetent = detent; askedHeight = heldHeight }
                hostRoom: cardsHooks.plan(Qt.size(width, height), ayahLineRects, anchorRect, askedDetent,
                                          askedHeight, compact, inSpread, panelWidth)
                surah: 2
                ayah: 5
                ayahText: "أُوْلَٰٓئِكَ عَلَىٰ هُدٗى مِّن رَّبِّهِمۡۖ وَأُوْلَٰٓئِكَ هُمُ ٱلۡمُفۡلِحُونَ"
                dismiss: () => {}
                copyText: (text, toast) => {}
                railActions: []
            }
        }
    }

    function findByName(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const kids = item.children
        for (let i = 0; i < kids.length; ++i) {
            const found = findByName(kids[i], name)
            if (found)
                return found
        }
        return null
    }
    function findShown(item, name) {
        if (!item || !item.visible)
            return null
        if (item.objectName === name)
            return item
        const kids = item.children
        for (let i = 0; i < kids.length; ++i) {
            const found = findShown(kids[i], name)
            if (found)
                return found
        }
        return null
    }
    function note(text, talk, title) {
        // The first place holds the tray's ayah (2:5 of the edition, in Hafs numbering).
        const here = StudyNoteItems.hereAyahs(2, 5)[0]
        return { title: title || null, text: text, source: "عيّنة", media: [],
                 places: [{ surah: 2, from: here, to: here }, { surah: 2, from: here + 3, to: here + 4 }], isTalk: talk }
    }
    function openOn(tool) {
        cardsHooks.openOnCard(tool)
        cardsHooks.clearPushed()
        const page = createTemporaryObject(pageComponent, testCase, { width: testCase.width, height: testCase.height })
        tryVerify(() => page.tray.presence === 1, 5000)
        return page
    }
    function cardOf(page, name) {
        tryVerify(() => findShown(page, name) !== null, 5000, name)
        return findShown(page, name)
    }
    function headOf(card) {
        return findByName(card, "trayStudyHead")
    }

    function init() {
        TrayTools.chooseMode(1)
        cardsHooks.clearExtras()
        cardsHooks.setDark(false)
    }

    function test_rulingsWithoutNotes() {
        cardsHooks.setExtras(2, 5, { ahkam: [], fatwas: [], nasekh: [] })
        const page = openOn("ahkam")
        const card = cardOf(page, "studyAhkamCard")
        tryVerify(() => !card.loading, 5000)
        const empty = findShown(card, "studyCardEmpty")
        verify(empty, "the empty state")
        compare(empty.message, "لا يوجد لهذه الآية")
        compare(empty.faGlyph, 0xF24E)
        verify(headOf(card).onExpand === null)
        verify(findShown(card, "studyNotesCount") === null)
        verify(findShown(card, "studyNotesList") === null)
        compare(headOf(card).title, "أحكام القرآن")
        wait(300)
        grabImage(page).save(testOutputDir + "/study_notes_card_empty.png")
    }

    function test_rulingsWithNotesAndClips() {
        // The first note's picture: no content service in this test, so its offline message.
        const pictured = note("الأولى", false, "عنوان أول")
        pictured.media = [{ type: "image", file: "ahkam_notes-1.webp" }]
        cardsHooks.setExtras(2, 5, { ahkam: [pictured, note("الثانية", false), note("مقطع", true, "مقطع قصير")] })
        const page = openOn("ahkam")
        const card = cardOf(page, "studyAhkamCard")
        tryVerify(() => findShown(card, "studyNotesList") !== null, 5000)
        tryVerify(() => findShown(findShown(card, "studyNote-0"), "noteImageOffline") !== null, 5000)
        compare(findShown(card, "studyNotesCount").text, "فائدتان · مقطع واحد")
        const list = findShown(card, "studyNotesList")
        tryVerify(() => findShown(list, "studyNote-2") !== null, 3000)
        // The clip after the written notes carries the clips' heading, the others none.
        compare(findShown(findShown(list, "studyNote-2"), "studyNoteKicker").text, "مقاطع مرئية")
        verify(findShown(findShown(list, "studyNote-0"), "studyNoteKicker") === null)
        // The place holding the tray's ayah is no link; the other one is.
        verify(findShown(findShown(list, "studyNote-0"), "studyNoteHere") !== null)
        verify(findShown(findShown(list, "studyNote-0"), "studyNotePlace") !== null)
        verify(findShown(list, "studyNotesFooter").text.indexOf("المصدر: ") === 0)
        wait(300)
        grabImage(page).save(testOutputDir + "/study_notes_card_items.png")

        verify(typeof headOf(card).onExpand === "function")
        headOf(card).onExpand()
        const pushed = cardsHooks.pushed()
        compare(pushed.length, 1)
        compare(cardsHooks.lightTaps(), 1)
        const props = pushed[0].properties
        compare(props.title, "أحكام القرآن")
        compare(props.icon, 0xF24E)
        compare(props.sections.length, 3)
        compare(props.sections[0].heading, "عنوان أول")
        compare(props.sections[0].body, "الأولى")
        verify(!props.sections[1].heading)
        compare(props.sections[2].heading, "مقاطع مرئية")
        compare(props.sections[2].direction, "rtl")
    }

    // In the compact tray the rulings stand for the three note tools in one merged card: the
    // member shows its notes inside it.
    function test_rulingsInTheMergedCard() {
        TrayTools.chooseMode(0)
        cardsHooks.setExtras(2, 5, { ahkam: [note("الأولى", false, "عنوان أول"), note("مقطع", true)] })
        const page = openOn("ahkam")
        const part = cardOf(page, "studyAhkamCard")
        tryVerify(() => findShown(part, "studyNote-1") !== null, 5000)
        verify(part.partMode)
        verify(part.height > 100, "the member is as tall as its notes: " + part.height)
        wait(300)
        grabImage(page).save(testOutputDir + "/study_notes_card_merged.png")
    }

    // The count labels of the fatwas and rulings cards; rulings of clips alone head the first.
    function test_countLabels_data() {
        return [
            { tag: "one fatwa", tool: "fatwas", card: "studyFatwasCard", notes: [false], count: "فتوى واحدة" },
            { tag: "three fatwas", tool: "fatwas", card: "studyFatwasCard", notes: [false, false, false], count: "3 فتاوى" },
            { tag: "rulings of clips only", tool: "ahkam", card: "studyAhkamCard", notes: [true, true], count: "مقطعان" },
        ]
    }
    function test_countLabels(data) {
        const extras = {}
        extras[data.tool] = data.notes.map((talk, i) => note("نص " + i, talk, talk ? "مقطع " + i : null))
        cardsHooks.setExtras(2, 5, extras)
        const page = openOn(data.tool)
        const card = cardOf(page, data.card)
        tryVerify(() => findShown(card, "studyNotesList") !== null, 5000)
        compare(findShown(card, "studyNotesCount").text, data.count)
        compare(headOf(card).title, data.tool === "fatwas" ? "الفتاوى" : "أحكام القرآن")
        const kickers = card.items.map(item => item.heading || "")
        compare(kickers, data.tool === "ahkam" ? ["مقاطع مرئية", ""] : data.notes.map(() => ""))
        verify(findShown(card, "studyNotesFooter").text.indexOf("المصدر: ") === 0)
    }

    function test_abrogationAttributions() {
        cardsHooks.setExtras(2, 5, { nasekh: [{ passage: "المقطع", bookName: "الكتاب", author: "المؤلف", deathYear: 338, part: "2", page: 15 }] })
        const page = openOn("nasekh")
        const card = cardOf(page, "studyNasekhCard")
        tryVerify(() => findShown(card, "studyNote-0") !== null, 5000)
        compare(card.items[0].heading, "قال المؤلف (ت 338 هـ)")
        compare(card.items[0].source, "الكتاب، ج 2، ص 15")
        // No count label on the abrogation card.
        verify(findShown(card, "studyNotesCount") === null)
        verify(typeof headOf(card).onExpand === "function")
        cardsHooks.setDark(true)
        wait(300)
        grabImage(page).save(testOutputDir + "/study_notes_card_nasekh_dark.png")
    }

    function test_surahCardWithoutInformation() {
        cardsHooks.setExtras(2, 5, { surahInfo: null })
        const page = openOn("surahInfo")
        const card = cardOf(page, "studySurahInfoCard")
        tryVerify(() => !card.loading, 5000)
        const empty = findShown(card, "studyCardEmpty")
        verify(empty)
        compare(empty.message, "لا تتوفر معلومات عن هذه السورة")
        compare(empty.faGlyph, 0xF05A)
        verify(headOf(card).onExpand === null)
        verify(findShown(card, "surahInfoView") === null)
    }

    // No Quran text in this test: the names never come, so the information shows the surah's
    // number as its name and no ayah count; expanding pushes the full screen with those facts.
    function test_surahCardBeforeTheNames() {
        const info = { revelationType: "مدنية", revelationOrder: 87, introduction: "عيّنة: نبذة", names: "عيّنة: الأسماء",
                       purposes: null, topics: null, virtues: null, prophetGuidance: null }
        cardsHooks.setExtras(2, 5, { surahInfo: info })
        const page = openOn("surahInfo")
        const card = cardOf(page, "studySurahInfoCard")
        const view = cardOf(card, "surahInfoView")
        compare(view.viewModel.name, "2")
        verify(view.facts.ayahCount === null || view.facts.ayahCount === undefined)
        compare(view.facts.surah, 2)
        compare(view.fullScreen, false)
        compare(view.sections.length, 2)
        // Revelation type, the number in the mushaf, the revelation order: no ayah count.
        compare(view.factCells.length, 3)
        wait(300)
        grabImage(page).save(testOutputDir + "/study_surah_card_numbers.png")

        headOf(card).onExpand()
        const pushed = cardsHooks.pushed()
        compare(pushed.length, 1)
        compare(pushed[0].file, "SurahInfoScreen.qml")
        compare(cardsHooks.lightTaps(), 1)
        compare(pushed[0].properties.facts.name, "2")
        compare(pushed[0].properties.facts.info.revelationOrder, 87)
        verify(typeof pushed[0].properties.openAyahAction === "function")
        // The tray stays open under the screen.
        compare(page.tray.presence, 1)
    }

    function test_surahCardLoadsAgainAfterAWalk() {
        const info = { revelationType: "مدنية", introduction: "عيّنة: نبذة" }
        cardsHooks.setExtras(2, 5, { surahInfo: info })
        cardsHooks.setExtras(2, 6, { surahInfo: info })
        const page = openOn("surahInfo")
        const card = cardOf(page, "studySurahInfoCard")
        cardOf(card, "surahInfoView")
        cardsHooks.holdExtras()
        page.tray.ayah = 6
        // The same surah: the card loads again all the same.
        tryVerify(() => card.loading, 3000)
        verify(findShown(card, "surahInfoView") === null)
        verify(headOf(card).onExpand === null)
        cardsHooks.releaseExtras()
        tryVerify(() => findShown(card, "surahInfoView") !== null, 3000)
        verify(typeof headOf(card).onExpand === "function")
    }
}
