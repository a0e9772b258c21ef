import QtQuick
import QtQuick.Controls
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio

// The play queue sheet and the playlists over a scripted engine and a store in memory, light
// and dark: the sheet empty, with one item and with 31 upcoming, its modes and saving; the
// playlists screen empty and full; a playlist, also deleted from elsewhere; the add sheet
// with the item in two of five playlists; the name dialog cancelled and saved empty.
TestCase {
    id: testCase
    name: "QuranPlaylists"
    when: windowShown
    visible: true
    width: 520
    height: 860

    // The first page stands for the screen the playlists are pushed over.
    StackView {
        id: stack
        anchors.fill: parent
        initialItem: Item {}
    }
    Component {
        id: playlistsScreenComponent
        QuranPlaylistsScreen {}
    }

    function setTheme(dark) {
        AppColors.chrome = MushafThemeCatalog.chromeOf(MushafThemeCatalog.paletteById(dark ? "default_dark" : "default_light"))
    }
    function shoot(name) {
        for (const dark of [false, true]) {
            setTheme(dark)
            wait(350)
            grabImage(testCase).save(testOutputDir + "/" + name + (dark ? "_dark" : "_light") + ".png")
        }
        setTheme(false)
    }
    function closeRoutes() {
        while (KitWindow.topRoute()) {
            const r = KitWindow.topRoute()
            KitWindow.removeRoute(r)
            r.destroy()
        }
    }
    function init() {
        PlaylistSheets.fallbackStack = stack
        playlistHooks.useEngine()
        playlistHooks.clearPlaylists()
    }
    function cleanup() {
        closeRoutes()
        stack.pop(null, StackView.Immediate)
        playlistHooks.stopQueue()
        setTheme(false)
        wait(20)
    }
    function openQueueSheet() {
        PlaylistSheets.showQuranQueueSheet(testCase)
        tryVerify(() => KitWindow.topRoute() !== null)
        const route = KitWindow.topRoute()
        let body = null
        tryVerify(() => (body = findChild(route.contentItem, "queueSheetBody")) !== null)
        tryCompare(route, "progress", 1)
        return body
    }
    function child(body, name) {
        const found = findChild(body, name)
        verify(found, name)
        return found
    }

    function test_emptySheet() {
        const body = openQueueSheet()
        verify(child(body, "queueEmpty").visible)
        verify(!child(body, "queueNowPlaying").parent.visible)
        verify(child(body, "queuePlaylistsLink").visible)
        shoot("queue_sheet_empty")
    }

    function test_withoutAnEngine() {
        playlistHooks.noEngine()
        const body = openQueueSheet()
        verify(!body.model.present)
        verify(!child(body, "queuePlaylistsLink").visible)
    }

    function test_oneItem_data() {
        return [
            { tag: "repeat off", mode: 0, note: "تنتهي التلاوة عند نهاية هذه السورة" },
            { tag: "repeat all", mode: 1, note: "تعود القائمة إلى أولها" },
            { tag: "repeat one", mode: 2, note: "تنتهي التلاوة عند نهاية هذه السورة" }
        ]
    }
    function test_oneItem(data) {
        playlistHooks.playQueue(1, 0)
        const body = openQueueSheet()
        tryVerify(() => body.model.hasCurrent)
        for (let i = 0; i < data.mode; ++i)
            mouseClick(child(body, "queueRepeat"))
        tryCompare(child(body, "queueEndNote"), "text", data.note)
        compare(child(body, "queueHeadingCount").text, "لا شيء بعدها")
        compare(child(body, "queueSaveCount").text, "1 سورة")
        verify(!child(body, "queueList").visible)
        if (data.mode === 0)
            shoot("queue_sheet_one_item")
    }

    function test_thirtyOneUpcoming() {
        playlistHooks.playQueue(32, 0)
        const body = openQueueSheet()
        tryCompare(child(child(body, "queueNowPlaying"), "queuePosition"), "text", "\u20661 / 32\u2069")
        compare(child(body, "queueHeadingCount").text, "31 في الانتظار")
        compare(child(body, "queueRemainder").text, "و1 بعدها")
        verify(findChild(body, "queueRow29"))
        verify(!findChild(body, "queueRow30"))
        shoot("queue_sheet_31_upcoming")

        // The modes change the snapshot; a row plays the whole list from its queue index.
        mouseClick(child(body, "queueShuffle"))
        tryVerify(() => body.model.shuffle)
        mouseClick(child(body, "queueRepeat"))
        tryCompare(body.model, "repeatMode", "all")
        mouseClick(child(body, "queueRow2"))
        tryCompare(playlistHooks, "currentIndex", 3)
        compare(playlistHooks.queueLength(), 32)
    }

    function nameDialog() {
        let dialog = null
        tryVerify(() => (dialog = KitWindow.topRoute()) && findChild(dialog.contentItem, "playlistNameField") !== null)
        tryCompare(dialog, "progress", 1)
        return dialog
    }

    function test_savesTheQueue() {
        playlistHooks.playQueue(3, 1)
        const body = openQueueSheet()
        tryVerify(() => body.model.hasCurrent)

        // Cancelled: nothing saved.
        mouseClick(child(body, "queueSave"))
        let dialog = nameDialog()
        // The name is written from the right, placeholder and text alike.
        const field = findChild(dialog.contentItem, "playlistNameField")
        compare(field.effectiveHorizontalAlignment, TextInput.AlignRight)
        field.text = "قائمتي"
        compare(field.effectiveHorizontalAlignment, TextInput.AlignRight)
        verify(field.positionToRectangle(field.length).x < field.positionToRectangle(0).x, "the text runs from the right edge")
        verify(field.positionToRectangle(0).x > field.width / 2)
        field.text = ""
        mouseClick(findChild(dialog.contentItem, "playlistNameCancel"))
        tryVerify(() => KitWindow.topRoute() !== dialog)
        // The closing dialog is modal until it has gone.
        wait(400)
        compare(playlistHooks.playlistCount(), 0)

        // Saved with an empty field: the default name.
        mouseClick(child(body, "queueSave"))
        dialog = nameDialog()
        const before = playlistHooks.revision
        mouseClick(findChild(dialog.contentItem, "playlistNameSave"))
        tryCompare(playlistHooks, "revision", before + 1, 2000)
        compare(playlistHooks.playlistCount(), 1)
        compare(playlistHooks.playlistName(0), "قائمة")
        compare(playlistHooks.playlistLength(0), 3)
        tryVerify(() => AppToast.current !== null && AppToast.current.message === "حُفظت القائمة")
    }

    function test_linkOpensThePlaylists() {
        const body = openQueueSheet()
        mouseClick(child(body, "queuePlaylistsLink"))
        tryCompare(stack, "depth", 2)
        tryVerify(() => stack.currentItem && stack.currentItem.objectName === "quranPlaylistsScreen")
        tryVerify(() => KitWindow.topRoute() === null)
    }

    function test_playlistsScreen() {
        stack.push(playlistsScreenComponent)
        const screen = stack.currentItem
        tryCompare(stack, "busy", false)
        tryVerify(() => screen.model.loaded)
        verify(findChild(screen, "playlistsEmptyShelf").visible)
        shoot("playlists_empty")

        playlistHooks.seedPlaylists()
        tryVerify(() => screen.model.playlists.length === 5)
        verify(!findChild(screen, "playlistsEmptyShelf").visible)
        compare(findChild(screen, "playlistCard1").entry.subtitle, "3 سور · 2 قراء")
        compare(findChild(screen, "playlistCard4").entry.canPlay, false)
        shoot("playlists_full")

        // A new playlist goes first.
        mouseClick(findChild(screen, "newPlaylist"))
        const dialog = nameDialog()
        const field = findChild(dialog.contentItem, "playlistNameField")
        // The field takes the focus when the popup reports it opened, which may come after the
        // entrance's progress has reached 1: a Return before then reaches nothing.
        tryVerify(() => field.activeFocus)
        field.text = "   "
        keyClick(Qt.Key_Return)
        tryVerify(() => screen.model.playlists.length === 6)
        compare(screen.model.playlists[0].name, "قائمة")
    }

    function openedPlaylist(id) {
        PlaylistSheets.openPlaylist(testCase, id)
        tryVerify(() => stack.currentItem && stack.currentItem.objectName === "quranPlaylistScreen")
        tryCompare(stack, "busy", false)
        return stack.currentItem
    }

    function test_onePlaylist() {
        playlistHooks.seedPlaylists()
        const id = playlistHooks.playlistId(1)
        const screen = openedPlaylist(id)
        compare(screen.playlistId, id)
        verify(findChild(screen, "playlistItem2"))
        shoot("playlist_one")

        // A row plays from its index; its remove button removes the entry.
        mouseClick(findChild(screen, "playlistItem1"))
        tryCompare(playlistHooks, "currentIndex", 1)
        mouseClick(findChild(findChild(screen, "playlistItem0"), "playlistItemRemove"))
        tryVerify(() => screen.model.rows.length === 2)

        // Deleted elsewhere.
        playlistHooks.deletePlaylist(id)
        tryVerify(() => findChild(screen, "playlistGone").visible)
        shoot("playlist_gone")
    }

    function test_emptyPlaylistDoesNotPlay() {
        playlistHooks.seedPlaylists()
        const id = playlistHooks.playlistId(4)
        const screen = openedPlaylist(id)
        verify(findChild(screen, "playlistNoItems").visible)
        mouseClick(findChild(screen, "playlistPlayAll"))
        wait(50)
        compare(playlistHooks.currentIndex, -1)
    }

    function test_deleteAfterConfirmation() {
        playlistHooks.seedPlaylists()
        const id = playlistHooks.playlistId(0)
        mouseClick(findChild(openedPlaylist(id), "playlistDelete"))
        let alert = null
        tryVerify(() => (alert = KitWindow.topRoute()) !== null)
        tryCompare(alert, "progress", 1)
        const before = playlistHooks.revision
        mouseClick(findChild(alert.contentItem, "alertAction1"))
        tryCompare(playlistHooks, "revision", before + 1, 2000)
        compare(playlistHooks.playlistCount(), 4)
        tryCompare(stack, "depth", 1)
    }

    function test_addSheetMarksTwoOfFive() {
        playlistHooks.seedPlaylists()
        PlaylistSheets.showAddToPlaylistSheet(testCase, playlistHooks.voice(), 2)
        let route = null
        tryVerify(() => (route = KitWindow.topRoute()) !== null)
        let body = null
        tryVerify(() => (body = findChild(route.contentItem, "addToPlaylistBody")) !== null)
        tryCompare(route, "progress", 1)
        const picked = body.model.rows.filter(r => r.picked).length
        compare(body.model.rows.length, 5)
        compare(picked, 2)
        shoot("add_sheet_two_of_five")

        mouseClick(findChild(body, "pickRow0"))
        tryVerify(() => AppToast.current !== null && AppToast.current.message.startsWith("أُزيلت من "))
        tryVerify(() => body.model.rows.filter(r => r.picked).length === 1)
    }
}
