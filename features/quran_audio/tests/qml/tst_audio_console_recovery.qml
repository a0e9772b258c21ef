import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.QuranAudio

// The console's recovery panel: the resume offer kept from an earlier run, then a stream that
// breaks and reconnects.
Rectangle {
    id: root
    width: 640
    height: 260
    color: AppColors.background

    AudioConsoleRecovery {
        id: panel
        x: 16
        y: 12
        width: root.width - 32
        panel: recoveryPanel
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
        name: "AudioConsoleRecovery"
        when: windowShown

        function save(name) {
            const image = grabImage(root)
            image.save(testOutputDir + "/" + name + ".png")
        }

        function test_1_theOfferOfAnEarlierRun() {
            audioHooks.restorePoint()
            tryCompare(recoveryPanel, "hasOffer", true)
            compare(recoveryPanel.offerText, "سورة البقرة · الآية 5 · 1:01")
            verify(find(root, "offerLine").visible)
            verify(!find(root, "reconnectingLine").visible)
            save("audio_console_resume_offer")
        }

        function test_2_aBrokenStreamReconnects() {
            audioHooks.playAndBreak()
            tryCompare(recoveryPanel, "reconnecting", true)
            compare(recoveryPanel.attempt, 1)
            compare(recoveryPanel.waitSeconds, 1)
            verify(find(root, "reconnectingLine").visible)
            // Playing, nothing is offered.
            verify(!find(root, "offerLine").visible)
            compare(recoveryPanel.mediaTitle, "سورة البقرة")
            save("audio_console_reconnecting")
        }
    }
}
