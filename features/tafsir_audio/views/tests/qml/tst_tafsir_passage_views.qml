import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.TafsirAudio

// A passage's listen strip and the phase chips over a registered controller whose engine
// states the test publishes: the offer to listen, heard while playing (a tap pauses), loading
// with its spinner, a strip shown only while heard, light and dark.
Rectangle {
    id: root
    width: 420
    height: 420
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Column {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 12
        TafsirPassageListen {
            id: first
            width: parent.width
            surah: 1
            fromAyah: 1
            toAyah: 3
        }
        TafsirPassageListen {
            id: second
            width: parent.width
            surah: 1
            fromAyah: 4
            toAyah: 7
        }
        TafsirPassageListen {
            id: whileHeard
            width: parent.width
            surah: 1
            fromAyah: 4
            toAyah: 7
            onlyWhileHeard: true
        }
        Row {
            spacing: 8
            TafsirPhaseChip { phase: "opening" }
            TafsirPhaseChip { phase: "reciting" }
            TafsirPhaseChip { phase: "explaining" }
        }
    }

    Component {
        id: galleryWindow
        Window {
            width: 960
            height: 700
            color: AppColors.background
            property alias view: galleryView
            TafsirPassageGalleryView {
                id: galleryView
                anchors.fill: parent
            }
        }
    }

    TestCase {
        name: "TafsirPassageViews"
        when: windowShown

        function setTheme(dark) {
            AppColors.chrome = MushafThemeCatalog.chromeOf(MushafThemeCatalog.paletteById(dark ? "default_dark" : "default_light"))
        }
        function save(name) {
            for (const dark of [false, true]) {
                setTheme(dark)
                wait(300)
                grabImage(root).save(testOutputDir + "/" + name + (dark ? "_dark" : "_light") + ".png")
            }
            setTheme(false)
        }

        function test_theStripFollowsWhatIsHeard() {
            tryVerify(() => tafsirHooks.ready(), 10000)
            tryVerify(() => tafsirHooks.timingsReady("tafsir_sample_a", 1), 5000)
            tafsirHooks.publish("tafsir_sample_a", 1, "idle", 0)
            tryCompare(first.state, "shown", true)
            verify(!first.state.heard)
            compare(first.state.title, "استمع إلى تفسير الآيات 1–3")
            compare(first.state.line, "بصوت صوت العيّنة الأول")
            compare(whileHeard.implicitHeight, 0)
            save("tafsir_passage_offer")

            // Explaining 1–3 at 5 s.
            tafsirHooks.publish("tafsir_sample_a", 1, "playing", 5000)
            tryCompare(first.state, "heard", true)
            compare(first.state.title, "يقرأ التفسير")
            compare(first.state.line, "صوت العيّنة الأول · يُقرأ الآن")
            compare(first.state.spoken, "إيقاف التفسير مؤقتًا")
            verify(!second.state.heard)
            compare(whileHeard.implicitHeight, 0)
            save("tafsir_passage_playing")

            // 4–7 recited while loading: the spinner, and the strip kept only while heard shows.
            tafsirHooks.publish("tafsir_sample_a", 1, "loading", 11000)
            tryCompare(second.state, "spinner", true)
            compare(second.state.title, "يتلو الآيات")
            verify(whileHeard.implicitHeight > 48)
            verify(!first.state.heard)
            save("tafsir_passage_loading")

            // Playing there: a tap pauses the engine.
            tafsirHooks.publish("tafsir_sample_a", 1, "playing", 11000)
            tryCompare(second.state, "playingHere", true)
            mouseClick(second)
            tryVerify(() => tafsirHooks.engineStatus() === "paused", 5000)
            tryCompare(second.state, "playingHere", false)
            // Paused on it: still heard, and the strip kept only while heard stays.
            tafsirHooks.publish("tafsir_sample_a", 1, "paused", 11000)
            tryCompare(second.state, "heard", true)
            compare(second.state.spoken, "يتلو الآيات")
            verify(whileHeard.implicitHeight > 48)
        }

        function findNamed(item, name) {
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        // The test screen's rows are the strip's rules over scripted states, drawn by the
        // strip's own pill; the live strip above them follows the engine.
        function test_theGalleryShowsEveryState() {
            tryVerify(() => tafsirHooks.ready(), 10000)
            tafsirHooks.publish("tafsir_sample_a", 2, "idle", 0)
            const window = createTemporaryObject(galleryWindow, root)
            window.visible = true
            const view = window.view
            waitForRendering(view)
            const live = findNamed(view, "tafsirGalleryLive")
            tryCompare(live.state, "shown", true)
            verify(!live.state.heard)
            compare(live.state.title, "استمع إلى تفسير الآيات 1–3")

            const expected = [
                // [shown, heard, spinner, title, glyph]
                [true, false, false, "استمع إلى تفسير الآيات 1–3", 0xF04B],
                [true, false, false, "استمع إلى تفسير الآية 5", 0xF04B],
                [true, true, false, "يتلو الآيات", 0xF04C],
                [true, true, false, "يقرأ التفسير", 0xF04C],
                [true, true, true, "يتلو الآيات", 0xF04C],
                [true, true, false, "يقرأ التفسير", 0xF04B],
                [true, true, false, "يقرأ التفسير", 0xF04C],
                [true, false, false, "استمع إلى تفسير الآيات 4–7", 0xF04B],
                [true, true, false, "يتلو الآيات", 0xF04B],
                [false],
                [false],
            ]
            for (let i = 0; i < expected.length; ++i) {
                const row = findNamed(view, "tafsirGalleryRow_" + i)
                verify(row, "row " + i)
                const pill = findNamed(row, "tafsirPassagePill")
                compare(pill.visible, expected[i][0], "row " + i)
                if (!expected[i][0])
                    continue
                compare(pill.heard, expected[i][1], "row " + i)
                compare(pill.spinner, expected[i][2], "row " + i)
                compare(pill.title, expected[i][3], "row " + i)
                compare(pill.glyph, expected[i][4], "row " + i)
                verify(pill.line.length > 0)
            }
            verify(!findNamed(view, "tafsirGalleryRow_" + expected.length))
            const spinner = findNamed(findNamed(view, "tafsirGalleryRow_4"), "tafsirPassageSpinner")
            verify(spinner.visible && spinner.running)
            compare(findNamed(view, "tafsirGalleryChips").children.length, 3)
            for (const dark of [false, true]) {
                setTheme(dark)
                wait(300)
                grabImage(view).save(testOutputDir + "/tafsir_passage_gallery" + (dark ? "_dark" : "_light") + ".png")
            }
            setTheme(false)
        }

        // A tap stores the voice and closes the sheet with it, the selected one too; another
        // voice rebuilds the tiles under the tap.
        function test_thePickerStoresTheTappedVoiceAndCloses_data() {
            return [{ tag: "the selected voice", other: false }, { tag: "another voice", other: true }]
        }
        function test_thePickerStoresTheTappedVoiceAndCloses(data) {
            tryVerify(() => tafsirHooks.ready(), 10000)
            let picked = "pending"
            TafsirListening.showVoicePicker(root).then(v => picked = v)
            const route = KitWindow.topRoute()
            verify(route)
            tryCompare(route, "progress", 1)
            const selectedId = tafsirHooks.selectedVoice()
            const book = findChild(route.contentItem, "tafsirPickerBook")
            verify(book)
            compare(book.text, "المختصر في التفسير (عيّنة)")
            verify(findChild(route.contentItem, "tafsirPickerTile_tafsir_sample_b"))
            verify(findChild(route.contentItem, "tafsirPickerTile_" + selectedId).selected)
            const pickedId = data.other ? (selectedId === "tafsir_sample_b" ? "tafsir_sample_a" : "tafsir_sample_b") : selectedId
            const tile = findChild(route.contentItem, "tafsirPickerTile_" + pickedId)
            verify(tile, pickedId)
            if (!data.other) {
                wait(300)
                grabImage(root.Window.contentItem).save(testOutputDir + "/tafsir_voice_picker_light.png")
            }
            // The sheet at 0.42 of this small window shows the first tile alone: another's tap
            // is given as its mouse area gives it.
            if (data.other)
                tile.tapAction()
            else
                mouseClick(tile)
            tryVerify(() => picked !== "pending", 5000)
            compare(picked, pickedId)
            compare(tafsirHooks.storedVoice(), pickedId)
            compare(tafsirHooks.selectedVoice(), pickedId)
            tryVerify(() => KitWindow.topRoute() === null, 5000)
            TafsirAccess.pickVoice(selectedId)
            tryVerify(() => tafsirHooks.selectedVoice() === selectedId)
        }
    }
}
