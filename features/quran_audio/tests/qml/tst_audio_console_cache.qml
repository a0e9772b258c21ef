import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.QuranAudio

// The whole console over the registered voices: the voice list with the shipped portraits,
// and the default voice's surahs put in the store by hand, surah 2 valid.
Item {
    id: root
    width: 1500
    height: 940

    AudioConsole {
        id: audioConsole
        anchors.fill: parent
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
        name: "AudioConsoleCache"
        when: windowShown

        function test_theCacheAndThePortraits() {
            const cache = audioConsole.state.cache
            tryVerify(() => !cache.loading && (cache.summary.valid || 0) === 1, 10000, JSON.stringify(cache.summary))
            compare(cache.surahs.length, 114)
            compare(cache.surahs[0].health, "partial")
            verify(cache.surahs[0].resumable)
            compare(cache.surahs[0].expectedTotal, 12000)
            compare(cache.surahs[1].health, "valid")
            compare(cache.surahs[2].health, "corrupt")
            compare(cache.summary.missing, 111)
            tryVerify(() => find(root, "cacheHealth2") !== null)
            compare(find(root, "cacheHealth2").text, "valid")

            // The first row's portrait is the default voice's shipped drawing, decoded.
            tryVerify(() => audioConsole.state.rows.length > 0)
            verify(audioConsole.state.rows[0].portrait.startsWith("image://reciter_portrait/asset/"))
            if (!shippedPortraitsBuilt)
                skip("sample assets not built (scripts/test builds them)")
            const portrait = find(root, "voicePortrait")
            verify(portrait !== null)
            tryCompare(portrait, "status", Image.Ready, 10000)
            verify(portrait.implicitWidth > 0 && portrait.implicitWidth <= 36 * 3)
            wait(200)
            grabImage(root).save(testOutputDir + "/audio_console_cache.png")
        }
    }
}
