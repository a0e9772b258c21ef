import QtQuick
import QtTest
import Qirfa.Testing
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Layout
import Qirfa.Settings
import Qirfa.Mawsuah

// The article screen over the sample encyclopedia: al-Baqarah with its sample label first,
// the bar's buttons and the attribution at the end; the contents sheet (one heading per
// printed page) re-anchoring the text at the fifth heading with the blocks above it reached
// by scrolling up; the footnote, citation and text-size sheets; a topic that is not there.
TestCase {
    id: testCase
    name: "MawsuahArticle"
    when: windowShown
    visible: true
    width: 1000
    height: 800

    Component {
        id: articleComponent
        ContentLane {
            property alias screen: article
            property alias topic: article.topic
            property alias title: article.title
            property alias section: article.section
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            MawsuahArticleScreen {
                id: article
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
    function openArticle(topic, title, dark) {
        mawsuahTest.prepare(dark === true)
        const lane = createTemporaryObject(articleComponent, testCase,
                                           { width: testCase.width, height: testCase.height,
                                             topic: topic, title: title, section: "البقرة" })
        verify(lane)
        tryVerify(() => !lane.screen.articleState.loading, 20000)
        return lane.screen
    }
    // The content of the sheet open over the screen, once it has come up.
    function openedSheet(name) {
        tryVerify(() => findNamed(KitWindow.topRoute(), name) !== null, 3000)
        const route = KitWindow.topRoute()
        tryCompare(route, "progress", 1)
        return findNamed(route, name)
    }
    // A closing sheet leaves the route list at once but keeps its barrier over the window
    // (taking every press) until its exit has run.
    function waitGone(route) {
        tryVerify(() => KitWindow.topRoute() !== route, 3000)
        tryVerify(() => !route || !route.visible, 3000)
    }
    function closeSheets() {
        while (KitWindow.topRoute()) {
            const route = KitWindow.topRoute()
            route.dismiss()
            waitGone(route)
        }
    }
    // A tap on a sheet's row, and the sheet gone from over the screen.
    function chooseIn(sheet, name) {
        const route = KitWindow.topRoute()
        mouseClick(findNamed(sheet, name))
        waitGone(route)
    }
    function cleanup() {
        closeSheets()
    }
    // The first block whose bottom lies below the top of the text.
    function topBlock(list) {
        return list.indexAt(list.width / 2, list.contentY + 1)
    }

    function test_theSampleArticle_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_theSampleArticle(data) {
        const screen = openArticle(2, "سورة البقرة", data.dark)
        verify(screen.articleState.available)
        compare(findNamed(screen, "mawsuah-article-title").text, "سورة البقرة")
        compare(findNamed(screen, "mawsuah-article-section").text, "البقرة")
        verify(findNamed(screen, "mawsuah-article-contents").visible)
        verify(findNamed(screen, "mawsuah-article-text-size").visible)
        const list = screen.list
        verify(list)
        compare(topBlock(list), 0)
        tryVerify(() => findNamed(list, "mawsuah-article-block-0") !== null)
        // The sample says what it is before anything else.
        const first = findNamed(list, "mawsuah-article-block-0").content
        verify(first.spans.plainText.startsWith("عيّنة: "), first.spans.plainText)
        verify(screen.articleState.blocks.length > 100)
        save(screen, "mawsuah_article_" + data.tag)

        list.positionViewAtEnd()
        const attribution = findNamed(list, "mawsuah-article-attribution")
        tryVerify(() => attribution && attribution.visible && attribution.shown)
        compare(findNamed(attribution, "mawsuah-attribution-title").text, "التفسير الموضوعي (عيّنة تجريبية)")
        verify(findNamed(attribution, "mawsuah-attribution-license").text.indexOf("CC BY-SA") >= 0)
        wait(50)
        save(screen, "mawsuah_article_end_" + data.tag)
    }

    function test_theContentsReanchorTheText() {
        const screen = openArticle(2, "سورة البقرة", false)
        const headings = screen.articleState.contents
        verify(headings.length >= 5, "one heading per printed page")
        mouseClick(findNamed(screen, "mawsuah-article-contents"))
        const sheet = openedSheet("mawsuah-contents-sheet")
        compare(findNamed(sheet, "mawsuah-contents-4").modelData.number, "٥")
        save(testCase.Window.window.contentItem, "mawsuah_article_contents")
        chooseIn(sheet, "mawsuah-contents-4")

        // The fifth heading's block stands at the top of a new text.
        const anchor = screen.articleState.anchorBlock
        verify(anchor > 4)
        tryVerify(() => screen.list && topBlock(screen.list) === anchor)
        const list = screen.list
        // Nothing far above it is made until the reader scrolls there.
        compare(list.itemAtIndex(0), null)
        // Scrolling up brings the blocks before it, in order.
        for (let i = 0; i < 400 && !list.itemAtIndex(0); ++i) {
            list.contentY = Math.max(list.originY, list.contentY - 200)
            wait(10)
        }
        verify(list.itemAtIndex(0), "the article's first block")
        for (let b = 1; b < anchor; ++b) {
            const above = list.itemAtIndex(b - 1)
            const below = list.itemAtIndex(b)
            if (above && below)
                verify(above.y < below.y, "block " + b)
        }

        // The first entry: the article from its first block.
        mouseClick(findNamed(screen, "mawsuah-article-contents"))
        chooseIn(openedSheet("mawsuah-contents-sheet"), "mawsuah-contents-0")
        tryVerify(() => screen.list && screen.articleState.anchorBlock === 0 && topBlock(screen.list) === 0)
    }

    function test_aFootnoteAndItsCitation() {
        const screen = openArticle(1, "سورة الفاتحة", false)
        const block = findNamed(screen.list, "mawsuah-article-block-2")
        verify(block)
        // A marker without a note opens nothing.
        block.footnoteTapped(999)
        wait(100)
        compare(KitWindow.topRoute(), null)
        block.footnoteTapped(1)
        const sheet = openedSheet("mawsuah-footnote-sheet")
        compare(findNamed(sheet, "mawsuah-footnote-heading").text, "الحاشية ١")
        verify(findNamed(sheet, "mawsuah-footnote-text").spans.plainText.length > 0)
        save(testCase.Window.window.contentItem, "mawsuah_article_footnote")
    }

    function test_theCitationSheet_data() {
        return [{ tag: "in this mushaf", surah: 2, ayah: 255, found: true },
                { tag: "past the surah's end", surah: 2, ayah: 300, found: false }]
    }
    function test_theCitationSheet(data) {
        const screen = openArticle(2, "سورة البقرة", false)
        const block = findNamed(screen.list, "mawsuah-article-block-1")
        block.citationTapped({ surah: data.surah, ayah: data.ayah, label: "[البقرة: " + data.ayah + "]" })
        const sheet = openedSheet("mawsuah-citation-sheet")
        compare(findNamed(sheet, "mawsuah-citation-label").text, "[البقرة: " + data.ayah + "]")
        compare(findNamed(sheet, "mawsuah-citation-go").enabled, data.found)
        compare(findNamed(sheet, "mawsuah-citation-missing").visible, !data.found)
        save(testCase.Window.window.contentItem, "mawsuah_article_citation_" + (data.found ? "found" : "missing"))
    }

    function test_theTextSizeSheet() {
        StudyTextScale.set(1.0)
        const screen = openArticle(2, "سورة البقرة", false)
        mouseClick(findNamed(screen, "mawsuah-article-text-size"))
        const sheet = openedSheet("study-text-size-sheet")
        compare(findNamed(sheet, "study-text-scale").text, "١٠٠٪")
        mouseClick(findNamed(sheet, "study-text-grow"))
        tryCompare(screen.articleState, "fontScale", 1.08)
        compare(StudyTextScale.current, 1.08)
        compare(findNamed(sheet, "study-text-scale").text, "١٠٨٪")
        const paragraph = findNamed(screen.list, "mawsuah-article-block-2")
        compare(paragraph.fontSize, 1.08 * 19)
        save(testCase.Window.window.contentItem, "mawsuah_article_text_size")
        mouseClick(findNamed(sheet, "study-text-shrink"))
        tryCompare(StudyTextScale, "current", 1.0)
    }

    function test_aTopicThatIsNotThere() {
        const screen = openArticle(9999, "موضوع مفقود", false)
        verify(!screen.articleState.available)
        verify(findNamed(screen, "mawsuah-article-failed").visible)
        compare(findNamed(screen, "mawsuah-article-title").text, "موضوع مفقود")
        verify(!findNamed(screen, "mawsuah-article-contents").visible)
        save(screen, "mawsuah_article_missing")
    }
}
