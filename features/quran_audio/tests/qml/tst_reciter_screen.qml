import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.QuranAudio

// The reciter views on a scripted download controller, light and dark: the page selected, not
// selected, picking and gone; every surah row state; portraits with and without pictures;
// the tafsir art at 36, 48 and 64; the catalogue's loading and failure; the transport bar.
Rectangle {
    id: root
    width: 420
    height: 900
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Component {
        id: screenComponent
        ReciterDetailScreen {
            width: root.width
            height: root.height
            desktop: false
        }
    }
    Component {
        id: portraitsComponent
        Column {
            spacing: 16
            padding: 20
            Row {
                spacing: 16
                ReciterPortrait {
                    objectName: "withPicture"
                    voiceId: reciterHooks.voice()
                    name: "القارئ"
                    size: 88
                    radius: 22
                    selected: true
                }
                ReciterPortrait {
                    objectName: "withoutPicture"
                    voiceId: "sample_no_picture"
                    name: "عبد الرحمن"
                    size: 88
                    radius: 22
                    playingBadge: true
                }
                ReciterArtwork { objectName: "artwork"; voiceId: reciterHooks.voice(); name: "القارئ"; size: 32 }
                ReciterArtwork { objectName: "blankArtwork"; voiceId: "sample_no_picture"; name: "   "; size: 32 }
            }
            Row {
                spacing: 16
                ReciterAvatar { voiceId: reciterHooks.voice(); name: "القارئ" }
                ReciterAvatar { voiceId: "sample_no_picture"; name: "عبد الرحمن" }
                ReciterAvatarFallback {}
                TafsirVoicePhoto { voiceId: "tafsir_mukhtasar_madarasa"; diameter: 48 }
                TafsirCaptionIcon { voiceId: "tafsir_unknown" }
            }
            Row {
                spacing: 16
                TafsirVoiceArt { objectName: "art36"; width: 36; height: 36; voiceId: "tafsir_mukhtasar_majlis" }
                TafsirVoiceArt { objectName: "art48"; width: 48; height: 48; voiceId: "tafsir_mukhtasar_majlis" }
                TafsirVoiceArt { objectName: "art64"; width: 64; height: 64; voiceId: "tafsir_mukhtasar_majlis" }
                TafsirVoiceArt { objectName: "art64unknown"; width: 64; height: 64; voiceId: "tafsir_unknown" }
            }
            ReciterCatalogueState { width: 380; height: 120 }
            ReciterCatalogueState {
                width: 380
                height: 220
                message: "تعذر الاتصال بالخادم."
                retryAction: () => {}
            }
        }
    }
    Component {
        id: transportComponent
        ReciterTransportBar {
            width: root.width
            y: 200
            sideInset: 12
        }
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
        if (item.contentItem && item.contentItem !== item) {
            const inContent = find(item.contentItem, name)
            if (inContent)
                return inContent
        }
        return null
    }

    TestCase {
        id: testCase
        name: "ReciterScreen"
        when: windowShown

        function setTheme(dark) {
            AppColors.chrome = MushafThemeCatalog.chromeOf(MushafThemeCatalog.paletteById(dark ? "default_dark" : "default_light"))
        }
        function save(item, name) {
            for (const dark of [false, true]) {
                setTheme(dark)
                wait(400)
                grabImage(item).save(testOutputDir + "/" + name + (dark ? "_dark" : "_light") + ".png")
            }
            setTheme(false)
        }

        function test_selectedWithEveryRowState() {
            const screen = createTemporaryObject(screenComponent, root)
            reciterHooks.stage(screen.page, "selected")
            tryCompare(screen.page, "selected", true)
            compare(screen.page.visibleSurahs.length, 114)
            verify(find(screen, "reciterDownloadsCard").visible)
            compare(find(screen, "downloadsQueueLine").text, "يجري التنزيل · 3 في القائمة")
            compare(find(screen, "reciterCountLine").text, "114 من 114")
            // Each row reads its own status; a broken one names the repair.
            const row2 = find(screen, "surahRow2")
            verify(row2)
            compare(row2.inProgress, true)
            compare(find(screen, "surahRow6").cell.statusText, "تنزيل غير مكتمل · أعد التحميل")
            compare(find(screen, "surahRow8").cell.statusText, "انقطع الاتصال بالخادم")
            verify(!find(screen, "surahRow3").playable)
            verify(find(screen, "surahRow9").playable)
            compare(find(screen, "surahRow1").Accessible.name, "سورة الفاتحة، محملة · التوقيتات جاهزة")
            save(screen, "reciter_selected")
            // The rest of the staged states (rows 4 to 11), scrolled into view.
            const list = find(screen, "reciterDetailList")
            list.contentY = find(screen, "surahRow4").mapToItem(list.contentItem, 0, 0).y - 8
            verify(find(screen, "surahRow11"))
            save(screen, "reciter_rows")
        }

        // A surah whose download ends under "all" plays on a tap then: the row follows its cell.
        function test_aSurahJustDownloadedBecomesPlayable() {
            const screen = createTemporaryObject(screenComponent, root)
            reciterHooks.stage(screen.page, "selected")
            tryCompare(screen.page, "selected", true)
            const row = find(screen, "surahRow3")
            verify(!row.playable)
            compare(row.Accessible.role, Accessible.StaticText)
            const before = row.Accessible.name
            reciterHooks.publish(3, "downloaded")
            tryCompare(row, "playable", true)
            compare(row.Accessible.role, Accessible.Button)
            verify(row.Accessible.name !== before)
            compare(row.Accessible.name, "سورة " + row.surahName + "، " + row.cell.statusText)
        }

        function test_aProgressTickRebuildsItsRowAlone() {
            const screen = createTemporaryObject(screenComponent, root)
            reciterHooks.stage(screen.page, "selected")
            const builds = screen.page.listBuilds
            const one = find(screen, "surahRow1").cell
            const two = find(screen, "surahRow2").cell
            const before = one.publications
            reciterHooks.publish(2, "downloading 0.6")
            compare(two.progress, 0.6)
            compare(one.publications, before)
            compare(screen.page.listBuilds, builds)
        }

        function test_filterDownloadingWhileOneFinishes() {
            const screen = createTemporaryObject(screenComponent, root)
            reciterHooks.stage(screen.page, "selected")
            screen.page.filter = 2
            compare(screen.page.visibleSurahs, [2, 3, 4, 5, 11])
            reciterHooks.publish(2, "downloaded")
            compare(screen.page.visibleSurahs, [3, 4, 5, 11])
            save(screen, "reciter_filter_downloading")
        }

        function test_notSelectedAndGone() {
            const screen = createTemporaryObject(screenComponent, root)
            reciterHooks.stage(screen.page, "notSelected")
            tryCompare(screen.page, "selected", false)
            verify(find(screen, "reciterNotSelected").visible)
            verify(!find(screen, "reciterDownloadsCard").visible)
            save(screen, "reciter_not_selected")
            reciterHooks.stage(screen.page, "gone")
            tryCompare(screen.page, "gone", true)
            verify(find(screen, "reciterGone").visible)
            save(screen, "reciter_gone")
        }

        function test_picking() {
            const screen = createTemporaryObject(screenComponent, root)
            reciterHooks.stage(screen.page, "picking")
            tryCompare(screen.page, "picking", true)
            compare(screen.page.pickedCount, 2)
            const bar = find(screen, "reciterPickBar")
            verify(bar.visible)
            compare(find(screen, "pickBarDownload").text, "تحميل 2 سور")
            // A complete surah cannot be picked: no pick action.
            compare(find(screen, "surahRow1").pickAction, null)
            verify(find(screen, "surahRow6").pickAction !== null)
            save(screen, "reciter_picking")
            find(screen, "pickBarDownload").clicked()
            compare(screen.page.picking, false)
            compare(reciterHooks.commands()[reciterHooks.commands().length - 1], "downloadSurahs 6,12")
        }

        function test_portraitsAndArt() {
            const view = createTemporaryObject(portraitsComponent, root)
            // A shipped portrait shows its picture; a voice with none its initial.
            if (shippedPortraitsBuilt)
                tryVerify(() => find(view, "withPicture").showsPicture)
            compare(find(view, "withoutPicture").showsPicture, false)
            // Tafsir art: no frame below 40, no surname below 52.
            compare(find(view, "art36").layout.innerFrame, false)
            compare(find(view, "art48").layout.innerFrame, true)
            compare(find(view, "art48").layout.surname, false)
            compare(find(view, "art64").layout.surname, true)
            compare(find(view, "art64").surname, "المجلس")
            compare(find(view, "art64unknown").layout.surname, false)
            wait(600)
            save(view, "reciter_portraits")
        }

        function test_transportBar() {
            const bar = createTemporaryObject(transportComponent, root, { service: reciterHooks.service() })
            reciterHooks.playQueue(true)
            tryCompare(bar.state, "shown", true)
            tryVerify(() => find(bar, "reciter-transport-card").amount === 1)
            compare(bar.state.trailingAction.label, "التكرار: متوقّف")
            // The voice by its name, not its id.
            verify(bar.state.status.indexOf("صوت الخليج") >= 0, bar.state.status)
            save(bar, "reciter_transport_bar")
            bar.state.expanded = true
            wait(400)
            save(bar, "reciter_transport_bar_open")
            reciterHooks.playQueue(false)
            tryCompare(bar.state, "shown", false)
        }
    }
}
