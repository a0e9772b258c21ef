import QtQuick
import QtTest
import Qirfa.Testing
import Qirfa.Quran.Shared
import Qirfa.Quran.Tray
import Qirfa.Quran.TrayTools

// The quick rail, its menus and the listening card on a page of lines: the eight card's door
// row at 1280 × 860 (menus beside their doors, a second tap closes, Escape closes), the rail
// at 700 × 900 (seven slots, the colour swatches mark at once, the right press and the hold
// open the play menu and the release plays nothing) and the listening card; each screen saved
// in light and dark beside the test binary.
TestCase {
    id: testCase
    name: "TrayRail"
    when: windowShown
    visible: true
    width: 1280
    height: 900

    QtObject {
        id: host
        property var calls: []
        property bool selectedSaved: false
        function note(name) { calls = calls.concat([name]) }
        function playFromSelectedAyah() { note("play") }
        function playFromSelectedWord() { note("word") }
        function playSelectedAyahAlone() { note("alone") }
        function playSelectedSurah() { note("surah") }
        function toggleAudioPauseResume() { note("toggle") }
        function shareSelectedAyahChoosing() { note("share") }
        function copySelectedAyah() { note("copy") }
        function markSelectedAyah() { note("mark") }
        function bookmarkSelectedAyah() { note("bookmark") }
        function reciteSelectedAyah() { note("recite") }
        function quickMarkSelectedAyah(colour) { note("colour" + colour) }
    }

    Component {
        id: pageComponent
        Rectangle {
            id: page
            property real ayahY: 300
            property alias tray: trayItem
            readonly property real lineLeft: width > 1000 ? width / 2 + 20 : 28
            color: trayTestTheme && trayItem.kit.dark ? "#16181b" : "#f6efe0"
            // The page's own right press (the reader selects the ayah under the pointer).
            property int rightPresses: 0
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                onPressed: page.rightPresses++
            }
            Item {
                anchors.fill: parent
                transform: Translate { y: -trayItem.pageShift }
                Repeater {
                    model: 15
                    Rectangle {
                        required property int index
                        x: page.lineLeft; width: page.width - 28 - page.lineLeft
                        y: 40 + index * (page.height - 80) / 15
                        height: (page.height - 80) / 15 * 0.7
                        radius: 6
                        color: trayItem.kit.dark ? "#2b2e33" : "#e6dcc6"
                    }
                }
            }
            AyahActionCarouselOverlay {
                id: trayItem
                anchors.fill: parent
                readonly property real lineHeight: (page.height - 80) / 15 * 0.7
                windowSize: Qt.size(page.width, page.height)
                anchorRect: Qt.rect((page.lineLeft + page.width - 28) / 2 - 26, page.ayahY - 26, 52, 52)
                ayahLineRects: [Qt.rect(page.lineLeft, page.ayahY - lineHeight / 2, page.width - 28 - page.lineLeft, lineHeight)]
                // The page plans the tray's room for the detent and held height the tray asks
                // for, as the reader's leaf does.
                property int askedDetent: 0
                property var askedHeight: null
                roomAsked: (detent, heldHeight) => { askedDetent = detent; askedHeight = heldHeight }
                hostRoom: trayTestRoom.plan(Qt.size(width, height), ayahLineRects, anchorRect, askedDetent,
                                            askedHeight, compact, inSpread, panelWidth)
                surah: 2
                ayah: 255
                surahName: "البقرة"
                ayahText: "ٱللَّهُ لَآ إِلَٰهَ إِلَّا هُوَ ٱلۡحَيُّ ٱلۡقَيُّومُۚ لَا تَأۡخُذُهُۥ سِنَةٞ وَلَا نَوۡمٞۚ"
                hostActions: host
                playableWord: true
                selectedWordText: "ٱلۡقَيُّومُۚ"
                dismiss: () => {}
                copyText: (text, toast) => {}
            }
        }
    }

    function init() {
        TrayTools.chooseMode(0)
        host.calls = []
        trayTestTheme.setDark(false)
    }
    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function findVisible(item, name) {
        if (!item || !item.visible)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findVisible(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function open(w, h, ayahY) {
        // Against the window's right edge: the menus are placed in the window, so a narrow
        // page's screenshot holds them whole.
        const page = createTemporaryObject(pageComponent, testCase, { x: testCase.width - w, width: w, height: h, ayahY: ayahY })
        tryCompare(page.tray, "presence", 1, 3000)
        return page
    }
    function save(page, tag) {
        wait(300)
        grabImage(page).save(testOutputDir + "/tray_rail_" + tag + "_light.png")
        trayTestTheme.setDark(true)
        wait(120)
        grabImage(page).save(testOutputDir + "/tray_rail_" + tag + "_dark.png")
        trayTestTheme.setDark(false)
    }
    function tapItem(item) {
        mouseClick(item, item.width / 2, item.height / 2)
    }

    function test_doorsOfTheEightCard() {
        const page = open(1280, 860, 420)
        const rail = page.tray.kit.rail
        tryVerify(() => findVisible(page, "trayCarousel") !== null)
        const carousel = findVisible(page, "trayCarousel")
        const doors = find(carousel, "trayInlineDoors")
        verify(doors && doors.visible, "the eight card leads with the door row")
        verify(find(doors, "trayInlinePlay"))
        save(page, "doors")
        const mark = find(doors, "tray-inline-mark")
        tapItem(mark)
        compare(rail.shownMenu, "mark")
        const menu = findVisible(page, "trayMenu-mark")
        verify(menu)
        save(page, "menu_mark")
        verify(find(menu, "trayMenuSwatches"))
        // A second tap on the door closes it.
        tapItem(mark)
        compare(rail.shownMenu, "")
        // Share, then more, each replacing the last; Escape closes.
        tapItem(find(doors, "tray-inline-share"))
        compare(rail.shownMenu, "share")
        save(page, "menu_share")
        tapItem(find(doors, "tray-inline-more"))
        compare(rail.shownMenu, "more")
        save(page, "menu_more")
        keyClick(Qt.Key_Escape)
        compare(rail.shownMenu, "")
        // The inline play disc starts by the saved start and opens the listening card.
        tapItem(find(doors, "trayInlinePlay"))
        compare(host.calls, ["play"])
    }

    function test_quickRail() {
        const page = open(700, 900, 330)
        const rail = page.tray.kit.rail
        const quick = findVisible(page, "trayQuickRail")
        verify(quick, "a rail stands beside the cards")
        const labels = []
        for (let i = 0; i < 7; ++i)
            labels.push(findVisible(quick, "trayRailSlot" + i).model_.label)
        compare(labels, ["تشغيل من هذه الآية", "مشاركة", "نسخ الآية", "تلوين الآية", "التفسير", "حفظ الآية", "تسميع"])
        save(page, "pill")
        // Copy, share and recite go to the host.
        tapItem(findVisible(quick, "trayRailButton2"))
        tapItem(findVisible(quick, "trayRailButton1"))
        tapItem(findVisible(quick, "trayRailButton6"))
        compare(host.calls, ["copy", "share", "recite"])
        host.calls = []
        // A right press on play opens the play menu at once; its tap plays nothing.
        const play = findVisible(quick, "trayPlayHold")
        verify(play)
        mouseClick(play, play.width / 2, play.height / 2, Qt.RightButton)
        compare(rail.shownMenu, "play")
        compare(host.calls, [])
        save(page, "menu_play")
        rail.closeMenu()
        tryVerify(() => !rail.playHeld, 3000)
        // A hold of 420 ms opens it too, and the release plays nothing.
        mousePress(play, play.width / 2, play.height / 2)
        tryCompare(rail, "shownMenu", "play", 3000)
        mouseRelease(play, play.width / 2, play.height / 2)
        compare(host.calls, [])
        rail.closeMenu()
        tryVerify(() => !rail.playHeld, 3000)
        // A screen reader has the hold as an action of the play button: play from the word.
        const playButton = findVisible(quick, "trayRailButton0")
        verify(TestAccessible.childNames(playButton).indexOf("تشغيل من الكلمة المحددة") >= 0,
               TestAccessible.childNames(playButton).join(", "))
        verify(TestAccessible.press(playButton, "تشغيل من الكلمة المحددة"))
        compare(host.calls, ["word"])
        host.calls = []
        // A plain tap plays by the saved start and opens the listening card.
        mouseClick(play, play.width / 2, play.height / 2)
        compare(host.calls, ["play"])
        tryVerify(() => findVisible(page, "trayListenHead") !== null, 3000)
        save(page, "listening_idle")
    }

    // Without a word to play there is no play menu; a right press on the rail's play button
    // or on a card is still the tray's and never reaches the page under it.
    function test_rightPressesStayInTheTray() {
        const page = open(700, 900, 330)
        page.tray.playableWord = false
        const rail = page.tray.kit.rail
        const quick = findVisible(page, "trayQuickRail")
        verify(!findVisible(quick, "trayPlayHold"), "no hold without a word")
        const play = findVisible(quick, "trayRailButton0")
        mouseClick(play, play.width / 2, play.height / 2, Qt.RightButton)
        compare(rail.shownMenu, "")
        compare(page.rightPresses, 0)
        compare(host.calls, [])
        compare(page.tray.presence, 1)
        const card = findVisible(page, "trayCardRightCatcher")
        verify(card)
        mouseClick(card, card.width / 2, card.height / 2, Qt.RightButton)
        compare(page.rightPresses, 0)
        // The page still takes a right press beside the tray; a left tap on play still plays.
        mouseClick(page, 4, 4, Qt.RightButton)
        compare(page.rightPresses, 1)
        mouseClick(play, play.width / 2, play.height / 2)
        compare(host.calls, ["play"])
    }

    // Full mode: the rail is the free-standing pill over the cards, never joined to them.
    function test_theFullTraysPill() {
        TrayTools.chooseMode(1)
        const page = open(700, 900, 330)
        const quick = findVisible(page, "trayQuickRail")
        verify(quick, "a rail stands beside the cards")
        verify(!quick.joined)
        compare(quick.joinBand, 0)
        compare(quick.radius, quick.height / 2)
        save(page, "pill_full")
    }

    function test_colourSwatchesMarkAtOnce() {
        const page = open(700, 900, 330)
        const quick = findVisible(page, "trayQuickRail")
        const colour = findVisible(quick, "trayRailButton3")
        verify(colour)
        mouseMove(colour, colour.width / 2, colour.height / 2)
        let hover = colour.parent
        while (hover && hover.pickAction === undefined)
            hover = hover.parent
        tryVerify(() => hover.state && hover.state.shown, 2000)
        hover.pickAction(2)
        compare(page.tray.overlay.tray.markColour, 2)
    }

    function test_joinedRailAndTextSize() {
        TrayTools.chooseMode(0)
        const page = open(480, 860, 760)
        const rail = page.tray.kit.rail
        save(page, "joined")
        tryVerify(() => findVisible(page, "trayCarousel") !== null)
        // The joined rail's surface runs down over the grab band to the first card's top.
        const quick = findVisible(page, "trayQuickRail")
        verify(quick.joined && quick.joinBand > 0, "a docked compact tray joins its rail with a grab band")
        const card = findVisible(findVisible(page, "trayCarousel"), "trayCardRightCatcher")
        const railBottom = quick.mapToItem(page, 0, quick.height).y
        const cardTop = card.mapToItem(page, 0, 0).y
        verify(Math.abs(railBottom - cardTop) <= 1, "rail " + railBottom + ", card " + cardTop)
        const size = find(findVisible(page, "trayCarousel"), "traySizeButton")
        if (size && size.visible) {
            tapItem(size)
            compare(rail.shownMenu, "textSize")
            verify(findVisible(page, "trayTextPercent"))
            save(page, "menu_textsize")
            rail.closeMenu()
        }
    }

    // Last: it registers a playback service and the settings for the rest of the run.
    function test_zListeningCard() {
        trayTestAudio.install()
        const page = open(700, 900, 330)
        page.tray.ayah = 1
        const listen = page.tray.kit.listening
        page.tray.overlay.openTool(1)
        tryVerify(() => findVisible(page, "trayListenPanel") !== null, 3000)
        compare(findVisible(page, "trayListenPlayTitle").text, "استمع من الآية 1")
        save(page, "listening_idle")
        // Playing this ayah: pause in the rail and the card, the status and the clock.
        trayTestAudio.play(2)
        tryVerify(() => trayTestAudio.status() === "playing", 3000)
        trayTestAudio.tick(1500)
        tryVerify(() => trayTestAudio.ayah() === 1, 3000)
        tryCompare(findVisible(page, "trayListenPlayTitle"), "text", "إيقاف مؤقت", 3000)
        compare(page.tray.kit.rail.playSlot.label, "إيقاف مؤقت")
        verify(findVisible(page, "trayStepNext"))
        tryVerify(() => listen.progressShown, 3000)
        save(page, "listening_playing")
        // Paused at the next ayah while the tray stays on the first.
        trayTestAudio.tick(4500)
        tryVerify(() => trayTestAudio.ayah() === 2, 3000)
        trayTestAudio.pause()
        tryVerify(() => trayTestAudio.status() === "paused", 3000)
        tryCompare(findVisible(page, "trayListenPlayTitle"), "text", "استمع من الآية 1", 3000)
        verify(findVisible(page, "trayListenStatus"))
        save(page, "listening_paused_elsewhere")
        // The options: open them, store a speed and a start.
        tapItem(findVisible(page, "trayListenOptionsHead"))
        verify(listen.optionsOpen)
        tryVerify(() => findVisible(page, "traySpeedChips") !== null, 2000)
        save(page, "listening_options")
        listen.pickSpeed(1.25)
        tryVerify(() => listen.summary === "" && listen.speedChips[2].selected, 2000)
        listen.pickStartRow(1)
        compare(page.tray.kit.rail.playStart, 1)
        listen.pickStartRow(0)
        compare(page.tray.kit.rail.playStart, 0)
    }

    // After the card above (the playback service registered): started from the selected word,
    // the play title ends in that word as printed (its typed fallback here, where no page words
    // are loaded), the start row quotes it the same way, and the reciter's avatar is the
    // portrait views' fallback.
    function test_zzListeningFromTheWord() {
        const page = open(700, 900, 330)
        page.tray.selectedWordPosition = 5
        const rail = page.tray.kit.rail
        verify(rail.hasPlayFromWord)
        verify(rail.pickStart(2))
        page.tray.overlay.openTool(1)
        tryVerify(() => findVisible(page, "trayListenPanel") !== null, 5000)
        compare(findVisible(page, "trayListenPlayTitle").text, "استمع من الكلمة")
        const word = findVisible(page, "trayListenPlayWord")
        verify(word !== null && word.item !== null, "the word after the title")
        compare(word.item.word, 5)
        compare(word.item.surah, 2)
        compare(word.item.fallbackText, "«ٱلۡقَيُّومُۚ»")
        const avatar = findVisible(page, "trayReciterAvatar")
        verify(avatar !== null)
        compare(findVisible(avatar, "trayReciterPortrait"), null)
        // The carousel has come to rest on the card, so the tap lands on the options' head.
        const carousel = findVisible(page, "trayCarousel")
        tryVerify(() => !carousel.scrolling && Math.abs(carousel.pageValue - page.tray.overlay.cardIndex) < 0.001, 5000)
        tapItem(findVisible(page, "trayListenOptionsHead"))
        tryVerify(() => findVisible(page, "trayStartRowWord") !== null, 5000, "the start rows under the options")
        compare(findVisible(page, "trayStartRowWord").item.word, 5)
        save(page, "listening_from_word")
        rail.pickStart(0)
    }

    // After the cards above (the playback service registered): with a tafsir voice offered,
    // the card's switch turns it to the tafsir panel for the tray's ayah; a start plays the
    // tafsir voice, the panel follows, and its step goes to the engine as the tray's would.
    function test_zzzTheTafsirSide() {
        trayTestAudio.install()
        trayTestAudio.installTafsir()
        tryVerify(() => trayTestAudio.tafsirReady(), 10000, "the catalogue is in use")
        const page = open(700, 900, 330)
        page.tray.ayah = 2
        const listen = page.tray.kit.listening
        page.tray.overlay.openTool(1)
        tryVerify(() => findVisible(page, "trayListenPanel") !== null, 5000)
        const side = findVisible(page, "trayListenSideSwitch")
        verify(side !== null, "the switch while a voice is offered")
        const carousel = findVisible(page, "trayCarousel")
        tryVerify(() => !carousel.scrolling && Math.abs(carousel.pageValue - page.tray.overlay.cardIndex) < 0.001, 5000)
        tapItem(find(side, "trayChip1"))
        tryVerify(() => listen.showsTafsir, 3000)
        tryVerify(() => findVisible(page, "trayTafsirPanel") !== null, 3000)
        compare(findVisible(page, "trayListenPanel"), null)
        const panel = findVisible(page, "trayTafsirPanel")
        tryCompare(find(panel, "tafsirPanelTitle"), "text", "استمع إلى تفسير الآية 2", 5000)
        compare(find(panel, "tafsirPanelVoiceName").text, "صوت العيّنة")
        save(page, "tafsir_side")
        // A start plays the tafsir voice from the passage of the tray's ayah.
        tapItem(find(panel, "tafsirPanelMain"))
        tryVerify(() => trayTestAudio.voice() === "tafsir_tray", 5000)
        tryVerify(() => find(panel, "tafsirPanelTitle").text === "إيقاف مؤقت"
                        || find(panel, "tafsirPanelTitle").text === "جارٍ التحميل…", 5000)
        trayTestAudio.tick(5000)
        tryCompare(find(panel, "tafsirPanelTitle"), "text", "إيقاف مؤقت", 5000)
        verify(find(panel, "tafsirPanelNext").visible)
        save(page, "tafsir_side_playing")
        // With the settings registered, the speed chips show and a speed is stored.
        tapItem(find(panel, "tafsirPanelOptionsHead"))
        tryVerify(() => panel.state.expanded && find(panel, "tafsirPanelSpeedChips").visible, 3000)
        panel.state.pickSpeed(1.5)
        tryCompare(panel.state, "speed", 1.5, 3000)
        tapItem(find(panel, "tafsirPanelOptionsHead"))
        tryVerify(() => !panel.state.expanded, 3000)
        compare(panel.state.summary, "مع الآيات · إلى آخر السورة · ×1.5")
        // Back to the recitation side.
        tapItem(find(side, "trayChip0"))
        tryVerify(() => !listen.showsTafsir, 3000)
        tryVerify(() => findVisible(page, "trayListenPanel") !== null, 3000)
        trayTestAudio.pause()
    }
}
