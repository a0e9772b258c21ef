import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Menu

TestCase {
    id: testCase
    name: "ReaderMenu"
    when: windowShown
    visible: true
    width: 1000
    height: 820

    Component {
        id: galleryComponent
        ReaderMenuGallery { width: testCase.width; height: testCase.height }
    }

    function makeGallery(dark) {
        ReaderMenu.useGalleryPalette(dark === true)
        const gallery = createTemporaryObject(galleryComponent, testCase)
        verify(gallery)
        TestFrames.render(gallery)
        return gallery
    }
    function openMenu(gallery) {
        const promise = gallery.button.openPanel()
        tryVerify(() => KitWindow.topRoute() !== null)
        const route = KitWindow.topRoute()
        tryCompare(route, "progress", 1)
        return { promise: promise, route: route }
    }
    function findRow(route, id) {
        return findChild(route.frontLevel, "menu-row-" + id)
    }
    function tapRow(route, id) {
        const row = findRow(route, id)
        verify(row, "row " + id)
        // Scrolled into the card first: the card is at most 640 high.
        const scroller = route.scroller
        const y = row.mapToItem(scroller.contentItem, 0, 0).y
        if (y < scroller.contentY || y + row.height > scroller.contentY + scroller.height)
            scroller.contentY = Math.max(0, Math.min(y, scroller.contentHeight - scroller.height))
        TestFrames.render(route.card)
        mouseClick(row)
    }
    function closeRoute(route) {
        if (KitWindow.topRoute() === route) {
            route.dismiss()
            tryVerify(() => KitWindow.topRoute() === null)
        }
    }
    function save(name) {
        const image = grabImage(testCase)
        image.save(testOutputDir + "/" + name + ".png")
    }

    function cleanup() {
        while (KitWindow.topRoute() !== null) {
            KitWindow.topRoute().dismiss()
            wait(300)
        }
        menuTest.clear()
    }

    function test_panelAndContentSubmenuAreSaved_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_panelAndContentSubmenuAreSaved(data) {
        const gallery = makeGallery(data.dark)
        const opened = openMenu(gallery)
        const card = opened.route.card
        // Under the button, its right edge on the button's.
        const corner = gallery.button.mapToItem(null, 0, 0)
        fuzzyCompare(card.x + card.width, corner.x + gallery.button.width, 0.5)
        fuzzyCompare(card.y, corner.y + gallery.button.height + 8, 0.5)
        compare(card.width, 312)
        wait(100)
        save("reader_menu_" + data.tag)
        tapRow(opened.route, "content")
        tryCompare(opened.route.frontLevel, "opacity", 1)
        wait(250)
        compare(findChild(opened.route.frontLevel, "menu-back-title").text, "محتوى")
        save("reader_menu_content_" + data.tag)
        closeRoute(opened.route)
    }

    function test_submenuThenBackThenAudioReturnsAudio() {
        const gallery = makeGallery()
        const opened = openMenu(gallery)
        let result = "pending"
        opened.promise.then(id => result = id)
        tapRow(opened.route, "content")
        wait(250)
        verify(findRow(opened.route, "qiraat"))
        compare(result, "pending", "a submenu never completes the promise")
        opened.route.scroller.contentY = 0
        mouseClick(findChild(opened.route.frontLevel, "menu-back-row"))
        wait(250)
        tapRow(opened.route, "audio")
        tryCompare(gallery, "lastChosen", "audio")
        tryVerify(() => result === "audio")
    }

    function test_aboutChildrenComeBack() {
        const gallery = makeGallery()
        const opened = openMenu(gallery)
        tapRow(opened.route, "about")
        wait(250)
        tapRow(opened.route, "about_app")
        tryCompare(gallery, "lastChosen", "about_app")
    }

    function test_barrierAndEscapeCloseWithNothingChosen_data() {
        return [{ tag: "barrier" }, { tag: "escape" }]
    }
    function test_barrierAndEscapeCloseWithNothingChosen(data) {
        const gallery = makeGallery()
        const opened = openMenu(gallery)
        let result = "pending"
        opened.promise.then(id => result = id)
        if (data.tag === "barrier")
            mouseClick(testCase, 40, testCase.height - 40)
        else
            keyClick(Qt.Key_Escape)
        tryVerify(() => KitWindow.topRoute() === null)
        tryVerify(() => result !== "pending")
        compare(result, null)
        compare(gallery.lastChosen, "")
    }

    function test_overviewRowOnlyWhenAvailable() {
        const gallery = makeGallery()
        gallery.overviewAvailable = false
        let opened = openMenu(gallery)
        verify(!findRow(opened.route, "overview"))
        closeRoute(opened.route)
        gallery.overviewAvailable = true
        opened = openMenu(gallery)
        verify(findRow(opened.route, "overview"))
        closeRoute(opened.route)
    }

    function test_resultAfterTheButtonIsGoneIsIgnored() {
        const gallery = makeGallery()
        let calls = 0
        gallery.chosen.connect(() => ++calls)
        const opened = openMenu(gallery)
        gallery.button.destroy()
        wait(0)
        if (KitWindow.topRoute() !== null)
            opened.route.finish("search")
        wait(300)
        compare(calls, 0)
    }

    Component {
        id: actionsComponent
        ReaderMenuActions {}
    }
    Item { id: context }

    function test_dispatchPerformsTheCommand() {
        const calls = []
        const actions = createTemporaryObject(actionsComponent, testCase, {
            jumpToPage: page => calls.push("jump " + page),
            openAudioDownloads: () => calls.push("audio"),
            openSearch: () => calls.push("search"),
            reciteHere: () => calls.push("recite"),
            reloadBookmarks: () => calls.push("reload")
        })
        actions.run(context, "search")
        actions.run(context, "audio")
        actions.run(context, "tasmee")
        actions.run(context, "content")
        actions.run(context, "no_such_command")
        compare(calls, ["search", "audio", "recite"])
        actions.run(context, "bookmarks")
        actions.run(context, "irab")
        actions.run(context, "mawsuah")
        actions.run(context, "vocab")
        compare(menuTest.pushed(), ["BookmarksScreen.qml|jump reload", "FeatureBrowseScreen.qml|irab",
                                    "MawsuahSectionsScreen.qml|", "vocab opener|context"])
    }

    function test_examShowsTheToast() {
        const actions = createTemporaryObject(actionsComponent, testCase)
        actions.run(context, "exam")
        tryVerify(() => AppToast.current !== null)
        compare(AppToast.current.message, "التسميع غير متاح على هذا الجهاز")
        // Gone again before the next test's screenshots.
        tryVerify(() => AppToast.current === null, 5000)
    }
}
