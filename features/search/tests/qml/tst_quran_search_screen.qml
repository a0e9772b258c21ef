import QtQuick
import QtTest
import Qirfa.Testing
import Qirfa.Theme
import Qirfa.Search

// The search screen over the sample mushaf: the field focused on open, the bodies and their
// keys, typing and its results, the recent searches, Escape from the field and from the screen,
// a tapped ayah handing over to the reader, and the ayah text drawn as written.
TestCase {
    id: testCase
    name: "QuranSearchScreen"
    when: windowShown
    visible: true
    width: 500
    height: 900

    Component {
        id: screenComponent
        QuranSearchScreen { width: testCase.width; height: testCase.height }
    }
    Component {
        id: textComponent
        HighlightedSearchText {
            width: 420
            color: "black"
            highlightColor: "black"
            highlightBackground: "#ff0000"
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
        let inKids = false
        for (let i = 0; i < kids.length; ++i)
            inKids = inKids || kids[i] === item.contentItem
        if (item.contentItem && item.contentItem !== item && !inKids)
            n += countNamed(item.contentItem, prefix)
        return n
    }

    function makeScreen(options) {
        const o = options || {}
        searchTest.prepare(o.dark === true, o.history || [], o.routes || ["/", "/quran/search"])
        const screen = createTemporaryObject(screenComponent, testCase, { returnToReader: o.returnToReader === true })
        verify(screen)
        tryCompare(screen.searchState, "history", o.history || [], 3000)
        return screen
    }
    function typeText(text) {
        TestTyping.type(testCase, text)
    }
    function settled(screen, key) {
        tryCompare(screen, "bodyKey", key, 20000)
        tryVerify(() => screen.currentBody && screen.currentBody.objectName === key && screen.currentBody.opacity === 1, 3000)
        tryVerify(() => countNamed(screen, "search-") === 1, 3000)
        return screen.currentBody
    }
    function save(item, name) {
        TestFrames.render(item)
        grabImage(item).save(testOutputDir + "/" + name + ".png")
    }

    function test_theFieldHasTheFocusAndTheStartPanelShows() {
        const screen = makeScreen()
        tryVerify(() => screen.field.activeFocus, 3000)
        const body = settled(screen, "search-empty")
        verify(findNamed(body, "startPanel").visible)
        verify(findNamed(screen, "no-voice-search").visible)
        verify(!findNamed(screen, "clear-search").visible)
        save(screen, "search_start")
    }

    function test_recentSearchesRunAgain() {
        const screen = makeScreen({ history: ["موسى", "الرحمن"] })
        const body = settled(screen, "search-empty")
        verify(!findNamed(body, "startPanel").visible)
        const row = findNamed(body, "history-الرحمن")
        verify(row)
        save(screen, "search_history")
        mouseClick(row)
        compare(screen.field.text, "الرحمن")
        settled(screen, "search-results-الرحمن")
        // Not remembered again: still second.
        compare(screen.searchState.history, ["موسى", "الرحمن"])
    }

    function test_typingShowsTheSpinnerThenTheResults() {
        const screen = makeScreen()
        tryVerify(() => screen.field.activeFocus, 3000)
        typeText("ا")
        compare(screen.bodyKey, "search-loading")
        typeText("لرحمن")
        compare(screen.field.text, "الرحمن")
        verify(screen.searchState.loading)
        const body = settled(screen, "search-results-الرحمن")
        const list = findNamed(body, "searchResultsView")
        verify(list)
        tryVerify(() => findNamed(list, "showAllAyat") !== null, 3000)
        const results = screen.searchState.results
        let ayat = 0
        let showAll = -1
        for (let i = 0; i < results.count; ++i) {
            const kind = results.data(results.index(i, 0), 257)
            if (kind === "ayah")
                ++ayat
            if (kind === "showAll")
                showAll = i
        }
        compare(ayat, 8)
        verify(showAll > 0)
        verify(/^عرض \S+ آية أخرى$/.test(results.data(results.index(showAll, 0), 258)))
        verify(findNamed(screen, "clear-search").visible)
        // Typing alone is not remembered.
        compare(screen.searchState.history, [])
        save(screen, "search_results")

        keyClick(Qt.Key_Return)
        tryCompare(screen.searchState, "history", ["الرحمن"], 3000)
    }

    function test_showAllOpensTheAyat() {
        const screen = makeScreen()
        typeText("الرحمن")
        const body = settled(screen, "search-results-الرحمن")
        const list = findNamed(body, "searchResultsView")
        const results = screen.searchState.results
        let showAll = -1
        for (let i = 0; i < results.count; ++i)
            if (results.data(results.index(i, 0), 257) === "showAll")
                showAll = i
        verify(showAll > 0)
        const shownBefore = results.count
        list.positionViewAtIndex(showAll, ListView.Contain)
        tryVerify(() => findNamed(list, "showAllAyat") !== null && findNamed(list, "showAllAyat").visible, 3000)
        wait(0)
        mouseClick(findNamed(list, "showAllAyat"))
        tryVerify(() => results.showingAllAyat, 3000)
        verify(results.count > shownBefore)
        // No way back but a new query.
        for (let i = 0; i < results.count; ++i)
            verify(results.data(results.index(i, 0), 257) !== "showAll")
    }

    function test_clearingBringsBackTheStart() {
        const screen = makeScreen()
        typeText("الرحمن")
        settled(screen, "search-results-الرحمن")
        mouseClick(findNamed(screen, "clear-search"))
        compare(screen.field.text, "")
        compare(screen.bodyKey, "search-empty")
        verify(screen.field.activeFocus)
        settled(screen, "search-empty")
    }

    function test_oneLetterAsksForMore() {
        const screen = makeScreen()
        typeText("ر")
        settled(screen, "search-short-ر")
    }

    function test_noSuchPage_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_noSuchPage(data) {
        const screen = makeScreen({ dark: data.dark })
        typeText("صفحة 700")
        settled(screen, "search-no-results-صفحة 700")
        compare(screen.searchState.noResultsTitle, "لا توجد صفحة بهذا الرقم")
        verify(screen.searchState.noResultsMessage.indexOf("صفحة.") > 0)
        save(screen, "search_no_page_" + data.tag)
    }

    function test_escapeFromTheFieldLeaves() {
        const screen = makeScreen()
        tryVerify(() => screen.field.activeFocus, 3000)
        keyClick(Qt.Key_Escape)
        compare(searchTest.routes, ["/"])
    }

    function test_escapeAfterATapOutsideLeaves() {
        const screen = makeScreen()
        tryVerify(() => screen.field.activeFocus, 3000)
        mouseClick(screen, screen.width / 2, screen.height * 0.75)
        verify(!screen.field.activeFocus)
        verify(screen.activeFocus)
        verify(findNamed(screen, "screenFocus").activeFocus)
        keyClick(Qt.Key_Escape)
        compare(searchTest.routes, ["/"])
    }

    function test_theCloseButtonLeaves() {
        const screen = makeScreen()
        mouseClick(findNamed(screen, "closeSearch"))
        compare(searchTest.routes, ["/"])
    }

    function test_aTappedAyahReturnsToTheReader_data() {
        return [
            { tag: "from the reader", returnToReader: true, routes: ["/", "/quran/search"], after: ["/"] },
            { tag: "from elsewhere", returnToReader: false, routes: ["/onboarding", "/quran/search"],
              after: ["/onboarding", "/quran/mushaf"] },
        ]
    }
    function test_aTappedAyahReturnsToTheReader(data) {
        const screen = makeScreen({ returnToReader: data.returnToReader, routes: data.routes })
        typeText("الرحمن")
        const body = settled(screen, "search-results-الرحمن")
        const list = findNamed(body, "searchResultsView")
        let tile = null
        tryVerify(() => {
            for (let i = 0; i < 12 && !tile; ++i)
                tile = findNamed(list, "row-ayah-" + i)
            return tile !== null
        }, 3000)
        mouseClick(tile)
        tryCompare(searchTest, "routes", data.after, 3000)
        compare(searchTest.readerCalls.length, 1)
        verify(/^cursor \d+ of \d+ at \d+:\d+ for الرحمن$/.test(searchTest.readerCalls[0]))
        tryCompare(screen.searchState, "history", ["الرحمن"], 3000)
    }

    function test_ayahTextIsDrawnAsWritten() {
        const plain = createTemporaryObject(textComponent, testCase, { text: "<b>زيد</b> & عمرو" })
        verify(plain.lineCount >= 1)
        verify(plain.height > 0)
        compare(plain.shownRanges.length, 0)
        TestFrames.render(plain)
        const plainImage = grabImage(plain)

        const marked = createTemporaryObject(textComponent, testCase,
                                             { text: "<b>زيد</b> & عمرو", ranges: [[5, 6], [3, 5], [20, 40]] })
        compare(marked.shownRanges, [[3, 6]])
        TestFrames.render(marked)
        const markedImage = grabImage(marked)
        markedImage.save(testOutputDir + "/search_highlight.png")
        let red = 0
        let plainRed = 0
        for (let x = 0; x < marked.width; x += 2) {
            for (let y = 0; y < marked.height; y += 2) {
                const c = markedImage.pixel(x, y)
                if (c.r > 0.9 && c.g < 0.2 && c.b < 0.2)
                    ++red
                const p = plainImage.pixel(x, y)
                if (p.r > 0.9 && p.g < 0.2 && p.b < 0.2)
                    ++plainRed
            }
        }
        verify(red > 0, "the range is drawn highlighted")
        compare(plainRed, 0)
    }
}
