import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.QuranAudio

// The console's download rows over a download controller of the default voice, whose surah
// 2 is on the device, surah 1 a resumable partial and surah 3 broken.
Item {
    id: root
    width: 460
    height: 640

    Rectangle {
        anchors.fill: parent
        color: AppColors.background
    }
    AudioConsoleDownloads {
        id: downloads
        anchors.fill: parent
        anchors.margins: 12
        panel: downloadsPanel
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
        name: "AudioConsoleDownloads"
        when: windowShown

        function test_theRowsOfTheSelectedVoice() {
            verify(downloadsPanel.available)
            tryVerify(() => downloadsPanel.rows.length === 114 && downloadsPanel.rows[1].status === "downloaded",
                      10000, JSON.stringify(downloadsPanel.rows.slice(0, 3)))
            compare(downloadsPanel.rows[0].status, "paused")
            compare(downloadsPanel.rows[0].progress, 3003 / 12000)
            compare(downloadsPanel.rows[2].status, "failed")
            compare(downloadsPanel.rows[2].error, "ملف تالف يحتاج إصلاحاً")
            compare(downloadsPanel.rows[3].status, "notDownloaded")
            compare(downloadsPanel.queue.length, 0)
            tryVerify(() => find(root, "downloadStatus2") !== null)
            verify(find(root, "downloadStatus2").text.startsWith("downloaded"))
            verify(find(root, "downloadStatus1").text.startsWith("paused 25"))
            wait(200)
            grabImage(root).save(testOutputDir + "/audio_console_downloads.png")
        }
    }
}
