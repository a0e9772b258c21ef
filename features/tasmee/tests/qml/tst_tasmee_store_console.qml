import QtQuick
import QtTest
import Qirfa.Numerals
import Qirfa.Tasmee

// The history console over a seeded store: its figures, the trouble spot with its voice and
// the ayahs due for revision; the spot's button plays the clip, shows its state and stops it,
// and the end of the clip returns it to idle; the line of the recorder a sitting would get.
// Screenshots in light and dark.
TestCase {
    id: test
    name: "TasmeeStoreConsole"
    when: windowShown
    width: 420
    height: 720

    Component {
        id: windowComponent
        TasmeeStoreGalleryWindow {}
    }

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const children = item.contentItem ? [item.contentItem] : []
        for (let i = 0; i < (item.children || []).length; ++i)
            children.push(item.children[i])
        for (let i = 0; i < children.length; ++i) {
            const found = findNamed(children[i], name)
            if (found)
                return found
        }
        return null
    }

    function test_console_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }

    function test_console(data) {
        tasmeeTest.palette(data.dark)
        const window = createTemporaryObject(windowComponent, test)
        verify(window)
        const root = window.contentItem
        const stats = findNamed(root, "tasmeeConsoleStats")
        tryVerify(() => stats.text.indexOf("جلسة") >= 0, 5000)
        compare(stats.text, Numerals.format("3 جلسة · 3 آية · 180 ث · 1 يوم متتابع"))
        const button = findNamed(root, "tasmeeConsoleSpotButton0")
        verify(button && button.visible)
        compare(button.clipKey, "2:6")
        compare(button.clock, Numerals.format("0:02"))
        verify(!button.playing)
        compare(button.Accessible.name, "استماع إلى صوتك")
        // Without an audio input the sample voice stands in for the microphone.
        const recorderLine = findNamed(root, "tasmeeConsoleRecorder").text
        if (tasmeeTest.machineHasAudioInput())
            verify(recorderLine.startsWith("التسجيل من الميكروفون: "), recorderLine)
        else
            compare(recorderLine, "لا ميكروفون على هذا الجهاز: التسجيل من الملف sample_voice.wav")

        // Laid out and shown before the tap lands.
        waitForRendering(root)
        grabImage(root).save(testOutputDir + "/tasmee_store_console_" + data.tag + ".png")
        mouseClick(button)
        tryVerify(() => button.playing)
        verify(tasmeeTest.audioLog().indexOf("play") >= 0)
        compare(button.Accessible.name, "إيقاف صوتك")
        waitForRendering(root)
        grabImage(root).save(testOutputDir + "/tasmee_store_console_playing_" + data.tag + ".png")

        mouseClick(button)
        verify(!button.playing)
        mouseClick(button)
        tryVerify(() => button.playing)
        tasmeeTest.completeAudio()
        verify(!button.playing)
        compare(button.progress, 0)
    }
}
