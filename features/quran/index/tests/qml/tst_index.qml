import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Quran.Index

// The index screen over the test mushaf: the anchor row first under the header in the list
// and in the grid, filtering with either digits, the empty state, the tab switch and the jump;
// every tab in light and dark, the grid and the compact header are saved beside the binary.
TestCase {
    id: testCase
    name: "QuranIndex"
    when: windowShown
    visible: true
    width: 1200
    height: 900

    Component {
        id: screenComponent
        // Inside a mirrored root, as in the application.
        Item {
            property alias screen: inner
            property int tab: 0
            property real w: 700
            property real h: 900
            property var opened: null
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            width: w
            height: h
            SurahListScreen {
                id: inner
                initialFahrasTab: parent.tab
                width: parent.w
                height: parent.h
                windowWidth: parent.w
                windowHeight: parent.h
                openCallback: parent.opened
            }
        }
    }

    function save(item, name) {
        const image = grabImage(item)
        image.save(testOutputDir + "/" + name + ".png")
    }

    function openAt(page, tab, w, h, opened) {
        indexController.navigateToPage(page)
        tryCompare(indexController, "currentPage", page)
        tryVerify(() => indexController.surahs.length === 114)
        const holder = createTemporaryObject(screenComponent, testCase,
                                             { tab: tab, w: w, h: h, opened: opened || null })
        verify(holder)
        const screen = holder.screen
        compare(screen.screenState.selectedTab, tab)
        tryVerify(() => screen.view !== null && screen.screenState.rowCount > 0)
        TestFrames.render(screen)
        return screen
    }

    function topIndex(screen) {
        const v = screen.view
        return v.indexAt(v.width * 0.75, v.contentY + 6)
    }

    function findByName(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findByName(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function test_listOpensAtTheAnchor_data() {
        return [
            { tag: "surah list", tab: 0, anchor: 49 },
            { tag: "juz, loaded after the start", tab: 2, anchor: 6 },
            { tag: "hizb", tab: 3, anchor: 12 },
            { tag: "thumn", tab: 4, anchor: 98 }
        ]
    }
    function test_listOpensAtTheAnchor(data) {
        const screen = openAt(50, data.tab, 1200, 550)
        verify(!screen.grid)
        compare(screen.screenState.anchorIndex, data.anchor)
        tryVerify(() => topIndex(screen) === data.anchor)
        // The rows before it lie above, reached by scrolling up.
        const v = screen.view
        v.contentY = v.contentY - 300
        TestFrames.render(screen)
        verify(topIndex(screen) < data.anchor)
    }

    function test_gridOpensWithTheAnchorsRow() {
        const screen = openAt(50, 0, 700, 900)
        verify(screen.grid)
        compare(screen.view.columns, 2)
        tryVerify(() => topIndex(screen) === 48)
        const cell = screen.view.itemAtIndex(49)
        verify(cell)
        compare(cell.y, screen.view.itemAtIndex(48).y)
        save(screen, "index_grid_light")
    }

    function test_filtersWithEitherDigits() {
        const screen = openAt(50, 3, 1200, 550)
        const input = findByName(screen, "fahrasSearchInput")
        verify(input)
        input.text = "٣"
        const eastern = screen.screenState.rowCount
        verify(eastern > 0)
        compare(screen.screenState.anchorIndex, 0)
        input.text = "3"
        compare(screen.screenState.rowCount, eastern)
        input.text = "لا شيء هنا"
        compare(screen.screenState.rowCount, 0)
        compare(screen.screenState.emptyText, "لا توجد نتائج مطابقة")
        TestFrames.render(screen)
        save(screen, "index_no_match")
    }

    // Typing while at or below the anchor leaves the list where it stands (as far below the
    // new anchor row as it was below the old one); typing while scrolled into the rows above
    // the anchor brings the list back to the anchor.
    function test_typingKeepsTheListBelowTheAnchor() {
        const screen = openAt(50, 4, 1200, 550)
        tryVerify(() => topIndex(screen) === 98)
        const v = screen.view
        // The list measures its rows as it draws them, and its estimate of the rows above the
        // anchor moves meanwhile: scroll once that has settled.
        tryVerify(() => { const origin = v.originY; TestFrames.render(screen); wait(300); return v.originY === origin }, 10000)
        const input = findByName(screen, "fahrasSearchInput")
        verify(input)
        v.contentY = screen.anchorY + 400
        TestFrames.render(screen)
        // Every row has an alif: the rows stay, the anchor becomes the first row.
        input.text = "ا"
        compare(screen.screenState.rowCount, 120)
        compare(screen.screenState.anchorIndex, 0)
        wait(0)
        TestFrames.render(screen)
        compare(screen.view, v)
        verify(Math.abs(v.contentY - screen.anchorY - 400) < 1, "offset " + (v.contentY - screen.anchorY))
        verify(topIndex(screen) >= 3)
        const kept = topIndex(screen)
        input.text = "ال"
        wait(0)
        TestFrames.render(screen)
        compare(topIndex(screen), kept)

        // A tab switch clears the query and shows the anchor again.
        mouseClick(findByName(screen, "fahrasTab4"))
        compare(input.text, "")
        tryVerify(() => topIndex(screen) === 98)
        v.contentY = screen.anchorY - 300
        TestFrames.render(screen)
        verify(topIndex(screen) < 98)
        input.text = "ا"
        tryVerify(() => topIndex(screen) === 0)
        verify(Math.abs(v.contentY - screen.anchorY) < 1)
    }

    function test_tabSwitchAndJump() {
        let opened = 0
        const screen = openAt(50, 0, 1200, 550, () => { opened += 1 })
        const tab = findByName(screen, "fahrasTab4")
        verify(tab)
        mouseClick(tab)
        compare(screen.screenState.selectedTab, 4)
        tryVerify(() => topIndex(screen) === 98)
        const row = screen.view.itemAtIndex(98)
        verify(row)
        mouseClick(row)
        tryCompare(indexController, "currentPage", 50)
        tryVerify(() => opened === 1)
    }

    function test_screens_data() {
        const rows = []
        for (const dark of [false, true]) {
            for (let tab = 0; tab < 5; ++tab)
                rows.push({ tag: "tab" + tab + (dark ? "_dark" : "_light"), tab: tab, dark: dark, w: 1200, h: 800 })
        }
        rows.push({ tag: "compact_light", tab: 4, dark: false, w: 900, h: 500 })
        rows.push({ tag: "grid_dark", tab: 0, dark: true, w: 700, h: 900 })
        return rows
    }
    function test_screens(data) {
        IndexGallery.publishTheme(data.dark)
        const screen = openAt(50, data.tab, data.w, data.h)
        compare(screen.compact, data.w === 900 && data.h === 500)
        wait(50)
        TestFrames.render(screen)
        save(screen, "index_" + data.tag)
        IndexGallery.publishTheme(false)
    }
}
