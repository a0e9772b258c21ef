import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio

// The player views on the listening doubles, light and dark: the not-set-up card, the armed
// band, a download at 40 %, playing with ayah steps, the listener's turn, an error, the band
// opened, and the card at 320 px (its control row compact).
Rectangle {
    id: root
    width: 420
    height: 260
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Component {
        id: cardComponent
        BottomBarQuranPlayer {
            x: 20
            y: 20
            width: 380
            readerSurah: 2
            readerSurahName: "البقرة"
        }
    }
    Component {
        id: bandComponent
        BottomBarQuranPlayer {
            x: 10
            y: 40
            width: 400
            band: true
            readerSurah: 2
            readerSurahName: "البقرة"
        }
    }

    // A player the bar reads alike, whose flags and commands a test sets, counting the
    // commands the bar runs.
    Component {
        id: stubBarComponent
        ReaderPlayerBar {
            x: 10
            y: 40
            width: 400
            player: QtObject {
                property string title: "عيّنة"
                property string status: "محمود الحصري"
                property int titleSurah: 0
                property string playIcon: "play"
                property string artworkId: ""
                property string artworkName: ""
                property bool tafsirCaption: false
                property bool playing: false
                property bool busy: false
                property bool expandable: true
                property bool expanded: false
                property bool controlsEnabled: true
                property bool canStepAyahs: false
                property int repeatCount: 0
                property string repeatLabel: "تكرار الآية"
                property var liveSource: null
                property real positionMs: 0
                property real durationMs: -1
                property real progress: 0
                readonly property var allCommands: ({ play: true, seek: false, seekTo: false, previousAyah: false, nextAyah: false, previousItem: false, nextItem: false, queue: true, repeat: false, endListening: true, settings: true, setup: true })
                property var commands: allCommands
                property var calls: []
                function note(name) { calls = calls.concat([name]) }
                function dismiss() { note("dismiss") }
                function openQueue() { note("queue") }
                function openSetup() { note("setup") }
                function openSettings() { note("settings") }
                function playPause() { note("play") }
            }
        }
    }
    Component {
        id: layeredBandComponent
        GlassStackVisibility {
            width: 420
            height: 200
            property alias player: bandPlayer
            BottomBarQuranPlayer {
                id: bandPlayer
                x: 10
                y: 40
                width: 400
                band: true
                readerSurah: 2
                readerSurahName: "البقرة"
            }
        }
    }

    function find(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    TestCase {
        id: testCase
        name: "ReaderPlayer"
        when: windowShown

        function setTheme(dark) {
            AppColors.chrome = MushafThemeCatalog.chromeOf(MushafThemeCatalog.paletteById(dark ? "default_dark" : "default_light"))
        }
        function save(name) {
            for (const dark of [false, true]) {
                setTheme(dark)
                wait(300)
                const image = grabImage(root)
                image.save(testOutputDir + "/" + name + (dark ? "_dark" : "_light") + ".png")
            }
            setTheme(false)
        }

        function test_card_data() {
            return [
                { tag: "not_set_up", scene: "notSetUp", status: "مشغل التلاوة غير مهيأ", play: false },
                { tag: "downloading", scene: "downloading", status: "جاري التنزيل 40%", play: false },
                { tag: "playing", scene: "playing", status: "محمود الحصري · بث مباشر", play: true },
                { tag: "turn", scene: "turn", status: "دورك · 3 ث · بث مباشر", play: true },
                { tag: "error", scene: "error", status: "تعذر تشغيل التلاوة. تحقق من الاتصال.", play: true }
            ]
        }
        function test_card(data) {
            const player = createTemporaryObject(cardComponent, root)
            playerHooks.stage(player.state, data.scene)
            tryCompare(player.state, "status", data.status)
            const play = find(player, "play")
            verify(play)
            compare(play.enabled_ && play.live, data.play)
            // The inert 30-second cells are kept out of accessibility.
            if (find(player, "back30"))
                verify(find(player, "back30").inert)
            if (data.scene === "playing") {
                verify(find(player, "previousAyah"))
                verify(find(player, "nextAyah"))
                compare(find(player, "nextAyah").holdLabel, "تقديم ١٠ ثوانٍ")
            }
            save("player_card_" + data.tag)
        }

        function test_cardAt320Px() {
            const player = createTemporaryObject(cardComponent, root, { width: 320 })
            playerHooks.stage(player.state, "playing")
            tryCompare(player.state, "playing", true)
            compare(find(player, "nextAyah").width, 34)
            compare(find(player, "play").width, 48)
            save("player_card_320")
        }

        function test_positionTicksRebuildNoPlayer() {
            const player = createTemporaryObject(cardComponent, root)
            playerHooks.stage(player.state, "playing")
            tryCompare(player.state, "playing", true)
            compare(playerHooks.tickPositions(player.state, 100), 0)
        }

        function test_band_data() {
            return [
                { tag: "armed", scene: "armed", status: "محمود الحصري", open: false },
                { tag: "downloading", scene: "downloading", status: "جاري التنزيل 40%", open: false },
                { tag: "playing", scene: "playing", status: "محمود الحصري · الآية 5", open: false },
                { tag: "turn", scene: "turn", status: "دورك · الآية 5 · 3 ث", open: false },
                { tag: "error", scene: "error", status: "تعذر تشغيل التلاوة. تحقق من الاتصال.", open: false },
                { tag: "open", scene: "playing", status: "محمود الحصري · الآية 5", open: true }
            ]
        }
        function test_band(data) {
            const player = createTemporaryObject(bandComponent, root)
            playerHooks.stage(player.state, data.scene)
            tryCompare(player.state, "shown", true)
            tryCompare(player.state, "status", data.status)
            const presence = find(player, "player-band")
            tryCompare(presence, "amount", 1)
            if (data.open) {
                player.expanded = true
                const section = find(player, "bandSection")
                tryVerify(() => section.parent.height >= section.implicitHeight - 0.5)
            }
            save("player_band_" + data.tag)
        }

        // A press on a control of the main row is the control's: the band does not open; a tap
        // on the title line does.
        function test_onlyTheStripAndTitleLineToggle() {
            const player = createTemporaryObject(bandComponent, root)
            playerHooks.stage(player.state, "playing")
            tryCompare(player.state, "shown", true)
            tryCompare(find(player, "player-band"), "amount", 1)
            compare(player.expanded, false)
            const play = find(player, "bandPlay")
            mouseClick(play)
            wait(400)
            compare(player.expanded, false)
            // A finger too.
            const centre = play.mapToItem(root, play.width / 2, play.height / 2)
            touchEvent(root).press(0, root, centre.x, centre.y).commit()
            touchEvent(root).release(0, root, centre.x, centre.y).commit()
            wait(400)
            compare(player.expanded, false)
            // Nor the main row's empty stretch between a corner and the controls.
            const corner = find(player, "bandLeftCorner")
            mouseClick(corner.parent, corner.x + corner.width + 12, corner.parent.height / 2)
            wait(400)
            compare(player.expanded, false)
            const strip = find(player, "bandToggleStrip")
            mouseClick(strip, strip.width / 2, strip.height - 6)
            tryCompare(player, "expanded", true)
        }

        // The title line's hint, the close action offered to assistive technology, the queue
        // button's fallback and the default corners, by what the player gives.
        function test_bandActions_data() {
            return [
                { tag: "idle_collapsed", flags: {}, commands: {},
                  hint: "افتح المشغل", close: true, queue: "قائمة التشغيل", queueRuns: "queue", corners: true },
                { tag: "idle_open", flags: { expanded: true }, commands: {},
                  hint: "اطوِ المشغل", close: true, queue: "قائمة التشغيل", queueRuns: "queue", corners: true },
                { tag: "playing", flags: { playing: true }, commands: {},
                  hint: "افتح المشغل", close: false, queue: "قائمة التشغيل", queueRuns: "queue", corners: true },
                { tag: "busy", flags: { busy: true }, commands: {},
                  hint: "افتح المشغل", close: false, queue: "قائمة التشغيل", queueRuns: "queue", corners: true },
                { tag: "not_expandable", flags: { expandable: false }, commands: {},
                  hint: "التنزيلات", close: true, queue: "قائمة التشغيل", queueRuns: "queue", corners: true },
                { tag: "no_queue", flags: {}, commands: { queue: false },
                  hint: "افتح المشغل", close: true, queue: "قائمة التلاوة", queueRuns: "setup", corners: true },
                { tag: "no_queue_no_setup", flags: { expandable: false }, commands: { queue: false, settings: false, setup: false },
                  hint: "", close: true, queue: "قائمة التلاوة", queueRuns: "", corners: false }
            ]
        }
        function test_bandActions(data) {
            const bar = createTemporaryObject(stubBarComponent, root)
            const p = bar.player
            for (const k in data.flags)
                p[k] = data.flags[k]
            p.commands = Object.assign({}, p.allCommands, data.commands)
            if (data.flags.expanded)
                tryCompare(bar.reveal, "reveal", 1)
            compare(find(bar, "bandTop").Accessible.description, data.hint)

            const close = find(bar, "bandCloseAction")
            compare(close.available, data.close)
            compare(close.Accessible.name, "أغلق المشغل")
            close.Accessible.pressAction()
            compare(p.calls.indexOf("dismiss") >= 0, data.close)

            if (p.expandable) {
                bar.reveal.expanded = true
                tryCompare(bar.reveal, "reveal", 1)
            }
            const queue = find(bar, "bandQueue")
            compare(queue.label, data.queue)
            compare(queue.live, data.queueRuns !== "")
            p.calls = []
            if (p.expandable)
                mouseClick(queue)
            else
                queue.Accessible.pressAction()
            compare(p.calls, data.queueRuns === "" ? [] : [data.queueRuns])

            for (const [name, runs] of [["bandLeftCorner", "settings"], ["bandRightCorner", "setup"]]) {
                const corner = find(bar, name)
                compare(corner.hasAction, data.corners, name)
                compare(Qt.colorEqual(corner.glyphColor, AppColors.textMuted), !data.corners, name)
                p.calls = []
                mouseClick(corner)
                compare(p.calls, data.corners ? [runs] : [], name)
            }
        }

        // The position readouts follow the engine only while their glass layer is shown.
        function test_livePositionFollowsItsGlassLayer() {
            const layer = createTemporaryObject(layeredBandComponent, root)
            playerHooks.stage(layer.player.state, "playing")
            tryCompare(find(layer, "player-band"), "amount", 1)
            const bar = find(layer, "bandBar")
            tryCompare(bar.liveLine, "listening", true)
            layer.layerVisible = false
            compare(bar.liveLine.listening, false)
            compare(bar.livePosition.listening, false)
            const before = bar.liveLine.updates
            playerHooks.tickPositions(layer.player.state, 5)
            compare(bar.liveLine.updates, before)
            layer.layerVisible = true
            compare(bar.liveLine.listening, true)
        }

        function test_bandIdleIsGone() {
            const player = createTemporaryObject(bandComponent, root)
            playerHooks.stage(player.state, "idle")
            compare(player.state.shown, false)
            compare(find(player, "player-band").present, false)
        }
    }
}
