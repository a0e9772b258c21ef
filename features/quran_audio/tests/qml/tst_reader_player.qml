import QtQuick
import QtTest
import Qirfa.Theme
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

        function test_bandIdleIsGone() {
            const player = createTemporaryObject(bandComponent, root)
            playerHooks.stage(player.state, "idle")
            compare(player.state.shown, false)
            compare(find(player, "player-band").present, false)
        }
    }
}
