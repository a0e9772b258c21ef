import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// The saved pages screen over a store of the test's own: the header's count, the search from
// nine pages, a mouse drag toward the end edge and the Delete key removing a page with the
// reader told, a click opening the page. Pictures beside the test binary.
Item {
    id: root
    width: 1280
    height: 860

    property var jumped: []
    property int reloads: 0

    Component {
        id: screenComponent
        BookmarksScreen {
            anchors.fill: parent
            jumpToPage: page => root.jumped.push(page)
            reloadBookmarks: () => { root.reloads += 1 }
        }
    }

    TestCase {
        name: "SavedPages"
        when: windowShown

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

        function init() {
            root.jumped = []
            root.reloads = 0
        }
        function cleanup() {
            studyTest.dark(false)
        }

        function makeScreen(pages) {
            studyTest.setSavedPages(pages)
            const screen = createTemporaryObject(screenComponent, root)
            tryCompare(screen.state, "loading", false, 5000)
            return screen
        }

        function test_listsInPageOrderRemovesAndOpens() {
            const screen = makeScreen(["100", "12", "x", "7"])
            compare(screen.state.count, 3)
            compare(findByName(screen, "savedHeaderSubtitle").text, "3 صفحة محفوظة")
            compare(findByName(screen, "savedHeaderTitle").text, "المحفوظات")
            verify(!screen.state.showsSearch)
            let row = null
            tryVerify(() => (row = findByName(screen.list.contentItem, "pageRow12")) !== null)
            const first = findByName(screen.list.contentItem, "pageRow7")
            verify(first.y < row.y)
            grabImage(root).save(testOutputDir + "/saved_pages_light.png")

            // A drag from the start (right) edge toward the end shows the red wash, then removes.
            const face = findByName(row, "pageRowFace")
            const start = face.mapToItem(root, face.width - 20, face.height / 2)
            mousePress(root, start.x, start.y)
            for (let step = 1; step <= 10; ++step)
                mouseMove(root, start.x - step * face.width / 16, start.y)
            verify(face.x < 0)
            verify(findByName(row, "pageRowWash").visible)
            grabImage(root).save(testOutputDir + "/saved_pages_swipe.png")
            mouseRelease(root, start.x - 10 * face.width / 16, start.y)
            compare(screen.state.count, 2) // at once
            tryCompare(root, "reloads", 1, 5000)
            compare(studyTest.savedPages(), ["7", "100"])

            // The Delete key on the focused row.
            let last = null
            tryVerify(() => (last = findByName(screen.list.contentItem, "pageRow100")) !== null)
            last.forceActiveFocus()
            keyClick(Qt.Key_Delete)
            tryCompare(root, "reloads", 2, 5000)
            compare(studyTest.savedPages(), ["7"])

            // A click opens the page.
            const seven = findByName(screen.list.contentItem, "pageRow7")
            mouseClick(findByName(seven, "pageRowFace"))
            compare(root.jumped, [7])
        }

        function test_searchesFromNinePages() {
            const eight = makeScreen(["1", "2", "3", "4", "5", "6", "7", "8"])
            verify(!eight.state.showsSearch)
            verify(!findByName(eight, "pagesSearch").visible)
            eight.destroy()
            const screen = makeScreen(["1", "2", "3", "4", "5", "6", "7", "8", "50"])
            verify(screen.state.showsSearch)
            verify(findByName(screen, "pagesSearch").visible)
            screen.searchInput.text = "٥٠"
            compare(screen.state.rows.length, 1)
            compare(screen.state.rows[0].page, 50)
            screen.searchInput.text = "ن"
            compare(screen.state.body, "noResults")
            verify(findByName(screen, "pagesNoResults").visible)
            studyTest.dark(true)
            screen.searchInput.text = ""
            wait(200)
            grabImage(root).save(testOutputDir + "/saved_pages_dark.png")
        }

        function test_noPagesSaysSo() {
            const screen = makeScreen([])
            compare(screen.state.body, "empty")
            verify(findByName(screen, "pagesEmpty").visible)
            compare(findByName(screen, "pagesEmptyText").text, "لا توجد صفحات محفوظة بعد")
            compare(findByName(screen, "savedHeaderSubtitle").text, "0 صفحة محفوظة")
        }
    }
}
