import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.TafsirAudio

// The tray's tafsir side over a registered controller whose engine states the test publishes
// (no settings controller here, so no speed): the start offered for the tray's ayah, playing
// with steps, bar and clock, paused here and on another passage, the options and the surah's
// download line; folded and unfolded, light and dark.
Rectangle {
    id: root
    width: 400
    height: 640
    color: AppColors.background

    TafsirListenPanel {
        id: panel
        x: 16
        y: 16
        width: root.width - 32
        surah: 1
        ayah: 2
    }
    SignalSpy { id: steps; target: panel; signalName: "stepAyah" }

    TestCase {
        name: "TafsirListenPanel"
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
        function text(name) { return findChild(panel, name).text }

        function test_aPlayerForTheTraysAyah() {
            tryVerify(() => tafsirHooks.ready(), 10000)
            tryVerify(() => tafsirHooks.timingsReady("tafsir_sample_a", 1), 5000)
            tafsirHooks.publish("tafsir_sample_a", 1, "idle", 0)
            const state = panel.state
            tryCompare(state, "voiceName", "صوت العيّنة الأول")
            compare(text("tafsirPanelVoiceBook"), "المختصر في التفسير (عيّنة)")
            compare(text("tafsirPanelTitle"), "استمع إلى تفسير الآية 2")
            compare(text("tafsirPanelLine"), "الآيات ثم تفسيرها · إلى آخر السورة")
            compare(text("tafsirPanelSummary"), "مع الآيات · إلى آخر السورة")
            verify(!findChild(panel, "tafsirPanelPrevious").visible)
            verify(!state.speedShown)
            save("tafsir_listen_panel_offer")

            // Explaining 1–3, half way: pause, the steps (only forward), the bar and the clock.
            tafsirHooks.publishTimed("tafsir_sample_a", 1, "playing", 5000, 10000, false, true)
            tryCompare(findChild(panel, "tafsirPanelTitle"), "text", "إيقاف مؤقت")
            verify(findChild(panel, "tafsirPanelPrevious").visible)
            compare(findChild(panel, "tafsirPanelMain").Accessible.name, "إيقاف التفسير مؤقتًا")
            compare(findChild(panel, "tafsirPanelPhase").label, "يقرأ التفسير")
            compare(text("tafsirPanelAyahs"), "الآيات 1–3")
            // Marked left to right, so the position stands first in the right-to-left card.
            compare(text("tafsirPanelClock"), "\u200E0:05 / 0:10")
            tryVerify(() => findChild(panel, "tafsirPanelBar").visible)
            // A faded step does nothing; the other asks the tray to step.
            mouseClick(findChild(panel, "tafsirPanelPrevious"))
            compare(steps.count, 0)
            mouseClick(findChild(panel, "tafsirPanelNext"))
            compare(steps.count, 1)
            compare(steps.signalArguments[0][0], 1)
            // Position reports inside one passage and phase move the bar and the clock alone:
            // neither the rest of the player nor the service's part is rebuilt.
            const serviceBuilds = state.serviceBuilds
            const playerBuilds = state.playerBuilds
            tafsirHooks.publishTimed("tafsir_sample_a", 1, "playing", 6000, 10000, false, true)
            tryCompare(findChild(panel, "tafsirPanelClock"), "text", "\u200E0:06 / 0:10")
            compare(state.fraction, 0.6)
            tafsirHooks.publishTimed("tafsir_sample_a", 1, "playing", 7000, 10000, false, true)
            tryCompare(state, "clock", "0:07 / 0:10")
            compare(state.serviceBuilds, serviceBuilds)
            compare(state.playerBuilds, playerBuilds)
            save("tafsir_listen_panel_playing")

            // A tap pauses the engine; paused here it offers to go on.
            mouseClick(findChild(panel, "tafsirPanelMain"))
            tryVerify(() => tafsirHooks.engineStatus() === "paused", 5000)
            tafsirHooks.publishTimed("tafsir_sample_a", 1, "paused", 6000, 10000, false, true)
            tryCompare(findChild(panel, "tafsirPanelTitle"), "text", "متابعة التفسير")
            compare(text("tafsirPanelLine"), "من الآيات 1–3")
            save("tafsir_listen_panel_paused")
            // Paused on another passage of the surah: a fresh start at the tray's ayah.
            panel.ayah = 5
            tryCompare(findChild(panel, "tafsirPanelTitle"), "text", "استمع إلى تفسير الآية 5")
            verify(!findChild(panel, "tafsirPanelPrevious").visible)
            tryCompare(findChild(panel, "tafsirPanelProgress"), "visible", false)
            // Loading: the spinner, and a tap pauses.
            tafsirHooks.publishTimed("tafsir_sample_a", 1, "loading", 11000, 30000, true, true)
            tryCompare(findChild(panel, "tafsirPanelTitle"), "text", "جارٍ التحميل…")
            verify(findChild(panel, "tafsirPanelSpinner").visible)
            tryCompare(findChild(panel, "tafsirPanelProgress"), "visible", false)
            panel.ayah = 2
            tafsirHooks.publish("tafsir_sample_a", 1, "idle", 0)
        }

        function test_theOptionsAndTheDownloadLine() {
            tryVerify(() => tafsirHooks.ready(), 10000)
            const state = panel.state
            mouseClick(findChild(panel, "tafsirPanelOptionsHead"))
            verify(state.expanded)
            tryVerify(() => findChild(panel, "tafsirPanelOptions").height > 200)
            compare(findChild(panel, "tafsirPanelSpeedChips").visible, false)
            compare(text("tafsirPanelDownloadText"), "نزّل تفسير السورة للاستماع دون اتصال · 3.3 م.ب")
            save("tafsir_listen_panel_options")

            // What is heard and the end of the passage reach the service and the preferences.
            mouseClick(findChild(panel, "tafsirChip_يُسمع_1"))
            tryVerify(() => tafsirHooks.tafsirOnly())
            mouseClick(findChild(panel, "tafsirChip_عند آخر المقطع_0"))
            tryVerify(() => !tafsirHooks.continueOn())
            tryCompare(state, "summary", "التفسير وحده · المقطع وحده")
            // A tap on the selected chip changes nothing.
            mouseClick(findChild(panel, "tafsirChip_يُسمع_1"))
            verify(tafsirHooks.tafsirOnly())
            mouseClick(findChild(panel, "tafsirChip_يُسمع_0"))
            mouseClick(findChild(panel, "tafsirChip_عند آخر المقطع_1"))
            tryVerify(() => !tafsirHooks.tafsirOnly() && tafsirHooks.continueOn())

            // Surah 2 trickles in: the ring while downloading, a second tap stops it.
            panel.surah = 2
            tryCompare(findChild(panel, "tafsirPanelDownloadText"), "text", "نزّل تفسير السورة للاستماع دون اتصال")
            mouseClick(findChild(panel, "tafsirPanelDownloadTap"))
            tryVerify(() => tafsirHooks.downloadStatus("tafsir_sample_a", 2) === "downloading", 5000)
            tryCompare(findChild(panel, "tafsirPanelDownloadRing"), "visible", true)
            compare(text("tafsirPanelDownloadText"), "يُنزَّل تفسير السورة… اضغط للإيقاف")
            save("tafsir_listen_panel_downloading")
            mouseClick(findChild(panel, "tafsirPanelDownloadTap"))
            tryVerify(() => tafsirHooks.downloadStatus("tafsir_sample_a", 2) === "paused", 5000)
            tryCompare(findChild(panel, "tafsirPanelDownloadText"), "text", "متابعة تنزيل تفسير السورة")
            verify(!findChild(panel, "tafsirPanelDownloadRing").visible)
            panel.surah = 1
            mouseClick(findChild(panel, "tafsirPanelOptionsHead"))
            verify(!state.expanded)
        }
    }
}
