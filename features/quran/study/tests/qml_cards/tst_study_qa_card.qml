import QtQuick
import QtTest
import Qirfa.Quran.Tray
import Qirfa.Quran.TrayTools
import Qirfa.Quran.Study

// The questions card in the tray over the extras' questions the tests set: one question card
// each, without a question set (so no save button), the count; a question with choices shows
// its answer once one is picked, one without on a tap; the source line; the empty text.
// Screens saved beside the test binary.
TestCase {
    id: testCase
    name: "StudyQaCard"
    when: windowShown
    visible: true
    width: 700
    height: 900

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
    readonly property var twoQuestions: [
        { id: 1, question: "عيّنة: سؤال أول؟", answer: "عيّنة: الجواب الأول", options: ["أ", "ب", "ج"], correct: 1,
          explanation: "عيّنة: بيان" },
        { id: 2, question: "عيّنة: سؤال ثانٍ؟", answer: "عيّنة: الجواب الثاني", options: [], correct: null, explanation: null },
    ]

    function test_questions() {
        cardsHooks.setExtras(2, 255, { qaItems: twoQuestions })
        const page = openOn(1, "studyQaCard", "qa")
        const card = findVisible(page, "studyQaCard")
        tryCompare(findAllVisible(card, "qaCard", []), "length", 2)
        compare(findVisible(card, "trayStudyHead").title, "سؤال وجواب")
        compare(findVisible(card, "studyQaCount").text, "سؤالان")
        verify(findVisible(card, "studyQaSource").text.indexOf("المصدر: ") === 0)
        const cards = findAllVisible(card, "qaCard", [])
        // No question set: no save button, no answer callback.
        verify(cards.every(c => c.questionSet === null && c.onAnswer === null))
        // Choices: a wrong pick shows the answer, the right choice marked.
        compare(findVisible(cards[0], "qaAnswer"), null)
        compare(cards[0].questionState.options.length, 3)
        clickAtRest(findVisible(cards[0], "qaChoice-2"))
        tryVerify(() => findVisible(cards[0], "qaAnswer") !== null)
        compare(cards[0].questionState.chosen, 2)
        compare(cards[0].questionState.wash(1), "right")
        verify(findVisible(cards[0], "qaExplanation") !== null)
        // No choices: the hint, then the answer on a tap.
        verify(findVisible(cards[1], "qaHint") !== null)
        clickAtRest(cards[1])
        tryVerify(() => findVisible(cards[1], "qaAnswer") !== null)
        compare(findVisible(cards[1], "qaHint"), null)
        save(page, "qa")
    }

    function test_noQuestions() {
        cardsHooks.setExtras(2, 255, { qaItems: [] })
        const page = openOn(1, "studyQaCard", "qa")
        const card = findVisible(page, "studyQaCard")
        tryVerify(() => !card.loading)
        const empty = findVisible(card, "studyCardEmpty")
        verify(empty !== null)
        compare(empty.message, "لا يوجد لهذه الآية")
        compare(findVisible(card, "studyQaCount"), null)
        compare(findVisible(card, "qaCard"), null)
    }
}
