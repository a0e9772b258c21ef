import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.TafsirAudio

// The tafsir voice page over a registered controller: its texts, light and dark; "من أول
// الكتاب" plays, pauses and resumes surah 1; choosing the voice; a surah the voice lacks
// toasts the service's message; deleting a download asks first and stops it; no transport
// bar on the desktop.
Rectangle {
    id: root
    width: 420
    height: 900
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Component {
        id: pageComponent
        TafsirVoiceDetailScreen {
            width: root.width
            height: root.height
            desktop: true
        }
    }

    TestCase {
        id: testCase
        name: "TafsirVoicePage"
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
        function open(voiceId) {
            tryVerify(() => tafsirHooks.ready(), 10000)
            const page = createTemporaryObject(pageComponent, root, { voiceId: voiceId })
            verify(page)
            tryCompare(page.page, "known", true)
            return page
        }
        function chooseInAlert(objectName) {
            const route = KitWindow.topRoute()
            tryCompare(route, "progress", 1)
            const button = findChild(route.contentItem, objectName)
            verify(button, objectName)
            mouseClick(button)
        }

        function test_a_theTexts() {
            const page = open("tafsir_sample_b")
            compare(page.page.name, "صوت العيّنة الثاني")
            compare(page.page.bookLine, "المختصر في التفسير (عيّنة) · يتبع الآيات آيةً آية")
            compare(page.page.versesLine, "الآيات برواية قالون عن نافع بصوت قارئ العيّنة")
            compare(findChild(page, "tafsirSizesSentence").text,
                    "على الجهاز 0.0 م.ب من 3.3 م.ب للكتاب كاملًا. ما لم يُنزَّل يُسمع من الإنترنت.")
            compare(page.page.statusText(1), "يُسمع من الإنترنت · 3.3 م.ب")
            compare(page.page.statusText(3), "يُسمع من الإنترنت")
            compare(findChild(page, "tafsirVoiceCount").text, "114 سورة")
            verify(findChild(page, "tafsirSurahRow114"))
            // Not the selected voice: offered.
            compare(findChild(page, "chooseVoice").text, "اختر هذا الصوت")
            // The desktop has no transport bar.
            verify(!findChild(page, "tafsirVoiceTransport").visible)
            save(page, "tafsir_voice_page")
        }

        function test_b_fromTheStartToggles() {
            const page = open("tafsir_sample_b")
            mouseClick(findChild(page, "fromTheStart"))
            // Playing it selects (and stores) this voice first.
            tryCompare(page.page, "selected", true)
            compare(tafsirHooks.storedVoice(), "tafsir_sample_b")
            compare(findChild(page, "chooseVoice").text, "الصوت المختار")
            tryVerify(() => tafsirHooks.engineSurah() === 1 && tafsirHooks.engineStatus() === "playing", 5000)
            compare(tafsirHooks.engineVoice(), "tafsir_sample_b")
            compare(page.page.playbackOf(1), 1)
            mouseClick(findChild(page, "fromTheStart"))
            tryVerify(() => tafsirHooks.engineStatus() === "paused", 5000)
            tryCompare(page.page, "nowPlayingRevision", page.page.nowPlayingRevision)
            compare(page.page.playbackOf(1), 2)
            mouseClick(findChild(page, "fromTheStart"))
            tryVerify(() => tafsirHooks.engineStatus() === "playing", 5000)
        }

        function test_c_anUnrecordedSurahToasts() {
            const page = open("tafsir_sample_a")
            const row = findChild(page, "tafsirSurahRow3")
            verify(row)
            row.tap()
            tryVerify(() => AppToast.current && AppToast.current.message === "تفسير هذه السورة غير متاح بهذا الصوت بعد.", 5000)
        }

        function test_d_deleteWhileDownloadingAsksAndStops() {
            const page = open("tafsir_sample_a")
            page.page.download(2)
            tryVerify(() => tafsirHooks.downloadStatus("tafsir_sample_a", 2) === "downloading", 5000)
            tryVerify(() => page.page.statusText(2).indexOf("جاري التحميل") === 0, 5000)
            save(page, "tafsir_voice_page_downloading")
            page.confirmDelete(2)
            verify(KitWindow.topRoute().message.indexOf("البقرة") >= 0)
            chooseInAlert("alertAction1")
            tryVerify(() => tafsirHooks.downloadStatus("tafsir_sample_a", 2) === "none", 5000)
        }

        function test_e_chooseTheVoice() {
            const page = open("tafsir_sample_a")
            mouseClick(findChild(page, "chooseVoice"))
            tryCompare(page.page, "selected", true)
            compare(tafsirHooks.selectedVoice(), "tafsir_sample_a")
            compare(tafsirHooks.storedVoice(), "tafsir_sample_a")
        }

        function test_f_anUnknownVoiceIsAnEmptyPage() {
            const page = createTemporaryObject(pageComponent, root, { voiceId: "tafsir_gone" })
            verify(!page.page.known)
            verify(!findChild(page, "tafsirVoiceList").visible)
        }
    }
}
