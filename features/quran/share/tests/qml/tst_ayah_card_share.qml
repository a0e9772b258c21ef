import QtQuick
import QtTest
import Qirfa.Kit
import Qirfa.Quran.Share

// Sharing a card from a view as the reader does: without saved options (or when the studio is
// asked for) the studio's stand-in shares at once in the default look, a JPEG on the night
// photo; saved options on the paper share a PNG at once; a failed share says so.
TestCase {
    id: test
    name: "AyahCardShare"
    when: windowShown
    visible: true
    width: 640
    height: 420

    Rectangle {
        id: page
        anchors.fill: parent
        color: "#FBF6E9"
    }

    SignalSpy {
        id: done
        target: shareTest
        signalName: "cardShareDone"
    }

    function shareAndWait(openStudio, saved, failing) {
        done.clear()
        const before = shareTest.sharedNames().length
        shareTest.shareCard(page, openStudio, saved, failing)
        tryCompare(done, "count", 1, 60000)
        return shareTest.sharedNames().slice(before)
    }

    function test_theCardIsSharedAsOneFile_data() {
        return [
            { tag: "nothing saved", studio: false, saved: "", file: "البقرة-1.jpg", mime: "image/jpeg" },
            { tag: "the studio asked for", studio: true, saved: "paper", file: "البقرة-1.jpg", mime: "image/jpeg" },
            { tag: "saved on the paper", studio: false, saved: "paper", file: "البقرة-1.png", mime: "image/png" },
            { tag: "saved on the photo", studio: false, saved: "photo", file: "البقرة-1.jpg", mime: "image/jpeg" },
        ]
    }
    function test_theCardIsSharedAsOneFile(data) {
        if (!sampleAssets)
            skip("sample assets not built")
        const shared = shareAndWait(data.studio, data.saved, false)
        compare(shared, [data.file + "|" + data.mime + "|البقرة-1|الرسالة"])
    }

    function test_aFailedShareSaysSo() {
        if (!sampleAssets)
            skip("sample assets not built")
        compare(shareAndWait(false, "photo", true), [])
        tryVerify(() => AppToast.current !== null && AppToast.current.message === "تعذّرت مشاركة الصورة", 5000)
        compare(AppToast.current.icon, 0xF071)
    }
}
