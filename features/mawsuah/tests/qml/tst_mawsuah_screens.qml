import QtQuick
import QtTest
import Qirfa.Testing
import Qirfa.Theme
import Qirfa.Layout
import Qirfa.Mawsuah

// The encyclopedia's sections and topics screens over the sample collection: the head with
// its counts, the eighteen section cards, a search typed into the field (the match marked,
// the count line, the clear button), a card opening its topics and a tile its article.
TestCase {
    id: testCase
    name: "MawsuahScreens"
    when: windowShown
    visible: true
    width: 1100
    height: 860

    Component {
        id: sectionsComponent
        ContentLane {
            property alias screen: sections
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            MawsuahSectionsScreen {
                id: sections
                anchors.fill: parent
            }
        }
    }
    Component {
        id: topicsComponent
        ContentLane {
            property alias screen: topics
            property alias sectionIndex: topics.sectionIndex
            property alias collection: topics.collection
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            MawsuahTopicsScreen {
                id: topics
                anchors.fill: parent
            }
        }
    }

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
        if (item.contentItem && item.contentItem !== item)
            return findNamed(item.contentItem, name)
        return null
    }
    function save(item, name) {
        TestFrames.render(item)
        grabImage(item).save(testOutputDir + "/" + name + ".png")
    }
    function sectionsScreen(dark) {
        mawsuahTest.prepare(dark === true)
        const lane = createTemporaryObject(sectionsComponent, testCase, { width: testCase.width, height: testCase.height })
        verify(lane)
        tryCompare(lane.screen.sectionsState, "bodyKind", "sections", 20000)
        return lane.screen
    }
    function typeInto(screen, text) {
        const input = screen.searchField.input
        mouseClick(input)
        tryVerify(() => input.activeFocus, 3000)
        TestTyping.type(input, text)
    }

    function test_theSampleHeadAndItsEighteenSections() {
        const screen = sectionsScreen()
        const state = screen.sectionsState
        verify(state.title.indexOf("عيّنة تجريبية") >= 0, state.title)
        verify(state.subtitle.startsWith("١٨ بابًا · ١١٤ موضوعًا · "), state.subtitle)
        verify(state.subtitle.indexOf("quran-json") > 0)
        compare(findNamed(screen, "mawsuah-title").text, state.title)
        const list = findNamed(screen, "mawsuah-sections")
        compare(list.count, 18)
        const first = findNamed(screen, "mawsuah-section-0")
        verify(first)
        compare(first.section.idText, "١")
        compare(first.section.countText, "٧ موضوعات")
        compare(state.sections[17].countText, "٦ موضوعات")
        save(screen, "mawsuah_sections")
    }

    function test_darkSections() {
        const screen = sectionsScreen(true)
        save(screen, "mawsuah_sections_dark")
    }

    function test_typingSearchesTheTopicTitles() {
        const screen = sectionsScreen()
        typeInto(screen, "بقر")
        tryCompare(screen.sectionsState, "bodyKind", "results", 3000)
        const results = findNamed(screen, "mawsuah-results")
        tryCompare(results, "count", 1, 3000)
        compare(screen.sectionsState.resultCountText, "١ نتيجة")
        const tile = findNamed(screen, "mawsuah-result-0")
        verify(tile)
        compare(tile.topic.title, "سورة البقرة")
        compare(tile.topic.matchStart, 7)
        compare(tile.topic.matchEnd, 10)
        verify(tile.topic.subtitle.indexOf(" · ") > 0)
        save(screen, "mawsuah_search")
        mouseClick(tile)
        tryCompare(mawsuahTest, "opened", ["MawsuahArticleScreen.qml"], 3000)
        compare(mawsuahTest.lastProperties.topic, 2)
        compare(mawsuahTest.lastProperties.title, "سورة البقرة")
        compare(mawsuahTest.lastProperties.headingIndex, 0)
        mouseClick(findNamed(screen, "mawsuah-clear"))
        tryCompare(screen.sectionsState, "bodyKind", "sections", 3000)
        compare(screen.searchField.text, "")
    }

    function test_oneLetterAndNothingFound_data() {
        return [
            { tag: "one letter", text: "ب", kind: "sections" },
            { tag: "nothing found", text: "زخزخ", kind: "none" },
        ]
    }
    function test_oneLetterAndNothingFound(data) {
        const screen = sectionsScreen(true)
        typeInto(screen, data.text)
        tryCompare(screen.sectionsState, "bodyKind", data.kind, 3000)
        if (data.kind === "none") {
            verify(findNamed(screen, "mawsuah-no-results").visible)
            compare(findNamed(screen, "mawsuah-no-results").message, "لا توجد نتائج")
            save(screen, "mawsuah_search_none_dark")
        }
    }

    function test_aCardOpensItsTopicsAndATileItsArticle() {
        const screen = sectionsScreen()
        mouseClick(findNamed(screen, "mawsuah-section-1"))
        tryCompare(mawsuahTest, "opened", ["MawsuahTopicsScreen.qml"], 3000)
        const pushed = mawsuahTest.lastProperties
        compare(pushed.sectionIndex, 1)
        const lane = createTemporaryObject(topicsComponent, testCase, {
            width: testCase.width, height: testCase.height, sectionIndex: pushed.sectionIndex, collection: pushed.collection })
        const topics = lane.screen
        tryVerify(() => topics.topicsState.ready, 5000)
        compare(topics.topicsState.title, screen.sectionsState.sections[1].title)
        compare(topics.topicsState.subtitle, "التفسير الموضوعي · ٧ موضوعات")
        const list = findNamed(topics, "mawsuah-topics")
        compare(list.count, 7)
        const tile = findNamed(topics, "mawsuah-topic-0")
        compare(tile.topic.title, "سورة " + tile.topic.title.substring(5))
        compare(tile.topic.idText, "٨")
        verify(tile.topic.subtitle.length > 0)
        save(topics, "mawsuah_topics")
        mouseClick(tile)
        tryCompare(mawsuahTest, "opened", ["MawsuahTopicsScreen.qml", "MawsuahArticleScreen.qml"], 3000)
        compare(mawsuahTest.lastProperties.topic, 8)
        compare(mawsuahTest.lastProperties.section, topics.topicsState.title)
    }

    function test_darkTopics() {
        mawsuahTest.prepare(true)
        const lane = createTemporaryObject(topicsComponent, testCase, { width: 600, height: 860, sectionIndex: 0 })
        tryVerify(() => lane.screen.topicsState.ready, 5000)
        save(lane.screen, "mawsuah_topics_600_dark")
    }
}
