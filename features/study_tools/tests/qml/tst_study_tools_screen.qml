import QtQuick
import QtTest
import Qirfa.Testing
import Qirfa.Theme
import Qirfa.Layout
import Qirfa.StudyTools

// The study tools hub over the sample mushaf: the five shelves in two columns at 1280 and one
// at 600, the tools' icons and badges, a row opening its tool, and the search typed in the
// field (results, a missing page, the hint for one letter, spaces keeping the shelves).
TestCase {
    id: testCase
    name: "StudyToolsScreen"
    when: windowShown
    visible: true
    width: 1280
    height: 860

    Component {
        id: screenComponent
        ContentLane {
            id: lane
            property alias screen: hubScreen
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            StudyToolsScreen {
                id: hubScreen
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
        if (item.contentItem && item.contentItem !== item) {
            const found = findNamed(item.contentItem, name)
            if (found)
                return found
        }
        return null
    }
    function countNamed(item, prefix) {
        if (!item)
            return 0
        let n = item.objectName && item.objectName.startsWith(prefix) && item.visible ? 1 : 0
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i)
            n += countNamed(kids[i], prefix)
        return n
    }
    function makeScreen(w, h, dark) {
        toolsTest.prepare(dark === true)
        const lane = createTemporaryObject(screenComponent, testCase, { width: w, height: h })
        verify(lane)
        return lane.screen
    }
    function settled(screen, key) {
        tryCompare(screen, "bodyKey", key, 20000)
        tryVerify(() => screen.currentBody && screen.currentBody.objectName === key
                        && screen.currentBody.progress === 1, 3000)
        tryCompare(screen, "bodyCount", 1, 3000)
        return screen.currentBody
    }
    function save(item, name) {
        TestFrames.render(item)
        grabImage(item).save(testOutputDir + "/" + name + ".png")
    }
    function typeText(screen, text) {
        mouseClick(screen.field)
        tryVerify(() => screen.field.activeFocus, 3000)
        TestTyping.type(screen.field, text)
    }
    function columnsOf(body) {
        const list = findNamed(body, "shelves-list")
        const columns = []
        const row = findNamed(list, "shelf-groups")
        for (let i = 0; i < row.children.length; ++i)
            if (row.children[i].objectName === "shelf-column")
                columns.push(row.children[i])
        return columns
    }

    function test_wideShelvesHaveTwoColumns() {
        const screen = makeScreen(1280, 860)
        const body = settled(screen, "tools-shelves")
        const columns = columnsOf(body)
        compare(columns.length, 2)
        // The first column (groups 1, 3, 5) at the reading start, the right.
        verify(columns[0].x > columns[1].x)
        verify(findNamed(columns[0], "shelf-group-0") && findNamed(columns[0], "shelf-group-2")
               && findNamed(columns[0], "shelf-group-4"))
        verify(findNamed(columns[1], "shelf-group-1") && findNamed(columns[1], "shelf-group-3"))
        compare(countNamed(body, "tool-row-"), 20)
        save(screen, "tools_hub_1280")
    }

    function test_narrowShelvesHaveOneColumn() {
        const screen = makeScreen(600, 900)
        const body = settled(screen, "tools-shelves")
        const columns = columnsOf(body)
        compare(columns.length, 1)
        for (let i = 0; i < 5; ++i)
            verify(findNamed(columns[0], "shelf-group-" + i))
        save(screen, "tools_hub_600")
    }

    function test_darkShelves() {
        const screen = makeScreen(1280, 860, true)
        settled(screen, "tools-shelves")
        save(screen, "tools_hub_1280_dark")
        const narrow = makeScreen(600, 900, true)
        settled(narrow, "tools-shelves")
        save(narrow, "tools_hub_600_dark")
    }

    function test_threeToolsShowTheirFontIcon_data() {
        return [
            { tag: "balagha", font: true }, { tag: "topics", font: true }, { tag: "roots", font: true },
            { tag: "tafsir", font: false }, { tag: "qa", font: false }, { tag: "exam", font: false },
        ]
    }
    function test_threeToolsShowTheirFontIcon(data) {
        const screen = makeScreen(1280, 860)
        const body = settled(screen, "tools-shelves")
        const row = findNamed(body, "tool-row-" + data.tag)
        verify(row)
        compare(findNamed(row, "tool-font-icon").visible, data.font)
    }

    function test_aRowIsOneButtonAndOpensItsTool_data() {
        return [
            { tag: "roots", opened: "CorpusRootsScreen" },
            { tag: "mawsuah", opened: "MawsuahSectionsScreen" },
            { tag: "awqafBooks", opened: "AwqafBooksScreen" },
            { tag: "qa", opened: "QaSetsScreen" },
            { tag: "tafsirLibrary", opened: "LibraryPacksScreen tafsir" },
            { tag: "exam", opened: "exam" },
        ]
    }
    function test_aRowIsOneButtonAndOpensItsTool(data) {
        const screen = makeScreen(1280, 860)
        const body = settled(screen, "tools-shelves")
        const row = findNamed(body, "tool-row-" + data.tag)
        compare(row.Accessible.role, Accessible.Button)
        verify(row.semanticsLabel.indexOf("، ") > 0)
        mouseClick(row)
        tryCompare(toolsTest, "opened", [data.opened], 3000)
    }

    function test_badgesGoOnceOpened() {
        const screen = makeScreen(1280, 860)
        const body = settled(screen, "tools-shelves")
        const badged = ["roots", "names", "nahw", "qa", "tafsirLibrary", "translations", "awqafBooks"]
        // Another run of this test file may have opened some already: those stay without.
        for (const name of ["tafsir", "exam", "mawsuah", "balagha"])
            verify(!findNamed(body, "new-tag-" + name).showing, name)
        for (const name of badged)
            tryCompare(findNamed(body, "new-tag-" + name), "showing", toolsTest.isNew("study." + name), 3000)
        mouseClick(findNamed(body, "tool-row-names"))
        tryCompare(findNamed(body, "new-tag-names"), "showing", false, 3000)
        verify(!toolsTest.isNew("study.names"))
    }

    function test_typingSearchesWithToolsFirst() {
        const screen = makeScreen(1280, 860)
        settled(screen, "tools-shelves")
        typeText(screen, "٥٠")
        const body = settled(screen, "tools-results-٥٠")
        verify(findNamed(body, "searchResultsView"))
        tryVerify(() => countNamed(body, "row-entry-") > 0, 3000)
        save(screen, "tools_hub_results")
        mouseClick(findNamed(screen, "clear-search"))
        settled(screen, "tools-shelves")
    }

    function test_aMissingPageTellsThePageCount() {
        const screen = makeScreen(600, 900)
        typeText(screen, "900")
        const body = settled(screen, "tools-none-900")
        compare(screen.hubState.noResultsTitle, "لا توجد صفحة بهذا الرقم")
        verify(screen.hubState.noResultsMessage.indexOf("602") > 0 || screen.hubState.noResultsMessage.indexOf("٦٠٢") > 0)
        save(screen, "tools_hub_missing_page")
    }

    function test_oneLetterAsksForMore() {
        const screen = makeScreen(600, 900)
        typeText(screen, "ب")
        const body = settled(screen, "tools-short-ب")
        save(screen, "tools_hub_short")
    }

    function test_spacesKeepTheShelves() {
        const screen = makeScreen(600, 900)
        settled(screen, "tools-shelves")
        typeText(screen, "   ")
        wait(400)
        compare(screen.bodyKey, "tools-shelves")
        verify(!screen.hubState.searching)
    }
}
