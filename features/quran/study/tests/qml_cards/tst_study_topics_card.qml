import QtQuick
import QtTest
import Qirfa.Quran.Tray
import Qirfa.Quran.TrayTools
import Qirfa.Quran.Study

// The ayah-topics card in the tray over the topics the tests set: the chips with the count,
// a chip opening its topic (the line and the other ayahs' chips, labelled with the surah
// number while no names are loaded), a second tap closing it, another chip switching, a topic
// without an id inert; the empty text; the merged card of the compact tray. Screens saved
// beside the test binary.
TestCase {
    id: testCase
    name: "StudyTopicsCard"
    when: windowShown
    visible: true
    width: 700
    height: 900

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
    function openOn(mode, cardName) {
        TrayTools.chooseMode(mode)
        const page = createTemporaryObject(pageComponent, testCase, { width: 700, height: 900 })
        tryCompare(page.tray, "presence", 1, 3000)
        const state = page.tray.overlay
        let number = -1
        for (let t = 0; t < 23; ++t)
            if (TrayTools.name(t) === "topics")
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
    // Clicks the chip at rest until it opens: a click while the tray is still coming in (it
    // may look still between two frames of a loaded machine) is taken by its slide.
    function openChip(card, name) {
        for (let tries = 0; tries < 3 && !chipNamed(card, name).open; ++tries) {
            clickAtRest(chipNamed(card, name))
            for (let i = 0; i < 40 && !chipNamed(card, name).open; ++i)
                wait(50)
        }
    }
    function chipNamed(card, name) {
        return findAllVisible(card, "studyTopicChip", []).find(c => c.label === name) || null
    }
    readonly property var threeTopics: [{ topicId: 7, name: "عيّنة: الحزب ٥" }, { topicId: 9, name: "عيّنة: الحزب ٦" },
                                        { topicId: null, name: "عيّنة: بلا رقم" }]

    function test_chipsOpenAndClose() {
        cardsHooks.set(topicsSection, threeTopics)
        cardsHooks.setTopicAyahs(7, [{ surah: 2, ayah: 254 }, { surah: 2, ayah: 255 }, { surah: 3, ayah: 2 }])
        cardsHooks.setTopicAyahs(9, [{ surah: 2, ayah: 255 }])
        const page = openOn(1, "studyTopicsCard")
        const card = findVisible(page, "studyTopicsCard")
        tryCompare(findAllVisible(card, "studyTopicChip", []), "length", 3)
        compare(findVisible(card, "trayStudyHead").title, "موضوع الآية")
        compare(findVisible(card, "studyTopicsCount").text, "3 موضوعات")
        compare(findVisible(card, "studyTopicAyahs"), null)

        // Open: the other ayahs (the tray's own left out), by surah number while no names.
        openChip(card, "عيّنة: الحزب ٥")
        tryVerify(() => findAllVisible(card, "studyTopicAyah", []).length === 2)
        verify(chipNamed(card, "عيّنة: الحزب ٥").open)
        verify(!chipNamed(card, "عيّنة: الحزب ٦").open)
        compare(findVisible(card, "studyTopicAyahsLine").text, "آيات الموضوع: 2")
        compare(findAllVisible(card, "studyTopicAyah", []).map(c => c.label), ["2 254", "3 2"])
        save(page, "topics_open")

        // Another topic whose only ayah is the tray's own.
        clickAtRest(chipNamed(card, "عيّنة: الحزب ٦"))
        tryVerify(() => chipNamed(card, "عيّنة: الحزب ٦").open)
        verify(!chipNamed(card, "عيّنة: الحزب ٥").open)
        compare(findVisible(card, "studyTopicAyahsLine").text, "لا آيات أخرى في هذا الموضوع")
        compare(findAllVisible(card, "studyTopicAyah", []).length, 0)

        // The topic without an id does nothing; a second tap closes the open one.
        clickAtRest(chipNamed(card, "عيّنة: بلا رقم"))
        wait(50)
        verify(chipNamed(card, "عيّنة: الحزب ٦").open)
        verify(!chipNamed(card, "عيّنة: بلا رقم").open)
        clickAtRest(chipNamed(card, "عيّنة: الحزب ٦"))
        tryVerify(() => findVisible(card, "studyTopicAyahs") === null)
        verify(findAllVisible(card, "studyTopicChip", []).every(c => !c.open))
    }

    function test_countAndEmpty_data() {
        return [
            { tag: "one", topics: [{ topicId: 1, name: "أ" }], count: "موضوع واحد", eastern: false },
            { tag: "two, eastern", topics: [{ topicId: 1, name: "أ" }, { topicId: 2, name: "ب" }], count: "موضوعان", eastern: true },
            { tag: "eleven", topics: Array.from({ length: 11 }, (_, i) => ({ topicId: i + 1, name: "م" + i })), count: "١١ موضوعًا", eastern: true },
            { tag: "none", topics: [], count: "", eastern: false },
        ]
    }
    function test_countAndEmpty(data) {
        cardsHooks.setEasternDigits(data.eastern)
        cardsHooks.set(topicsSection, data.topics)
        const page = openOn(1, "studyTopicsCard")
        const card = findVisible(page, "studyTopicsCard")
        tryVerify(() => !card.loading)
        if (data.topics.length === 0) {
            compare(findVisible(card, "studyTopicsCount"), null)
            verify(findVisible(card, "studyCardEmpty") !== null)
            compare(findVisible(card, "studyTopicsContent"), null)
            save(page, "topics_empty")
        } else {
            compare(findVisible(card, "studyTopicsCount").text, data.count)
            compare(findAllVisible(card, "studyTopicChip", []).length, data.topics.length)
        }
    }

    // The compact tray's merged card holds the topics as one of its parts.
    function test_inTheMergedCard() {
        cardsHooks.set(topicsSection, threeTopics)
        const page = openOn(0, "studyTopicsCard")
        const card = findVisible(page, "studyTopicsCard")
        verify(card.partMode)
        tryCompare(findAllVisible(card, "studyTopicChip", []), "length", 3)
        save(page, "topics_compact")
    }
}
