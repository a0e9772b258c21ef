import QtQuick
import QtTest
import Qirfa.Quran.Tray
import Qirfa.Quran.TrayTools
import Qirfa.Quran.Study

// The thematic-tafsir card in the tray over the encyclopedia hits the tests set: the first six
// as rows (a topic the index lacks leaves a gap), the line counting the rest, the header's
// count; a row's click pushes the article at the cited heading; the empty text with no hit or
// no index; the compact tray's merged topics card holding it. Screens saved beside the test
// binary.
TestCase {
    id: testCase
    name: "StudyMawsuahCard"
    when: windowShown
    visible: true
    width: 700
    height: 900

    readonly property int mawsuahSection: 9
    readonly property int topicsSection: 8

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
                surah: 2
                ayah: 255
                surahName: "البقرة"
                ayahText: "ٱللَّهُ لَآ إِلَٰهَ إِلَّا هُوَ ٱلۡحَيُّ ٱلۡقَيُّومُ"
                dismiss: () => {}
                copyText: (text, toast) => {}
            }
        }
    }

    function init() {
        cardsHooks.reset()
        cardsHooks.clearPushed()
        cardsHooks.setEasternDigits(false)
        cardsHooks.setDark(false)
    }
    function cleanup() {
        cardsHooks.reset()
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
    function openOn(mode, cardName, tool) {
        TrayTools.chooseMode(mode)
        const page = createTemporaryObject(pageComponent, testCase, { width: 700, height: 900 })
        tryCompare(page.tray, "presence", 1, 3000)
        const state = page.tray.overlay
        let number = -1
        for (let t = 0; t < 23; ++t)
            if (TrayTools.name(t) === tool)
                number = t
        state.openTool(number)
        tryVerify(() => state.cardIndex > 0, 3000)
        tryVerify(() => findVisible(page, cardName) !== null, 3000)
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
    // A click once the item has come to rest (the carousel slides the card in).
    function clickAtRest(item) {
        let last = null
        tryVerify(() => {
            const p = item.mapToItem(null, 0, 0)
            const still = last !== null && Math.abs(p.x - last.x) < 0.5 && Math.abs(p.y - last.y) < 0.5
            last = p
            if (!still)
                wait(50)
            return still
        }, 5000)
        mouseClick(item)
    }
    function row(id, title, subtitle, section, heading) {
        return { topicId: id, title: title, subtitle: subtitle, section: section, headingIndex: heading }
    }
    // n hits; the first six rows given (a gap as {missing: true}).
    function value(n, rows, indexed) {
        return { entries: Array.from({ length: n }, (_, i) => ({ topicId: i + 1, headingIndex: 0 })), rows: rows,
                 indexed: indexed === undefined ? true : indexed }
    }
    readonly property var sixRows: [row(11, "عيّنة: الصبر", "عيّنة: الأخلاق › عيّنة: فضل الصبر", "عيّنة: الأخلاق", 2),
                                    { missing: true },
                                    row(13, "عيّنة: الشكر", "عيّنة: الأخلاق", "عيّنة: الأخلاق", 0),
                                    row(14, "عيّنة: الوفاء", "", null, 0),
                                    { missing: true },
                                    row(16, "عيّنة: الحياء", "عيّنة: الأخلاق › عيّنة: الحياء", "عيّنة: الأخلاق", 1)]

    function test_rows_data() {
        return [
            { tag: "six", n: 6, rows: 6, gaps: 0, more: "", count: "6 موضوعًا", eastern: false },
            { tag: "seven", n: 7, rows: 6, gaps: 2, more: "وموضوع آخر", count: "7 موضوعًا", eastern: false },
            { tag: "nine, eastern", n: 9, rows: 6, gaps: 2, more: "و٣ موضوعات أخرى", count: "٩ موضوعًا", eastern: true },
            { tag: "nineteen", n: 19, rows: 6, gaps: 2, more: "و13 موضوعًا آخر", count: "19 موضوعًا", eastern: false },
            { tag: "one", n: 1, rows: 1, gaps: 0, more: "", count: "1 موضوعًا", eastern: false },
        ]
    }
    function test_rows(data) {
        cardsHooks.setEasternDigits(data.eastern)
        const rows = data.gaps === 0 ? sixRows.filter(r => !r.missing).concat([row(17, "عيّنة: العدل", "", null, 0),
                                                                                row(18, "عيّنة: الإحسان", "", null, 0)])
                                     : sixRows
        cardsHooks.set(mawsuahSection, value(data.n, rows.slice(0, data.rows)))
        const page = openOn(1, "studyMawsuahCard", "mawsuah")
        const card = findVisible(page, "studyMawsuahCard")
        tryVerify(() => !card.loading)
        compare(findVisible(card, "trayStudyHead").title, "التفسير الموضوعي")
        compare(findVisible(card, "studyMawsuahCount").text, data.count)
        compare(findAllVisible(card, "studyMawsuahRow", []).length, data.rows - data.gaps)
        const more = findVisible(card, "studyMawsuahMore")
        compare(more ? more.text : "", data.more)
        if (data.tag === "seven")
            save(page, "mawsuah")
    }

    // A row's click: the article of its topic, at the cited heading, in the encyclopedia.
    function test_rowOpensTheArticle() {
        cardsHooks.set(mawsuahSection, value(7, sixRows))
        const page = openOn(1, "studyMawsuahCard", "mawsuah")
        const card = findVisible(page, "studyMawsuahCard")
        tryVerify(() => findAllVisible(card, "studyMawsuahRow", []).length === 4)
        clickAtRest(findAllVisible(card, "studyMawsuahRow", [])[0])
        tryVerify(() => cardsHooks.pushed().length === 1)
        const pushed = cardsHooks.pushed()[0]
        compare(pushed.file, "MawsuahArticleScreen.qml")
        compare(pushed.properties.collection, "assets/data/library/mawsuah")
        compare(pushed.properties.topic, 11)
        compare(pushed.properties.title, "عيّنة: الصبر")
        compare(pushed.properties.section, "عيّنة: الأخلاق")
        compare(pushed.properties.headingIndex, 2)
    }

    function test_empty_data() {
        return [
            { tag: "no hit", value: value(0, []) },
            { tag: "no index", value: value(3, [], false) },
            { tag: "none at all", value: null },
        ]
    }
    function test_empty(data) {
        cardsHooks.set(mawsuahSection, data.value)
        const page = openOn(1, "studyMawsuahCard", "mawsuah")
        const card = findVisible(page, "studyMawsuahCard")
        tryVerify(() => !card.loading)
        const empty = findVisible(card, "studyCardEmpty")
        verify(empty !== null)
        compare(findVisible(card, "studyMawsuahRows"), null)
        if (data.tag === "no hit")
            save(page, "mawsuah_empty")
    }

    // The compact tray: the topics tool's merged card holds both cards, the thematic one too.
    function test_inTheMergedCard() {
        cardsHooks.set(topicsSection, [{ topicId: 7, name: "عيّنة: الحزب ٥" }])
        cardsHooks.set(mawsuahSection, value(7, sixRows))
        const page = openOn(0, "studyTopicsCard", "topics")
        const tab = findVisible(page, "tab-mawsuah")
        verify(tab !== null)
        clickAtRest(tab)
        tryVerify(() => findVisible(page, "studyMawsuahCard") !== null, 3000)
        const card = findVisible(page, "studyMawsuahCard")
        verify(card.partMode)
        tryCompare(findAllVisible(card, "studyMawsuahRow", []), "length", 4)
        save(page, "mawsuah_compact")
    }
}
