import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Study
import Qirfa.StudyTools.Qa

// The question screens over the sample questions at 1280 × 860, light and dark: the sets,
// a set's cards where a wrong choice washes red and the right one green, the tap-to-reveal
// card and its hint, a set reopened at its fortieth question scrolled to it, the reading
// place marked once after a scroll rests, a question saved and removed by its card's button,
// and the sets going on from the last question place.
TestCase {
    id: testCase
    name: "QaScreens"
    when: windowShown
    visible: true
    width: 1280
    height: 860

    Component { id: setsComponent; QaSetsScreen {} }
    Component { id: listComponent; QaListScreen {} }
    Component { id: cardComponent; QaCard {} }

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name && item.visible)
            return item
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i) {
            const found = findNamed(kids[i], name)
            if (found)
                return found
        }
        if (item.contentItem && item.contentItem !== item)
            return findNamed(item.contentItem, name)
        return null
    }
    function make(component, dark, properties) {
        qaTest.prepare(dark)
        const props = Object.assign({ width: 1280, height: 860 }, properties || {})
        const screen = createTemporaryObject(component, testCase, props)
        verify(screen)
        return screen
    }
    function save(item, name, dark) {
        wait(300)
        grabImage(item).save(testOutputDir + "/qa_" + name + (dark ? "_dark" : "") + ".png")
    }
    function tap(item) {
        mouseClick(item, item.width / 2, item.height / 2)
    }
    function firstSet() {
        const sets = make(setsComponent, false)
        tryVerify(() => sets.setsState.sets.length > 0, 10000)
        const first = sets.setsState.sets[0]
        sets.destroy()
        return first
    }

    function init_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }

    function test_sets(data) {
        const screen = make(setsComponent, data.dark)
        tryVerify(() => screen.setsState.sets.length === 2, 10000)
        verify(findNamed(screen, "qaIntro"))
        const card = findNamed(screen, "qaSet-" + screen.setsState.sets[0].id)
        verify(card)
        verify(findNamed(card, "qaSetSubtitle").text.indexOf("سؤال") >= 0)
        verify(findNamed(screen, "qaSource").text.indexOf("عيّنة") >= 0)
        save(screen, "sets", data.dark)
    }

    function test_choices(data) {
        const set = firstSet()
        const screen = make(listComponent, data.dark, { questionSet: set })
        compare(qaTest.visits, ["set:" + set.id])
        tryVerify(() => screen.listState.items.length === set.count, 10000)
        compare(screen.title, set.title)
        tryVerify(() => screen.keys.count > 2)
        const first = screen.keys.viewOf(screen.listState.items[0].id)
        const second = screen.keys.viewOf(screen.listState.items[1].id)
        verify(first.questionState.offersChoices)
        const right = first.questionState.item.correct
        const wrong = (right + 1) % first.questionState.options.length
        tap(findNamed(first, "qaChoice-" + wrong))
        compare(first.questionState.wash(wrong), "wrong")
        compare(first.questionState.wash(right), "right")
        verify(findNamed(first, "qaAnswer"))
        tap(findNamed(first, "qaChoice-" + right))
        compare(first.questionState.chosen, wrong)
        tap(findNamed(second, "qaChoice-" + second.questionState.item.correct))
        compare(second.questionState.wash(second.questionState.item.correct), "right")
        compare(qaTest.visits, ["set:" + set.id, "q:" + screen.listState.items[0].id,
                                "q:" + screen.listState.items[1].id])
        save(screen, "list", data.dark)
    }

    function test_tapToReveal(data) {
        qaTest.prepare(data.dark)
        let answers = 0
        const card = createTemporaryObject(cardComponent, testCase, {
            width: 600,
            item: { id: 1, question: "عيّنة: سؤال بلا خيارات؟", answer: "عيّنة: الجواب.", options: ["أ", "ب"],
                    correct: null, explanation: "عيّنة: الشرح." },
            onAnswer: () => ++answers
        })
        verify(card)
        tryVerify(() => card.height > 0)
        verify(!findNamed(card, "qaChoice-0"))
        verify(findNamed(card, "qaHint"))
        verify(!findNamed(card, "qaAnswer"))
        verify(!findNamed(card, "qaSave"))
        tap(card)
        verify(findNamed(card, "qaAnswer"))
        verify(findNamed(card, "qaExplanation"))
        verify(!findNamed(card, "qaHint"))
        compare(answers, 1)
        save(card, "reveal", data.dark)
        tap(card)
        verify(findNamed(card, "qaHint"))
        tap(card)
        compare(answers, 2)
    }

    // Reopened at its fortieth question, the set scrolls that card near the top and marks
    // nothing on opening; a fling that rests marks the card then at the top, once.
    function test_reopenedAtAQuestion() {
        const set = firstSet()
        const probe = make(listComponent, false, { questionSet: set })
        tryVerify(() => probe.listState.items.length === set.count, 10000)
        const fortieth = probe.listState.items[39].id
        probe.destroy()

        const screen = make(listComponent, false, { questionSet: set, questionId: fortieth })
        tryVerify(() => {
            const card = screen.keys.viewOf(fortieth)
            if (!card)
                return false
            const y = card.mapToItem(screen.list, 0, 0).y
            return Math.abs(y - 0.04 * screen.list.height) < 2
        }, 5000)
        compare(qaTest.visits, [])
        save(screen, "reopened", false)

        mouseDrag(screen.list, 640, 700, 0, -300)
        mouseDrag(screen.list, 640, 700, 0, -300)
        tryVerify(() => !screen.list.moving, 5000)
        tryVerify(() => qaTest.visits.length === 1, 2000)
        const key = qaTest.visits[0]
        verify(key.startsWith("q:"))
        verify(Number(key.slice(2)) > fortieth)
        wait(600)
        compare(qaTest.visits.length, 1)
    }

    function test_openedAtItsFirstQuestionStaysAtTheTop() {
        const set = firstSet()
        const probe = make(listComponent, false, { questionSet: set })
        tryVerify(() => probe.listState.items.length === set.count, 10000)
        const first = probe.listState.items[0].id
        probe.destroy()
        const screen = make(listComponent, false, { questionSet: set, questionId: first })
        tryVerify(() => screen.keys.count > 0, 5000)
        wait(300)
        verify(screen.list.atYBeginning)
    }

    // A card of a set saves its question and removes it again; on a card that reveals by a
    // tap, the button's tap leaves the answer hidden.
    function test_savingAQuestion_data() {
        return [{ tag: "light" }]
    }
    function test_savingAQuestion() {
        const set = firstSet()
        const screen = make(listComponent, false, { questionSet: set })
        tryVerify(() => screen.listState.items.length === set.count, 10000)
        tryVerify(() => screen.keys.count > 0)
        const item = screen.listState.items[0]
        const card = screen.keys.viewOf(item.id)
        const place = QaRules.itemPlace(set, item)
        compare(place.tool, "qa")
        compare(place.key, "q:" + item.id)
        verify(!StudyPlaceMarks.isSaved(place))
        const button = findNamed(card, "qaSave")
        verify(button)
        tap(button)
        tryVerify(() => StudyPlaceMarks.isSaved(place), 2000)
        verify(button.saved)
        verify(!card.questionState.answerShown)
        tap(button)
        tryVerify(() => !StudyPlaceMarks.isSaved(place), 2000)

        const revealing = createTemporaryObject(cardComponent, testCase, {
            width: 600, questionSet: set,
            item: { id: 900001, question: "عيّنة: سؤال يظهر جوابه بلمسة؟", answer: "عيّنة: الجواب.", options: [] }
        })
        tryVerify(() => revealing.height > 0)
        const save = findNamed(revealing, "qaSave")
        verify(save)
        tap(save)
        const saved = QaRules.itemPlace(set, revealing.item)
        tryVerify(() => StudyPlaceMarks.isSaved(saved), 2000)
        verify(!revealing.questionState.answerShown)
        verify(findNamed(revealing, "qaHint"))
        save.tap()
        tryVerify(() => !StudyPlaceMarks.isSaved(saved), 2000)
        compare(QaRules.itemPlace({}, item).tool, undefined)
    }

    // The sets screen's banner goes on from the last question place once there is one, and its
    // tap hands that place to the questions' opener.
    function test_goingOnFromTheLastPlace_data() {
        return [{ tag: "light" }]
    }
    function test_goingOnFromTheLastPlace() {
        const set = firstSet()
        qaTest.forgetVisits()
        const before = make(setsComponent, false)
        tryVerify(() => before.setsState.sets.length > 0, 10000)
        verify(!findNamed(before, "studyResumeBanner"))
        before.destroy()

        const list = make(listComponent, false, { questionSet: set })
        tryVerify(() => list.listState.items.length === set.count, 10000)
        tryVerify(() => list.keys.count > 1)
        const second = list.listState.items[1]
        const card = list.keys.viewOf(second.id)
        tap(findNamed(card, "qaChoice-" + card.questionState.item.correct))
        compare(qaTest.visits, ["set:" + set.id, "q:" + second.id])
        list.destroy()

        const screen = make(setsComponent, false)
        tryVerify(() => findNamed(screen, "studyResumeBanner"), 5000)
        const banner = findNamed(screen, "studyResumeBanner")
        const last = StudyPlaceMarks.lastIn("qa")
        compare(last.place.key, "q:" + second.id)
        verify(banner.titleText.length > 0)
        compare(banner.titleText, last.title)
        save(screen, "sets_resume", false)
        tap(banner)
        compare(qaTest.opened, ["q:" + second.id])
    }
}
